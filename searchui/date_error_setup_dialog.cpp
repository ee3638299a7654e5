/*
 * Edits the block of date error options: nine check boxes, one per date rule, and three number
 * fields for the rules that take a number. kRules drives the layout, while Flags and Numbers
 * return pointers into the options block. Flags follows kRules order and Numbers follows the order
 * of the rows that carry a number, so checks_[i] and numbers_[n] each line up with the field they
 * mirror. The constructor reads the block into the widgets. accept writes them back only after
 * ParseRuleNumber passes all three number texts, and Cancel leaves the block untouched.
 */
#include "searchui/date_error_setup_dialog.h"

#include "analysis/date_checks.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "persist/tree_options.h"
#include "searchui/search_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstdint>

namespace {

// Help topic handed to ShowHelp by the Help button.
constexpr int kHelpContext = 29;
// Most characters each number field accepts, 20, one below the 21 of the FixedText<21> each number
// is stored in.
constexpr int kNumberMaxLength = 20;

// One row of the dialog: its check box id and caption with its & access key, and for a rule with a
// number the edit id and the label text shown after it.
struct RuleControl {
    int checkId;
    const char *text;
    int editId;         // 0: no number
    const char *after;  // the text after the number
};

// Rows in display order; the first three go in the Person group and the rest in Family. The three
// rows with a nonzero editId must keep the order Numbers returns, because the constructor hands
// them numbers one after another.
const RuleControl kRules[9] = {
    {101, "&Baptism before birth", 0, nullptr},
    {102, "&Death/burial before birth/baptism", 0, nullptr},
    {103, "&Over", 104, "years old at death/burial"},
    {105, "&Marriage/divorce before birth/baptism of parent", 0, nullptr},
    {106, "Death/burial of &parent before marriage/divorce", 0, nullptr},
    {107, "Di&vorce before marriage", 0, nullptr},
    {108, "&Child born/baptised before mother is", 109, "years old"},
    {110, "Child born/baptised &after mother is dead/buried", 0, nullptr},
    {111, "Child born more &than", 112, "weeks after father's death"},
};

// Pointers to the nine rule flags in kRules order, so checks_[i] maps to the same flag on load and
// on save; adding a rule means growing this, kRules, checks_ and the loop bounds together.
std::array<std::uint16_t *, 9> Flags(DateErrorOptions &o) {
    return {&o.checkBaptismBeforeBirth, &o.checkDeathBeforeBirth, &o.checkTooOld,
            &o.checkMarriageBeforeParentBirth, &o.checkParentDeathBeforeMarriage,
            &o.checkDivorceBeforeMarriage, &o.checkMotherTooYoung,
            &o.checkChildAfterMotherDeath, &o.checkChildAfterFatherDeath};
}

// The three numbers in the order their rows appear in kRules: the one beside edit 104, then 109,
// then 112.
std::array<FixedText<21> *, 3> Numbers(DateErrorOptions &o) {
    return {&o.maxAgeYears, &o.minMotherAgeYears, &o.maxWeeksAfterFatherDeath};
}

}  // namespace

// Builds both groups from kRules and loads every widget from options_, which is held by reference,
// so nothing in the block changes before accept.
DateErrorSetupDialog::DateErrorSetupDialog(QWidget *parent, DateErrorOptions &options)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("dialog2017"));
    setWindowTitle(QStringLiteral("Report date error if..."));
    auto flags = Flags(options_);
    auto numbers = Numbers(options_);
    auto *person = new QGroupBox(QStringLiteral(" Person"), this);
    auto *personLayout = new QVBoxLayout(person);
    auto *family = new QGroupBox(QStringLiteral(" Family"), this);
    auto *familyLayout = new QVBoxLayout(family);
    // Counts the rows with a number so far; it picks the next Numbers entry and numbers_ slot and
    // ends at 3.
    int number = 0;
    for (int i = 0; i < 9; ++i) {
        const RuleControl &rule = kRules[i];
        checks_[i] = new QCheckBox(QString::fromLatin1(rule.text), this);
        checks_[i]->setObjectName(QStringLiteral("check%1").arg(rule.checkId));
        // Any nonzero flag shows as checked, while accept writes back only 0 or 1.
        checks_[i]->setChecked(*flags[std::size_t(i)] != 0);
        // i < 3 puts rows 101, 102 and 103 in the Person group.
        QVBoxLayout *group = i < 3 ? personLayout : familyLayout;
        if (!rule.editId) {
            group->addWidget(checks_[i]);
            continue;
        }
        auto *edit = new QLineEdit(FromCore(numbers[std::size_t(number)]->Get()), this);
        edit->setObjectName(QStringLiteral("edit%1").arg(rule.editId));
        edit->setMaxLength(kNumberMaxLength);
        // Width for six digits plus 12 pixels of margin, fixed whatever the length of the text.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        numbers_[number++] = edit;
        auto *row = new QHBoxLayout;
        row->addWidget(checks_[i]);
        row->addWidget(edit);
        auto *after = new QLabel(QString::fromLatin1(rule.after), this);
        // The trailing text gives access to the number field, so each row reads check box, number,
        // then the words that follow it.
        after->setBuddy(edit);
        row->addWidget(after);
        // The stretch keeps the row packed to the left instead of spreading its parts across the
        // group.
        row->addStretch();
        group->addLayout(row);
    }

    auto *buttons = new QHBoxLayout;
    QPushButton *ok = NumberedButton(this, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Keep these settings (Enter)"));
    QPushButton *cancel = NumberedButton(this, 2, QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Close without changes (Esc)"));
    QPushButton *help = NumberedButton(this, 998, QStringLiteral("&Help"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // OK goes through the accept override, so the numbers are checked before the dialog can close.
    connect(ok, &QPushButton::clicked, this, &DateErrorSetupDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DateErrorSetupDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(person);
    layout->addWidget(family);
    layout->addLayout(buttons);
}

// Stops at the first number text ParseRuleNumber rejects. It then warns, selects that field's text
// and returns with the dialog still open and options_ untouched.
void DateErrorSetupDialog::accept() {
    // Every number is checked, whether or not its rule is on.
    for (QLineEdit *edit : numbers_) {
        if (ParseRuleNumber(ToCore(edit->text()))) continue;
        MessageBox(this, QString::fromLatin1(kInvalidRuleNumberText),
                   QString::fromLatin1(kInvalidRuleNumberCaption), PromptIcon::Exclamation,
                   PromptButtons::Ok, PromptAnswer::Ok);
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // Reached only when all three numbers pass; the nine flags are then written as 0 or 1.
    auto flags = Flags(options_);
    for (int i = 0; i < 9; ++i) *flags[std::size_t(i)] = checks_[i]->isChecked() ? 1 : 0;
    auto numbers = Numbers(options_);
    // Stores the text as typed, not a parsed value.
    for (int n = 0; n < 3; ++n) numbers[std::size_t(n)]->Set(ToCore(numbers_[n]->text()));
    // Closes with Accepted only after the block has been saved.
    QDialog::accept();
}
