/*
 * Helpers shared by the search dialogs: a fixed font for the lists, grey read-only value fields,
 * an OK and Help button row, doubling of '&' for captions, and a scoped override cursor.
 */
#include "searchui/search_widgets.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/modal.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace searchui {

QFont ListFont() {
    // The small dialog face; fontconfig has no MS Sans Serif, DejaVu Sans stands in.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    return font;
}

// The id becomes the object name "edit<id>", and the palette's base colour is set to 192 in each
// channel.
QLineEdit *MakeValueEdit(QWidget *parent, int id) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    edit->setPalette(palette);
    return edit;
}

// The row is returned with no parent; the caller adds it to a layout, which then owns it.
QHBoxLayout *MakeOkHelpRow(QDialog *dialog, int helpContext) {
    auto *row = new QHBoxLayout;
    QPushButton *ok = NumberedButton(dialog, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Close (Enter)"));
    QPushButton *help = NumberedButton(dialog, 998, QStringLiteral("&Help"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(help);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(help, &QPushButton::clicked, dialog, [helpContext] { ShowHelp(helpContext); });
    return row;
}

// Doubling each '&' stops Qt from reading it as an access key marker: "Notes & sources" becomes
// "Notes && sources" and shows a single '&'.
QString Literal(const QString &text) {
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { Restore(); }

// active_ lets the restore run only once, so a Restore followed by the destructor pops only the
// one cursor this object pushed.
void WaitCursor::Restore() {
    if (!active_) return;
    active_ = false;
    QApplication::restoreOverrideCursor();
}

}  // namespace searchui
