/*
 * Builds a modal dialog that shows the tree layout options as check boxes, three name choices and
 * three short text fields, and writes them back to the caller's options record only when OK passes
 * validation. The constructor fills every control from the record. accept checks the line spacing
 * and both page counts before it copies all eleven controls back, as 1 or 0 flags and as text.
 * Cancel or a rejected entry leaves the record untouched. AskTreeLayoutOptions wraps the dialog
 * for callers and reports whether the record was written.
 */
#include "reports/treelayout/tree_layout_dialog.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "persist/tree_options.h"
#include "reports/treelayout/tree_layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 14;
// Longest text any of the three edits accepts, in characters; MakeEdit applies it to each of them.
constexpr int kFieldMax = 20;

// The object name is built from the id, so id 101 gives "check101"; any nonzero stored value
// checks the box.
QCheckBox *MakeCheck(int id, const QString &text, std::uint16_t value) {
    auto *check = new QCheckBox(text);
    check->setObjectName(QStringLiteral("check%1").arg(id));
    check->setChecked(value != 0);
    return check;
}

// Named like MakeCheck ("radio103" for id 103); all three radios are later placed in the Names
// group box, where Qt's auto-exclusive radio buttons let only one stay checked.
QRadioButton *MakeRadio(int id, const QString &text, std::uint16_t value) {
    auto *radio = new QRadioButton(text);
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    radio->setChecked(value != 0);
    return radio;
}

// Converts the stored text with FromCore and caps entry length at kFieldMax; the text is not
// validated here, only in accept.
QLineEdit *MakeEdit(int id, const std::string &text) {
    auto *edit = new QLineEdit(FromCore(text));
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setMaxLength(kFieldMax);
    return edit;
}

}  // namespace

// options_ keeps a reference to the caller's record, so the record must outlive the dialog; accept
// writes into it directly.
TreeLayoutDialog::TreeLayoutDialog(QWidget *parent, const QString &caption,
                                   TreeLayoutOptions &options)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("dialog2008"));
    setWindowTitle(caption);

    familyCode_ = MakeCheck(101, QStringLiteral("Family &code"), options.familyCode);
    marriageDetails_ = MakeCheck(102, QStringLiteral("&Marriage details"), options.marriageDetails);
    childrenIcons_ = MakeCheck(112, QStringLiteral("Children &icons"), options.childrenIcons);
    lineSpacing_ = MakeEdit(106, options.lineSpacing.Get());
    auto *spacingLabel = new QLabel(QStringLiteral("&Text line spacing"));
    // The buddy lets the label's mnemonic move focus to the spacing field, which sits beside the
    // label in the Include group.
    spacingLabel->setBuddy(lineSpacing_);
    femaleDotted_ = MakeCheck(113, QStringLiteral("Female lines &dotted"), options.femaleLinesDotted);
    fatherSurname_ = MakeRadio(103, QStringLiteral("&Father's surname"), options.fatherSurname);
    bothSurnames_ =
        MakeRadio(104, QStringLiteral("Father's &and mother's surnames"), options.bothSurnames);
    fullNames_ =
        MakeRadio(105, QStringLiteral("Father's and mother's full &names"), options.fullNames);
    // A record with no choice set still opens with one chosen.
    if (!options.fatherSurname && !options.bothSurnames && !options.fullNames)
        fatherSurname_->setChecked(true);
    pagesWide_ = MakeEdit(107, options.pagesWide.Get());
    pagesTall_ = MakeEdit(108, options.pagesTall.Get());
    // Caps the three numeric fields at eight '0' widths of their own font, so they stay narrow
    // beside their labels while still showing several digits.
    for (QLineEdit *edit : {lineSpacing_, pagesWide_, pagesTall_})
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u'0') * 8);
    auto *printLabel = new QLabel(QStringLiteral("&Print"));
    printLabel->setBuddy(pagesWide_);
    auto *byLabel = new QLabel(QStringLiteral("pages wide b&y"));
    byLabel->setBuddy(pagesTall_);
    auto *tallLabel = new QLabel(QStringLiteral("tall"));
    keepAspect_ = MakeCheck(110, QStringLiteral("&Keep aspect ratio"), options.keepAspectRatio);

    auto *include = new QGroupBox(QStringLiteral("  Include"));
    auto *includeLayout = new QGridLayout(include);
    includeLayout->addWidget(familyCode_, 0, 0);
    includeLayout->addWidget(marriageDetails_, 1, 0);
    includeLayout->addWidget(childrenIcons_, 2, 0);
    includeLayout->addWidget(femaleDotted_, 3, 0);
    auto *spacingRow = new QHBoxLayout;
    spacingRow->addWidget(spacingLabel);
    spacingRow->addWidget(lineSpacing_);
    spacingRow->addStretch();
    includeLayout->addLayout(spacingRow, 4, 0);

    auto *names = new QGroupBox(QStringLiteral("  Names"));
    auto *namesLayout = new QVBoxLayout(names);
    namesLayout->addWidget(fatherSurname_);
    namesLayout->addWidget(bothSurnames_);
    namesLayout->addWidget(fullNames_);
    namesLayout->addStretch();

    auto *pages = new QGroupBox(QStringLiteral("  Pages"));
    auto *pagesLayout = new QVBoxLayout(pages);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(printLabel);
    pagesRow->addWidget(pagesWide_);
    pagesRow->addWidget(byLabel);
    pagesRow->addWidget(pagesTall_);
    pagesRow->addWidget(tallLabel);
    pagesRow->addStretch();
    pagesLayout->addLayout(pagesRow);
    pagesLayout->addWidget(keepAspect_);

    // The column supplies the OK, Cancel and Help buttons with their tooltips; its ok, cancel and
    // help members are used again in the tab order below.
    const ButtonColumn column = OkCancelHelpColumn(this, kHelpContext, QStringLiteral("Print with these options"),
                                                QStringLiteral("Close without printing (Esc)"));

    auto *upper = new QHBoxLayout;
    // Stretch factor 1 on both groups gives Include and Names equal shares of the upper row's
    // width.
    upper->addWidget(include, 1);
    upper->addWidget(names, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(upper);
    left->addWidget(pages);
    // The report has no text form, so the dialog offers no text export.
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column.layout);

    // Tab order follows the options' order.
    QWidget *order[] = {familyCode_, marriageDetails_, childrenIcons_, lineSpacing_,
                        femaleDotted_, fatherSurname_, bothSurnames_, fullNames_,
                        pagesWide_, pagesTall_, keepAspect_, column.ok, column.cancel, column.help};
    // Chains setTabOrder over adjacent pairs, so n widgets take n - 1 calls; the 14 entries give
    // 13.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    familyCode_->setFocus();
}

