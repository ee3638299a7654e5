/*
 * Builds and runs the Print timeline dialog. One group of radios picks the families and one picks
 * the dates, and each group's From/To edits are enabled only while its Range radio is checked; the
 * title, codes, events and export choices sit below them. The stored TimelinePrintOptions fill the
 * controls, and OK fills a copy that CheckTimelineOptions must pass before it is written back to
 * the options held by reference. Each edit is named "edit" plus its numeric id, so the control
 * number of a fault can find the field to focus.
 */
#include "reports/timeline/timeline_dialog.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "printing/report_registry.h"
#include "reports/timeline/timeline_collect.h"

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

constexpr int kHelpContext = 31;
constexpr int kCodeTextMax = 20;  // the 21-byte fields of the options block

// Sets the object name to the prefix plus the id, e.g. "edit104", which accept uses to find the
// edit a fault names.
template <class W>
W *Named(W *widget, const QString &prefix, int id) {
    widget->setObjectName(prefix + QString::number(id));
    return widget;
}

QRadioButton *Radio(QWidget *parent, int id, const char *text) {
    return Named(new QRadioButton(QString::fromLatin1(text), parent), QStringLiteral("radio"), id);
}

QCheckBox *Check(QWidget *parent, int id, const char *text, bool checked) {
    auto *check = Named(new QCheckBox(QString::fromLatin1(text), parent), QStringLiteral("check"), id);
    check->setChecked(checked);
    return check;
}

