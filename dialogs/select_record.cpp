/*
 * Shows every record of one kind in a modal list, and lets the user pick a row or type a numeric
 * code. For persons, each alias gets its own row that resolves to the person. Fill collects
 * entries_ up to kListCapacity, sorts them with SelectEntryLess, and adds one list row per entry
 * in the same order, so list row i is entries_[i]. accept allows either a typed code or a selected
 * row, not both, and sets chosen_ from whichever is used. SelectRecord returns chosen_ only when
 * the dialog is accepted, otherwise null.
 */
#include "dialogs/select_record.h"

#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kEntryTextMax = 200;

// A null name pointer means the name is absent. A date of 0 means no date.
struct SortKey {
    const std::string *surname = nullptr;
    const std::string *firstNames = nullptr;
    std::int32_t date = 0;
};

std::int32_t DayOf(const Event &event) { return event.date ? event.date->DayNumber : 0; }

// A family sorts by its father's names, or its mother's if it has no father, and by its marriage
// date or else its divorce date. A person's alias row uses the alias names but the person's own
// birth date or else baptism date.
SortKey KeyOf(const SelectEntry &entry) {
    SortKey key;
    if (entry.kind == FamilyKind) {
        const auto &family = static_cast<const Family &>(*entry.record);
        const Person *parent = family.father ? family.father : family.mother;
        if (parent) key.surname = &parent->surname, key.firstNames = &parent->firstNames;
        key.date = family.marriage.date ? DayOf(family.marriage) : DayOf(family.divorce);
        return key;
    }
    const auto &person = static_cast<const Person &>(*entry.record);
    if (entry.alias) {
        key.surname = &entry.alias->surname;
        key.firstNames = &entry.alias->firstNames;
    } else {
        key.surname = &person.surname;
        key.firstNames = &person.firstNames;
    }
    key.date = person.birth.date ? DayOf(person.birth) : DayOf(person.baptism);
    return key;
}

// An absent name sorts before any present one; names compare in the order
// of the user's language.
int CompareNames(const std::string *a, const std::string *b) {
    const bool hasA = a && !a->empty(), hasB = b && !b->empty();
    // With one name absent the result is 0 - 1 = -1 or 1 - 0 = 1, putting the absent one first.
    // With both absent it is 0, and the next key decides.
    if (!hasA || !hasB) return int(hasA) - int(hasB);
    return CollateTexts(*a, *b);
}

QString EntryText(const SelectEntry &entry, const ModelContext &context) {
    if (entry.kind == FamilyKind)
        return FromCore(FamilyText(static_cast<const Family &>(*entry.record),
                                          TextSurnameFirst, kEntryTextMax, context));
    const auto &person = static_cast<const Person &>(*entry.record);
    if (!entry.alias)
        return FromCore(PersonText(person, TextSurnameFirst, kEntryTextMax, context));
    std::string text = AliasText(*entry.alias, TextOmitEvent | TextSurnameFirst, kEntryTextMax, context);
    text += " (alias of ";
    text += PersonText(person, TextOmitEvent | TextSurnameFirst, kEntryTextMax, context);
    text += ")";
    return FromCore(text);
}

// Reaching the list from the keyboard selects its current row (or the
// first), so that the row shown as focused is the one OK delivers and Down
// moves on from it.
class RecordList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Focus gained by mouse or other means leaves the selection alone. A click selects its own row
    // anyway.
    void focusInEvent(QFocusEvent *event) override {
        QListWidget::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return;
        // An empty list, or one that already has a selection, is left as it is.
        if (count() == 0 || !selectedItems().isEmpty()) return;
        // With no current row the first row is taken, e.g. row 0 after Tab from the code box.
        setCurrentRow(currentRow() < 0 ? 0 : currentRow(), QItemSelectionModel::ClearAndSelect);
    }
};

}  // namespace

// If names and dates are all equal the result is false, and stable_sort keeps such entries in tree
// order.
bool SelectEntryLess(const SelectEntry &a, const SelectEntry &b) {
    const SortKey ka = KeyOf(a), kb = KeyOf(b);
    if (int c = CompareNames(ka.surname, kb.surname)) return c < 0;
    if (int c = CompareNames(ka.firstNames, kb.firstNames)) return c < 0;
    return ka.date < kb.date;
}

