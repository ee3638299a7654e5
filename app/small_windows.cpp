/*
 * Holds two small windows. The first is a top-level, read-only text viewer that loads a file,
 * reading it as UTF-8 or else Windows-1252. The second is the About box with the program picture
 * and an OK button.
 */
#include "app/small_windows.h"

#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "app/pictures.h"
#include "model/unicode_text.h"
#include "model/windows1252.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Qt::Window makes the viewer its own top-level window while the parent still owns it.
TextViewer::TextViewer(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("textViewer"));
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    // No wrapping and a monospace font keep the file's columns lined up.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    text_->setFont(mono);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    resize(640, 480);
}

bool TextViewer::ShowFile(const QString &path) {
    QFile file(path);
    // On failure the previous text and title stay.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const std::string_view raw(bytes.constData(), std::size_t(bytes.size()));
    // A log an earlier version wrote is Windows-1252.
    QString text = FromCore(IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw));
    // Windows line ends are folded to single newlines before display.
    text_->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setWindowTitle(QFileInfo(path).fileName());
    // show and raise bring an already open viewer to the front with the new file.
    show();
    raise();
    return true;
}

QString TextViewer::Text() const { return text_->toPlainText(); }

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialogAbout"));
    setWindowTitle(QStringLiteral("About Tarvish"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(Picture(902));
    auto *name = new QLabel(QStringLiteral("<h2>Tarvish</h2>Version 3.02<br><br>"
                                           "A genealogy program for Linux:<br>"
                                           "families drawn as boxes, GEDCOM exchange, reports."),
                            this);
    name->setObjectName(QStringLiteral("aboutText"));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(name, 1);
    layout->addLayout(top);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Named button1, the same number MakeButtonRow gives OK.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

