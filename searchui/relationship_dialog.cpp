/*
 * Shows how two persons are related as three lines: the first person, the phrase, the second
 * person. FindRelationship and RelationshipLines compute all three once, in the constructor. The
 * two person lines sit in read-only fields sized to show their text whole.
 */
#include "searchui/relationship_dialog.h"

#include "analysis/relationship.h"
#include "guicommon/qt_text.h"
#include "searchui/search_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kHelpContext = 33;
}

RelationshipDialog::RelationshipDialog(QWidget *parent, const Person &a, const Person &b,
                                       const ModelContext &context)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dialog2021"));
    setWindowTitle(QStringLiteral("Relationship"));
    // lines is indexed 0, 1 and 2: the upper field, the centred phrase, the lower field.
    const auto lines = RelationshipLines(FindRelationship(a, b), context);
    QLineEdit *upper = searchui::MakeValueEdit(this, 102);
    upper->setText(FromCore(lines[0]));
    auto *phrase = new QLabel(FromCore(lines[1]), this);
    phrase->setObjectName(QStringLiteral("static104"));
    phrase->setAlignment(Qt::AlignCenter);
    QLineEdit *lower = searchui::MakeValueEdit(this, 103);
    lower->setText(FromCore(lines[2]));
    // Wide enough for both lines whole, up to most of the screen.
    int width = upper->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50;
    for (QLineEdit *edit : {upper, lower})
        width = std::max(width, edit->fontMetrics().horizontalAdvance(edit->text()) + 16);
    // Caps the width at three quarters of the screen's available width; with no screen the width
    // stays uncapped.
    if (const QScreen *screen = this->screen()) width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    for (QLineEdit *edit : {upper, lower}) {
        edit->setMinimumWidth(width);
        // Brings the start of a long line into view instead of its end.
        edit->setCursorPosition(0);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(phrase);
    layout->addWidget(lower);
    layout->addLayout(searchui::MakeOkHelpRow(this, kHelpContext));
}