QLineEdit *Edit(QWidget *parent, int id, const std::string &text, int maxLength) {
    auto *edit = Named(new QLineEdit(FromCore(text), parent), QStringLiteral("edit"), id);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel *Label(QWidget *parent, int id, const char *text, QWidget *buddy) {
    auto *label = Named(new QLabel(QString::fromLatin1(text), parent), QStringLiteral("label"), id);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TimelineDialog::TimelineDialog(QWidget *parent, const QString &caption, bool preview,
                               TimelinePrintOptions &options, const FamilyTree &tree,
                               const ModelContext &context, const std::string &title)
    : QDialog(parent), options_(options), tree_(tree), context_(context), title_(title) {
    setObjectName(QStringLiteral("dialog2019"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Print timeline") : caption);

    auto *families = new QGroupBox(QStringLiteral("Families"), this);
    all_ = Radio(families, 101, "&All");
    selection_ = Radio(families, 102, "&Selection");
    range_ = Radio(families, 103, "&Range");
    from_ = Edit(families, 104, options.familiesFrom.Get(), kCodeTextMax);
    to_ = Edit(families, 105, options.familiesTo.Get(), kCodeTextMax);
    fromLabel_ = Label(families, 112, "&From", from_);
    toLabel_ = Label(families, 113, "&To", to_);
    auto *familyGrid = new QGridLayout(families);
    familyGrid->addWidget(all_, 0, 0);
    familyGrid->addWidget(selection_, 1, 0);
    familyGrid->addWidget(range_, 2, 0);
    familyGrid->addWidget(fromLabel_, 2, 1);
    familyGrid->addWidget(from_, 2, 2);
    familyGrid->addWidget(toLabel_, 2, 3);
    familyGrid->addWidget(to_, 2, 4);

    auto *dates = new QGroupBox(QStringLiteral("Dates"), this);
    datesAll_ = Radio(dates, 110, "A&ll");
    datesWithin_ = Radio(dates, 116, "&Within families");
    datesRange_ = Radio(dates, 117, "Ran&ge");
    dateFrom_ = Edit(dates, 108, options.eventsFrom.Get(), kCodeTextMax);
    dateTo_ = Edit(dates, 109, options.eventsTo.Get(), kCodeTextMax);
    dateFromLabel_ = Label(dates, 114, "F&rom", dateFrom_);
    dateToLabel_ = Label(dates, 115, "T&o", dateTo_);
    auto *dateGrid = new QGridLayout(dates);
    dateGrid->addWidget(datesAll_, 0, 0);
    dateGrid->addWidget(datesWithin_, 1, 0);
    dateGrid->addWidget(datesRange_, 2, 0);
    dateGrid->addWidget(dateFromLabel_, 2, 1);
    dateGrid->addWidget(dateFrom_, 2, 2);
    dateGrid->addWidget(dateToLabel_, 2, 3);
    dateGrid->addWidget(dateTo_, 2, 4);

    titleEdit_ = Edit(this, 118, title, int(kTimelineTitleMax));
    auto *titleLabel = new QLabel(QStringLiteral("Re&port title"), this);
    titleLabel->setBuddy(titleEdit_);
    codes_ = Check(this, 106, "&Include codes", options.includeCodes != 0);
    events_ = Check(this, 111, "Include &events", options.includeEvents != 0);
    export_ = Check(this, 107, "E&xport to text file", false);
    // In a preview the export check can't be ticked, and accept reports no export because it also
    // tests isEnabled.
    export_->setEnabled(!preview);

    // Without a selection there is nothing to print from it.
    const bool anySelected = !tree.selection.empty();
    // Range wins over Selection. A stored Selection falls back to All when nothing is selected,
    // and Dates defaults to Within families when neither Range nor All is stored.
    selection_->setEnabled(anySelected);
    if (options.familiesRange) range_->setChecked(true);
    else if (options.familiesSelection && anySelected) selection_->setChecked(true);
    else all_->setChecked(true);
    if (options.eventsRange) datesRange_->setChecked(true);
    else if (options.eventsAll) datesAll_->setChecked(true);
    else datesWithin_->setChecked(true);


    // The connections are made after the radios are set, so the direct UpdateEnabling call below
    // gives the first enabled state.
    for (QRadioButton *radio : {all_, selection_, range_, datesAll_, datesWithin_, datesRange_})
        connect(radio, &QRadioButton::toggled, this, &TimelineDialog::UpdateEnabling);
    // Choosing a range goes on to its first field.
    connect(range_, &QRadioButton::clicked, this, [this] { from_->setFocus(); });
    // clicked fires only on user action, so setting the radios above moves no focus.
    connect(datesRange_, &QRadioButton::clicked, this, [this] { dateFrom_->setFocus(); });
    UpdateEnabling();

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(titleEdit_, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(families);
    left->addWidget(dates);
    left->addLayout(titleRow);
    left->addWidget(codes_);
    left->addWidget(events_);
    left->addWidget(export_);
    const ButtonColumn column = OkCancelHelpColumn(this, kHelpContext, QStringLiteral("Go on with these settings (Enter)"),
                                               QStringLiteral("Close without printing (Esc)"));
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column.layout);
}

void TimelineDialog::UpdateEnabling() {
    const bool codes = range_->isChecked();
    // Each label is enabled or disabled together with its edit.
    for (QWidget *w : std::initializer_list<QWidget *>{from_, to_, fromLabel_, toLabel_}) w->setEnabled(codes);
    const bool dates = datesRange_->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{dateFrom_, dateTo_, dateFromLabel_, dateToLabel_}) w->setEnabled(dates);
}

void TimelineDialog::accept() {
    // Works on a copy so that refused entries leave the stored options unchanged; the range texts
    // are kept even when Range is not chosen.
    TimelinePrintOptions chosen = options_;
    chosen.familiesAll = all_->isChecked();
    chosen.familiesSelection = selection_->isChecked();
    chosen.familiesRange = range_->isChecked();
    chosen.familiesFrom.Set(ToCore(from_->text()));
    chosen.familiesTo.Set(ToCore(to_->text()));
    chosen.eventsAll = datesAll_->isChecked();
    chosen.eventsWithinFamilies = datesWithin_->isChecked();
    chosen.eventsRange = datesRange_->isChecked();
    chosen.eventsFrom.Set(ToCore(dateFrom_->text()));
    chosen.eventsTo.Set(ToCore(dateTo_->text()));
    chosen.includeCodes = codes_->isChecked();
    chosen.includeEvents = events_->isChecked();
    // On a fault the message is shown, the edit named by the control (104, 105, 108 or 109) gets
    // the focus with its text selected, and the dialog stays open.
    if (const std::optional<OptionsFault> fault = CheckTimelineOptions(chosen, tree_, context_)) {
        MessageBox(this, FromCore(fault->message), QStringLiteral("Print timeline"),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        if (auto *edit = findChild<QLineEdit *>(QStringLiteral("edit%1").arg(fault->control))) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    // options_ refers to the caller's options, so this writes the choices back; the title is cut
    // to kTimelineTitleMax.
    options_ = chosen;
    title_ = FirstChars(ToCore(titleEdit_->text()), kTimelineTitleMax);
    exportText_ = export_->isEnabled() && export_->isChecked();
    QDialog::accept();
}

bool AskTimelineOptions(QWidget *parent, const QString &caption, bool preview, ReportInput &input,
                        std::string &title, bool &exportText) {
    // The dialog edits input.options->timelinePrint in place, and title is replaced only when OK
    // was pressed.
    TimelineDialog dialog(parent, caption, preview, input.options->timelinePrint, *input.tree,
                          *input.model, title);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    title = dialog.Title();
    exportText = dialog.ExportText();
    return true;
}