SelectRecordDialog::SelectRecordDialog(QWidget *owner, const FamilyTree &tree,
                                       const ModelContext &context, int kind, const QString &title)
    : QDialog(owner), tree_(tree), context_(context), kind_(kind), title_(title) {
    setObjectName(QStringLiteral("dialog904"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("Select from the list below or enter a code here"), this);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("edit160"));
    // This limit matches the left(8) in accept.
    code_->setMaxLength(8);
    prompt->setBuddy(code_);
    list_ = new RecordList(this);
    list_->setObjectName(QStringLiteral("list162"));
    list_->setMinimumSize(420, 260);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("button998"));
    layout->addWidget(prompt);
    layout->addWidget(code_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectRecordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectRecordDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelp(4); });
    // A double click goes straight to Deliver, skipping accept, so any typed code is ignored.
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Deliver(list_->row(item)); });
    Fill();
    code_->setFocus();
}

void SelectRecordDialog::Fill() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool full = false;
    // Once full is set, later records are skipped at once. ForEach still visits them.
    tree_.ForEach([&](TreeRecord &record) {
        if (full || record.code.kind != kind_) return;
        auto add = [&](const Alias *alias) {
            if (entries_.size() >= kListCapacity) {
                full = true;
                return false;
            }
            entries_.push_back({std::uint8_t(kind_), &record, alias});
            return true;
        };
        // Alias rows count toward the capacity like record rows. Only persons have them.
        if (!add(nullptr) || kind_ != PersonKind) return;
        for (const auto &alias : static_cast<Person &>(record).aliases)
            if (!add(alias.get())) return;
    });
    // The list rows are added after sorting, so row index and entries_ index stay equal.
    std::stable_sort(entries_.begin(), entries_.end(), SelectEntryLess);
    for (const SelectEntry &entry : entries_) list_->addItem(EntryText(entry, context_));
    QApplication::restoreOverrideCursor();
    // The warning comes after the partial list is filled and the wait cursor is restored.
    if (full)
        MessageBox(this, QStringLiteral("Too many entries for list."), title_,
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
}

// The search is linear and matches both the record and the alias, so a person's own row and its
// alias rows are distinct. It returns -1 when there is no match.
int SelectRecordDialog::RowOf(const TreeRecord *record, const Alias *alias) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].record == record && entries_[i].alias == alias) return int(i);
    return -1;
}

// An out-of-range row does nothing. An alias row delivers the person it belongs to.
void SelectRecordDialog::Deliver(int row) {
    if (row < 0 || std::size_t(row) >= entries_.size()) return;
    chosen_ = entries_[std::size_t(row)].record;
    QDialog::accept();
}

void SelectRecordDialog::Refuse(const QString &message) {
    MessageBox(this, message, title_, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
    code_->setFocus();
    code_->selectAll();
}

void SelectRecordDialog::accept() {
    const QString code = code_->text().left(8).trimmed();
    // A current row counts only while something is selected.
    const int row = list_->selectedItems().isEmpty() ? -1 : list_->currentRow();
    if (!code.isEmpty() && row >= 0) {
        Refuse(QStringLiteral("You may select EITHER a code OR an item from the list, not both."));
        // The selection is cleared so the user keeps one of the two choices. The typed code stays
        // selected for retyping.
        list_->clearSelection();
        return;
    }
    if (!code.isEmpty()) {
        bool ok = false;
        const long number = code.toLong(&ok);
        if (!ok || number <= 0) {
            Refuse(QStringLiteral("The code entry must be a number and greater than 0."));
            return;
        }
        TreeRecord *record =
            number <= kMaxRecordNumber ? tree_.Find(std::uint8_t(kind_), std::uint16_t(number)) : nullptr;
        if (!record) {
            Refuse(QStringLiteral("This code does not exist."));
            return;
        }
        chosen_ = record;
        QDialog::accept();
        return;
    }
    // With neither a code nor a selected row, OK does nothing and the dialog stays open.
    if (row >= 0) Deliver(row);
}

TreeRecord *SelectRecord(QWidget *owner, const FamilyTree &tree, const ModelContext &context,
                         int kind, const QString &title) {
    SelectRecordDialog dialog(owner, tree, context, kind, title);
    return RunModal(dialog) == QDialog::Accepted ? dialog.Chosen() : nullptr;
}
