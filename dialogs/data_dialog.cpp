/*
 * Provides the shared base for record-editing dialogs. It has helpers that build edits, labels,
 * link lists with their five picture buttons, and the OK/Cancel/Notes/Objects/Help row, plus
 * bookkeeping for records a dialog creates or deletes. A process-wide stack holds the record of
 * each open DataDialog. DeleteWaitingRecords carries out the deletions queued with AddDeleteOnOk
 * but skips records still open in any data dialog, while RemoveCreatedRecords removes records made
 * here. RecordRef pairs a pointer with the record's code, so both paths can tell whether the
 * pointer still names a live record. RunDataDialog caps how many of these dialogs can be nested.
 */
#include "dialogs/data_dialog.h"

#include "guicommon/char_limit.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "dialogs/bitmap_button.h"
#include "dialogs/editing_context.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"

#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

std::vector<const TreeRecord *> &OpenStack() {
    // A function-local static, so the stack exists before the first dialog and is shared by all of
    // them.
    static std::vector<const TreeRecord *> stack;
    return stack;
}

}  // namespace

DataDialog::DataDialog(QWidget *owner, EditingContext &context, TreeRecord *record, int mode)
    : QDialog(owner), context_(context), mode_(mode) {
    // Pushed at construction and popped at destruction. The pop removes the last entry, not this
    // record, so the stack is right only while dialogs close in reverse order of opening.
    OpenStack().push_back(record);
}

DataDialog::~DataDialog() {
    auto &stack = OpenStack();
    if (!stack.empty()) stack.pop_back();
}

const std::vector<const TreeRecord *> &DataDialog::OpenRecords() { return OpenStack(); }

RecordRef DataDialog::Ref(TreeRecord *record) const { return RecordRef{record, record->code}; }

bool DataDialog::Alive(const RecordRef &ref) const {
    // A pointer counts as alive only if the tree still finds that same pointer under the code
    // saved in the ref; a deleted record, or another record now under that code, fails.
    return ref.record && context_.tree.Find(ref.code.kind, ref.code.number) == ref.record;
}

bool DataDialog::Alive(const TreeRecord *record) const {
    if (!record) return false;
    auto it = codes_.find(record);
    // Records never passed to RememberCode have no saved code and are treated as not alive.
    if (it == codes_.end()) return false;
    return context_.tree.Find(it->second.kind, it->second.number) == record;
}

void DataDialog::RememberCode(const TreeRecord *record) {
    if (record) codes_[record] = record->code;
}

bool DataDialog::ReadEvent(Event &event, QLineEdit *date, QLineEdit *place) {
    const std::string text = ToCore(date->text());
    const DateSettings &dates = context_.model.dates;
    DateValue value;
    std::string message;
    if (!TextToDateValue(value, text, dates.dateInputFormat, message, false, dates)) {
        MessageBox(this, FromCore(message), QStringLiteral("Date entry error"),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        date->setFocus();
        date->selectAll();
        return false;
    }
    // An empty or all-space date clears the event's date; the parse must still succeed for blank
    // text to get here.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
    event.SetDate(blank ? nullptr : &value);
    // The place is stored as typed, and only after the date is accepted, so a failed date leaves
    // the event unchanged.
    event.place = ToCore(place->text());
    return true;
}

void DataDialog::ShowEvent(const Event &event, QLineEdit *date, QLineEdit *place) const {
    const DateSettings &dates = context_.model.dates;
    date->setText(FromCore(
        DateValueToText(event.date.get(), dates.dateInputFormat, true, kFieldLength, dates)));
    place->setText(FromCore(event.place));
}

void DataDialog::AddDeleteOnOk(TreeRecord *record) { deleteOnOk_.push_back(Ref(record)); }

void DataDialog::AddCreatedHere(TreeRecord *record) { createdHere_.push_back(Ref(record)); }

void DataDialog::DeleteWaitingRecords() {
    const auto &open = OpenStack();
    for (const RecordRef &ref : deleteOnOk_) {
        if (!Alive(ref)) continue;
        // A record still shown by an open data dialog is kept rather than deleted from under it.
        if (std::find(open.begin(), open.end(), ref.record) != open.end()) {
            KeepRecord(ref.record);
            continue;
        }
        // Anything that is not a person is deleted as a family.
        if (ref.record->IsPerson()) context_.tree.DeletePerson(static_cast<Person *>(ref.record));
        else context_.tree.DeleteFamily(static_cast<Family *>(ref.record));
    }
    deleteOnOk_.clear();
    // Both lists are emptied after OK, so records created here stay in the tree.
    createdHere_.clear();
}

void DataDialog::RemoveCreatedRecords() {
    // Cancel path: records created in this dialog that are still alive are removed, and queued
    // deletions are dropped, which leaves those records in place.
    for (const RecordRef &ref : createdHere_)
        if (Alive(ref)) context_.tree.RemoveRecord(ref.record);
    createdHere_.clear();
    deleteOnOk_.clear();
}

QLineEdit *DataDialog::MakeEdit(int id, int maxLength, bool readOnly) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    LimitChars(edit, maxLength);
    if (readOnly) {
        edit->setReadOnly(true);
        // Read-only edits get the button-face grey so they look different from editable ones.
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192,192,192); }"));
    }
    return edit;
}

