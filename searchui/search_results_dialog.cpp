/*
 * Lists the lines of a search in a single-selection list and opens the person or family dialog of
 * the line chosen. The constructor calls Fill once. Fill has FillSearchResults push lines into
 * WidgetLines, which caps the list at capacity and tags each line with the record the search
 * reports. OpenSelected prefers that tag and falls back to RecordCodeOfLine on the line's text
 * before looking the record up in the tree. hasResults_ gates both Edit and OpenSelected, so the
 * placeholder line of an empty search is never opened.
 */
#include "searchui/search_results_dialog.h"

#include "analysis/search_results.h"
#include "dialogs/data_dialog.h"
#include "dialogs/editing_context.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "persist/options_file.h"
#include "searchui/search_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

namespace {

// Hands the search's lines to the list widget until it holds capacity lines.
class WidgetLines : public ResultsList {
public:
    WidgetLines(QListWidget &list, std::size_t capacity) : list_(list), capacity_(capacity) {}
    // Once the list holds capacity lines, each further line is dropped and Add returns false; with
    // capacity 3, a fourth call adds nothing.
    bool Add(std::string text, RecordCode code) override {
        if (std::size_t(list_.count()) >= capacity_) return false;
        auto *item = new QListWidgetItem(FromCore(text), &list_);
        // The search knows the record; a "[F2]" typed into a name must not redirect Edit.
        if (code.number != 0) item->setData(kCodeRole, (int(code.kind) << 16) | code.number);
        return true;
    }
    // Role holding (kind << 16) | number: kind 2 with number 300 is stored as 131072 + 300 =
    // 131372, and OpenSelected splits it back with >> 16 and & 0xFFFF. Lines reported with number
    // 0 get no role.
    static constexpr int kCodeRole = Qt::UserRole + 1;

private:
    QListWidget &list_;
    std::size_t capacity_;
};

}  // namespace

// Looks for the first "[F" anywhere, and only when there is none for the first "[P", so a line
// holding both is read as a family. The text between the prefix and the next ']' must be all
// decimal digits and at most 65535. "Smith [P42]" gives person 42, while "[P]", "[P4x]" and
// "[P70000]" give nothing.
std::optional<RecordCode> RecordCodeOfLine(std::string_view line) {
    std::uint8_t kind = FamilyKind;
    std::size_t at = line.find("[F");
    if (at == std::string_view::npos) {
        kind = PersonKind;
        at = line.find("[P");
    }
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + 2;
    const std::size_t close = line.find(']', from);
    if (close == std::string_view::npos || close == from) return std::nullopt;
    unsigned number = 0;
    const char *first = line.data() + from, *last = line.data() + close;
    auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end != last || number > 0xFFFF) return std::nullopt;
    return RecordCode{kind, std::uint16_t(number)};
}

SearchResultsDialog::SearchResultsDialog(QWidget *owner, ResultsMode mode, EditingContext &editing,
                                         std::size_t capacity)
    : QDialog(owner), mode_(mode), editing_(editing) {
    setObjectName(QStringLiteral("dialog2001"));
    setWindowTitle(QStringLiteral("Search Results"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list330"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(searchui::ListFont());
    list_->setMinimumSize(480, 260);
    searchedFor_ = searchui::MakeValueEdit(this, 331);
    auto *label = new QLabel(QStringLiteral("Searched for"), this);
    auto *close = NumberedButton(this, 333, QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close the list (Esc)"));
    edit_ = NumberedButton(this, 334, QStringLiteral("Edit"));
    edit_->setToolTip(QStringLiteral("Edit the selected person or family (Enter)"));
    // Enter in the list edits the selected line.
    edit_->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(searchedFor_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(edit_);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Edit acts only when there is a current row that is also selected.
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (list_->currentRow() >= 0 && !list_->selectedItems().isEmpty()) OpenSelected();
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        // Edit stays disabled until a real line is selected; a selection change with no results,
        // as on the placeholder line, leaves it off.
        if (hasResults_) edit_->setEnabled(true);
    });
    // A double-click skips the selection check, but OpenSelected still refuses when there are no
    // results.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });

    Fill(capacity);
}

// Disables Edit, then lets the search fill the list through WidgetLines. hasResults_ is taken
// before any placeholder line is added, so that line is never counted as a result.
void SearchResultsDialog::Fill(std::size_t capacity) {
    searchui::WaitCursor wait;
    edit_->setEnabled(false);
    const ProgramOptions &options = editing_.options;
    searchedFor_->setText(FromCore(SearchedForText(mode_, options.tree)));
    WidgetLines lines(*list_, capacity);
    listFull_ = FillSearchResults(mode_, editing_.tree, options.tree, editing_.model, lines);
    hasResults_ = list_->count() > 0;
    if (!hasResults_) list_->addItem(QString::fromLatin1(EmptyResultsText(mode_)));
    // The cursor is restored before the modal warning so the warning is not shown under the
    // hourglass.
    wait.Restore();
    if (listFull_)
        MessageBox(this, QString::fromLatin1(kListFullText), QString::fromLatin1(kResultsCaption),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
    list_->setFocus();
}

void SearchResultsDialog::OpenSelected() {
    // With no results, the only line is the placeholder, which names no record.
    if (!hasResults_) return;
    QListWidgetItem *item = list_->currentItem();
    if (!item) return;
    std::optional<RecordCode> code;
    // A stored code takes precedence over the line's text, so a code typed into a name cannot
    // redirect Edit; only lines without one are parsed.
    if (const QVariant stored = item->data(WidgetLines::kCodeRole); stored.isValid())
        code = RecordCode{std::uint8_t(stored.toInt() >> 16), std::uint16_t(stored.toInt() & 0xFFFF)};
    else
        code = RecordCodeOfLine(ToCore(item->text()));
    // A code whose record is not in the tree ends in the same warning as a line that names none.
    TreeRecord *record = code ? editing_.tree.Find(code->kind, code->number) : nullptr;
    if (!record) {
        MessageBox(this, QString::fromLatin1(kOpenLineFailedText),
                   QString::fromLatin1(kOpenLineCaption), PromptIcon::Exclamation,
                   PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    // The list stays as it was built, whatever the dialog changes.
    if (record->IsPerson())
        OpenPersonDialog(this, editing_, static_cast<Person *>(record), 0, nullptr, false);
    else
        OpenFamilyDialog(this, editing_, static_cast<Family *>(record), 0, nullptr, false);
}