// Shows the error, then focuses and selects the offending field so the user can retype it at once;
// the dialog stays open because accept returns before calling QDialog::accept.
void TreeLayoutDialog::Refuse(const QString &text, QLineEdit *edit) {
    MessageBox(this, text, QStringLiteral("Print tree layout"), PromptIcon::Exclamation,
               PromptButtons::Ok, PromptAnswer::Ok);
    edit->setFocus();
    edit->selectAll();
}

void TreeLayoutDialog::accept() {
    // The order of the checks decides which message appears when several fields are bad: line
    // spacing first, then pages wide, then pages tall. For example, a bad spacing and a bad width
    // report only the spacing.
    if (!ReadLineSpacing(ToCore(lineSpacing_->text()))) {
        Refuse(QStringLiteral("Invalid line spacing."), lineSpacing_);
        return;
    }
    for (QLineEdit *edit : {pagesWide_, pagesTall_}) {
        if (!ReadPageCount(ToCore(edit->text()))) {
            Refuse(QStringLiteral("Invalid number of pages."), edit);
            return;
        }
    }
    // Reached only when all three texts parsed; the fields are stored as typed, not as parsed
    // values, so the record keeps the user's own text.
    options_.familyCode = familyCode_->isChecked() ? 1 : 0;
    options_.marriageDetails = marriageDetails_->isChecked() ? 1 : 0;
    options_.childrenIcons = childrenIcons_->isChecked() ? 1 : 0;
    options_.lineSpacing.Set(ToCore(lineSpacing_->text()));
    options_.femaleLinesDotted = femaleDotted_->isChecked() ? 1 : 0;
    options_.fatherSurname = fatherSurname_->isChecked() ? 1 : 0;
    options_.bothSurnames = bothSurnames_->isChecked() ? 1 : 0;
    options_.fullNames = fullNames_->isChecked() ? 1 : 0;
    options_.pagesWide.Set(ToCore(pagesWide_->text()));
    options_.pagesTall.Set(ToCore(pagesTall_->text()));
    options_.keepAspectRatio = keepAspect_->isChecked() ? 1 : 0;
    // Closes with Accepted, which AskTreeLayoutOptions turns into true.
    QDialog::accept();
}

// The dialog lives on the stack for one modal run; the result is true only when accept passed
// validation and wrote the options.
bool AskTreeLayoutOptions(QWidget *parent, const QString &caption, TreeLayoutOptions &options) {
    TreeLayoutDialog dialog(parent, caption, options);
    return RunModal(dialog) == QDialog::Accepted;
}