BitmapButton *DataDialog::MakeButton(int id, int picture, const QString &toolTip) {
    return new BitmapButton(id, picture, this, toolTip);
}

QString DataDialog::LinkTip(int index, const QString &what) {
    static const char *const verbs[4] = {"Identify ", "New ", "Edit ", "Remove "};
    // Indexes 0 to 3 give a verb plus what, e.g. LinkTip(1, "child") gives "New child"; any other
    // index, such as the fifth button's 4, gives "Clear selection".
    if (index < 0 || index > 3) return QStringLiteral("Clear selection");
    return QString::fromLatin1(verbs[index]) + what;
}

namespace {

// Room for the frame and the text margins of a line edit.
int EditChrome(const QLineEdit *edit) {
    const QMargins m = edit->textMargins();
    // Both text margins, the frame on both sides, and 8 pixels of slack.
    return m.left() + m.right() + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) + 8;
}

}  // namespace

void DataDialog::SizePlaceEdit(QLineEdit *edit) const {
    constexpr int kPlaceChars = 40;
    const QFontMetrics metrics(edit->font());
    // A mixed sample: average widths are too narrow for capitals.
    const QString sample = QStringLiteral("Abcdefghij Klmnopqrst Uvwxyz, ABCDEFGHIJ");
    // The larger of the sample's width and 40 average characters, so capitals do not push text out
    // of view.
    const int width = std::max(metrics.horizontalAdvance(sample),
                               metrics.averageCharWidth() * kPlaceChars);
    edit->setMinimumWidth(width + EditChrome(edit));
}

void DataDialog::FitReadOnlyLine(QLineEdit *edit) {
    const QFontMetrics metrics(edit->font());
    // Without a screen a 1024-pixel width is assumed, capping the edit at 768; the result also
    // never drops below the edit's existing minimum width.
    const QRect screen = edit->screen() ? edit->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = metrics.horizontalAdvance(edit->text()) + EditChrome(edit);
    // Never wider than most of the screen; the rest scrolls as before.
    edit->setMinimumWidth(std::min(std::max(width, edit->minimumWidth()), screen.width() * 3 / 4));
}

QLabel *DataDialog::MakeLabel(const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text, this);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QListWidget *DataDialog::MakeLinkList(QGridLayout *grid, int row, const QString &label, int listId,
                                      int minHeight, const QString &what, BitmapButton *buttons[5]) {
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("list%1").arg(listId));
    list->setMinimumHeight(minHeight);
    // The label goes on the list's row in column 0, the list spans columns 1 and 2, and the
    // buttons go on row + 1 beneath it, so the caller must leave that next row free.
    grid->addWidget(MakeLabel(label, list), row, 0, Qt::AlignTop);
    grid->addWidget(list, row, 1, 1, 2);
    auto *buttonRow = new QHBoxLayout;
    const int ids[5] = {189, 180, 187, 181, 190};
    const int pictures[5] = {4012, 4003, 4006, 4009, 4021};
    for (int i = 0; i < 5; ++i) {
        // Fills the caller's array in the order identify, new, edit, remove, clear selection,
        // which EnableLinkButtons indexes by position.
        buttons[i] = MakeButton(ids[i], pictures[i], LinkTip(i, what));
        buttonRow->addWidget(buttons[i]);
    }
    buttonRow->addStretch();
    grid->addLayout(buttonRow, row + 1, 1, 1, 2);
    return list;
}

int DataDialog::SelectedRow(const QListWidget *list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.constFirst());
}

void DataDialog::EnableLinkButtons(BitmapButton *const buttons[5], int selected, bool selectedIsCaller) {
    // Identify and New at indexes 0 and 1 are left as they are. Edit and Remove need a selected
    // row not flagged by selectedIsCaller; Clear selection needs only a selection.
    buttons[2]->setEnabled(selected >= 0 && !selectedIsCaller);
    buttons[3]->setEnabled(selected >= 0 && !selectedIsCaller);
    buttons[4]->setEnabled(selected >= 0);
}

void DataDialog::ClearListSelection(QListWidget *list) {
    list->clearSelection();
    // Clears the current row as well as the selection, so no row keeps the keyboard focus mark.
    list->setCurrentRow(-1);
}

QPushButton *DataDialog::MakeTextButton(int id, const QString &text) {
    return NumberedButton(this, id, text);
}

QWidget *DataDialog::MakeButtonRow(int helpContext, const std::function<void()> &ok,
                                   const std::function<void()> &notes,
                                   const std::function<void()> &objects) {
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *okButton = MakeTextButton(1, QStringLiteral("OK"));
    okButton->setDefault(true);
    QPushButton *cancel = MakeTextButton(2, QStringLiteral("Cancel"));
    notes_ = MakeTextButton(342, QStringLiteral("Notes"));
    objects_ = MakeTextButton(346, QStringLiteral("Objects"));
    objects_->setToolTip(QStringLiteral("Pictures and files attached to this record"));
    // Objects works only when the context supplies an editObjects callback.
    objects_->setEnabled(bool(context_.editObjects));
    QPushButton *help = MakeTextButton(998, QStringLiteral("Help"));
    for (QPushButton *b : {okButton, cancel, notes_, objects_, help}) layout->addWidget(b);
    connect(okButton, &QPushButton::clicked, this, ok);
    connect(cancel, &QPushButton::clicked, this, &DataDialog::reject);
    connect(notes_, &QPushButton::clicked, this, notes);
    connect(objects_, &QPushButton::clicked, this, objects);
    connect(help, &QPushButton::clicked, this, [helpContext] { ShowHelp(helpContext); });
    return row;
}

void DataDialog::ShowNotesState(bool hasNotes) {
    // Does nothing until MakeButtonRow has stored the Notes button.
    if (!notes_) return;
    // A record with notes shows its Notes button marked.
    notes_->setProperty("hasNotes", hasNotes);
    QFont font = notes_->font();
    font.setBold(hasNotes);
    notes_->setFont(font);
    notes_->setText(hasNotes ? QStringLiteral("Notes \u2713") : QStringLiteral("Notes"));
}

void DataDialog::ShowObjectsState(bool hasObjects) {
    if (!objects_) return;
    // A record with objects shows its Objects button marked, as Notes does.
    objects_->setProperty("hasObjects", hasObjects);
    QFont font = objects_->font();
    font.setBold(hasObjects);
    objects_->setFont(font);
    objects_->setText(hasObjects ? QStringLiteral("Objects \u2713") : QStringLiteral("Objects"));
}

void DataDialog::EditRecordObjects(TreeRecord &record, const std::string &text) {
    if (!context_.editObjects) return;
    context_.editObjects(this, record, QStringLiteral("OBJECTS - ") + FromCore(text));
    // The callback may add or remove objects, so the button is refreshed from the record
    // afterwards.
    ShowObjectsState(record.hasObjects);
}

void DataDialog::reject() {
    // The flag makes CancelEdits run only once, even if reject is reached again.
    if (!cancelled_) {
        cancelled_ = true;
        CancelEdits();
    }
    QDialog::reject();
}

int RunDataDialog(EditingContext &context, const QString &caption, const std::function<int()> &run) {
    int result = QDialog::Rejected;
    auto body = [&] { result = run(); };
    // When the context supplies openDataDialog, that hook decides where and whether body runs; a
    // false return, or a body that never ran, yields Rejected.
    if (context.openDataDialog) {
        if (!context.openDataDialog(caption, body)) return QDialog::Rejected;
        return result;
    }
    constexpr int kMaxDataDialogs = 6;
    // Without that hook at most six run nested; the seventh is refused with a message titled with
    // the dialog's caption.
    if (context.ownCount >= kMaxDataDialogs) {
        context.prompts.Tell("You have opened the maximum number of Data Dialogs.",
                             ToCore(caption), PromptIcon::Exclamation);
        return QDialog::Rejected;
    }
    // The count covers only the time run() is executing, so it counts dialogs nested inside one
    // another.
    ++context.ownCount;
    body();
    --context.ownCount;
    return result;
}
