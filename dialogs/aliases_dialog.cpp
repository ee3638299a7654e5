/*
 * Builds two modal Qt dialogs over an EditingContext and runs them through EditAliases and
 * EditStartupFamily. The aliases dialog changes a Person's alias list directly. The three line
 * edits feed Add, which appends an alias and rebuilds the list. Edit pulls the selected alias back
 * into the edits and removes it from the person, so Add re-creates it with the edited text. List
 * rows are rebuilt from person_.aliases in order, so a row index is also an alias index. The
 * startup-family dialog works on a local copy of the tree's startup family number and writes it
 * back only on OK.
 */
#include "dialogs/aliases_dialog.h"

#include "guicommon/char_limit.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "dialogs/bitmap_button.h"
#include "dialogs/editing_context.h"
#include "dialogs/select_record.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Length argument passed to every PersonText, AliasText and FamilyText call in this file.
constexpr std::size_t kTextMax = 200;

class AliasesDialog : public QDialog {
public:
    AliasesDialog(QWidget *owner, EditingContext &context, Person &person)
        : QDialog(owner), context_(context), person_(person) {
        setObjectName(QStringLiteral("dialog906"));
        setWindowTitle(QStringLiteral("ALIASES : ") +
                       FromCore(PersonText(person, TextOmitEvent, kTextMax, context.model)));
        auto *grid = new QGridLayout;
        // The second argument is the character limit given to LimitChars; the first becomes part
        // of the object name, e.g. 183 gives "edit183".
        surname_ = MakeLineEdit(183, 59);
        firstNames_ = MakeLineEdit(184, 59);
        // The 19-character limit matches the width 19 that Edit passes to DateValueToText, so a
        // date brought back for editing fits in the box.
        date_ = MakeLineEdit(186, 19);
        QLineEdit *edits[3] = {surname_, firstNames_, date_};
        const char *labels[3] = {"&Surname", "&Firstnames", "&Date of change"};
        // Each label gets its edit as buddy, so the & mnemonic in its text moves focus to that
        // edit.
        for (int i = 0; i < 3; ++i) {
            auto *label = new QLabel(QString::fromLatin1(labels[i]), this);
            label->setBuddy(edits[i]);
            grid->addWidget(label, i, 0);
            grid->addWidget(edits[i], i, 1);
        }
        auto *row = new QHBoxLayout;
        add_ = new BitmapButton(180, 4003, this, QStringLiteral("Add alias"));
        edit_ = new BitmapButton(187, 4006, this, QStringLiteral("Edit alias"));
        delete_ = new BitmapButton(188, 4019, this, QStringLiteral("Delete alias"));
        for (auto *b : {add_, edit_, delete_}) row->addWidget(b);
        row->addStretch();
        grid->addLayout(row, 3, 1);
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("list182"));
        grid->addWidget(list_, 4, 0, 1, 2);
        auto *buttons = new QHBoxLayout;
        QPushButton *close = NumberedButton(this, 333, QStringLiteral("Close"));
        QPushButton *help = NumberedButton(this, 998, QStringLiteral("Help"));
        buttons->addStretch();
        buttons->addWidget(close);
        buttons->addWidget(help);
        auto *top = new QVBoxLayout(this);
        top->addLayout(grid);
        top->addLayout(buttons);
        connect(add_, &QAbstractButton::clicked, this, &AliasesDialog::Add);
        connect(edit_, &QAbstractButton::clicked, this, &AliasesDialog::Edit);
        connect(delete_, &QAbstractButton::clicked, this, &AliasesDialog::Delete);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        connect(help, &QPushButton::clicked, this, [] { ShowHelp(3); });
        connect(list_, &QListWidget::itemSelectionChanged, this, &AliasesDialog::SelectionChanged);
        // A double click opens the clicked row for editing; Edit reads the selection, which the
        // click has already set.
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
        // Fill runs last, after every connection, so the list and the enabled state of Edit and
        // Delete match the person from the start.
        Fill();
    }

protected:
    // Enter in one of the three edits adds the alias typed there (with
    // nothing typed it closes, as the default button); on a button it
    // clicks that button.
    void keyPressEvent(QKeyEvent *event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QWidget *focus = focusWidget();
        const bool typed = !surname_->text().isEmpty() || !firstNames_->text().isEmpty() ||
                           !date_->text().isEmpty();
        // Text in any of the three edits counts, not only the focused one: e.g. with a surname
        // typed, Enter pressed in the empty date box still adds the alias.
        if (enter && typed && (focus == surname_ || focus == firstNames_ || focus == date_)) {
            event->accept();
            Add();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    QLineEdit *MakeLineEdit(int id, int length) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        LimitChars(edit, length);
        return edit;
    }

    void Fill() {
        // Blocking signals keeps clear() and addItem from calling SelectionChanged on each change;
        // it is called once at the end instead.
        const QSignalBlocker block(list_);
        list_->clear();
        for (const auto &alias : person_.aliases)
            list_->addItem(FromCore(AliasText(*alias, TextStandard, kTextMax, context_.model)));
        // No row is left selected after a rebuild, so Edit and Delete start disabled.
        list_->setCurrentRow(-1);
        SelectionChanged();
    }

    int Selected() const {
        const auto items = list_->selectedItems();
        // Only the first selected item counts; -1 means none, which Edit and Delete treat as
        // nothing to do.
        return items.isEmpty() ? -1 : list_->row(items.constFirst());
    }

    void SelectionChanged() {
        const bool any = Selected() >= 0;
        edit_->setEnabled(any);
        delete_->setEnabled(any);
    }

    void Add() {
        const std::string surname = ToCore(surname_->text());
        const std::string firstNames = ToCore(firstNames_->text());
        const std::string dateText = ToCore(date_->text());
        // An alias needs at least one name; a date alone is refused and focus returns to Surname.
        if (surname.empty() && firstNames.empty()) {
            MessageBox(this, QStringLiteral("There must be an entry for Surname or Firstnames."),
                       QStringLiteral("Alias"), PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
            surname_->setFocus();
            return;
        }
        DateValue date;
        // An empty date box means the alias has no date of change, passed on as nullptr; any other
        // text must parse.
        const bool hasDate = !dateText.empty();
        if (hasDate) {
            const DateSettings &dates = context_.model.dates;
            std::string message;
            // Parses with the model's input format. On failure it shows the parser's message,
            // selects the date text so it can be retyped, and adds nothing.
            if (!TextToDateValue(date, dateText, dates.dateInputFormat, message, false, dates)) {
                MessageBox(this, FromCore(message), QStringLiteral("Date entry error"),
                           PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
                date_->setFocus();
                date_->selectAll();
                return;
            }
        }
        person_.AddAlias(surname, firstNames, hasDate ? &date : nullptr);
        // The list is rebuilt before the edits are cleared, so the new alias shows; focus goes
        // back to Surname, ready for another entry.
        Fill();
        surname_->clear();
        firstNames_->clear();
        date_->clear();
        surname_->setFocus();
    }

    void Edit() {
        const int sel = Selected();
        if (sel < 0) return;
        // sel is a list row, and Fill built the rows in the order of person_.aliases, so it
        // indexes the same alias.
        const Alias *alias = person_.AliasAt(std::size_t(sel));
        const DateSettings &dates = context_.model.dates;
        // The fields are read into the edits before RemoveAliasAt takes this alias out of the list
        // it came from.
        surname_->setText(FromCore(alias->surname));
        firstNames_->setText(FromCore(alias->firstNames));
        date_->setText(FromCore(
            DateValueToText(alias->dateOfChange.get(), dates.dateInputFormat, true, 19, dates)));
        // Edit moves the alias rather than copying it: it leaves the person's list here and comes
        // back only when Add is pressed with the edited text.
        person_.RemoveAliasAt(std::size_t(sel));
        Fill();
        surname_->setFocus();
    }

    void Delete() {
        const int sel = Selected();
        if (sel < 0) return;
        // Removes at once, with no confirmation; the rebuild keeps rows and aliases in step.
        person_.RemoveAliasAt(std::size_t(sel));
        Fill();
    }

    EditingContext &context_;
    Person &person_;
    QLineEdit *surname_, *firstNames_, *date_;
    BitmapButton *add_, *edit_, *delete_;
    QListWidget *list_;
};

class StartupFamilyDialog : public QDialog {
public:
    StartupFamilyDialog(QWidget *owner, EditingContext &context)
        : QDialog(owner), context_(context), number_(context.tree.startupFamily) {
        setObjectName(QStringLiteral("dialog2006"));
        setWindowTitle(QStringLiteral("Startup family"));
        shown_ = new QLabel(this);
        shown_->setObjectName(QStringLiteral("static100"));
        shown_->setTextFormat(Qt::PlainText);
        shown_->setFrameShape(QFrame::Panel);
        shown_->setFrameShadow(QFrame::Sunken);
        auto *note = new QLabel(
            QStringLiteral("The tree area will scroll to this family each time this tree file is opened."), this);
        note->setWordWrap(true);
        QPushButton *change = NumberedButton(this, 341, QStringLiteral("Change"));
        QPushButton *none = NumberedButton(this, 332, QStringLiteral("None"));
        QPushButton *ok = NumberedButton(this, 1, QStringLiteral("OK"));
        ok->setDefault(true);
        QPushButton *cancel = NumberedButton(this, 2, QStringLiteral("Cancel"));
        QPushButton *help = NumberedButton(this, 998, QStringLiteral("Help"));
        auto *row = new QHBoxLayout;
        for (auto *b : {change, none}) row->addWidget(b);
        row->addStretch();
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        for (auto *b : {ok, cancel, help}) buttons->addWidget(b);
        auto *top = new QVBoxLayout(this);
        top->addWidget(shown_);
        top->addLayout(row);
        top->addWidget(note);
        top->addLayout(buttons);
        connect(change, &QPushButton::clicked, this, [this] {
            TreeRecord *family = SelectRecord(this, context_.tree, context_.model, FamilyKind,
                                              QStringLiteral("Select Startup Family"));
            // A null result, when nothing was chosen, keeps the previous number.
            if (family) number_ = family->code.number;
            Show();
        });
        connect(none, &QPushButton::clicked, this, [this] {
            // 0 means no startup family and is shown as "<None selected>".
            number_ = 0;
            Show();
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            // OK is the only path that writes the tree, and it marks the tree changed; Cancel and
            // closing leave the tree as it was.
            context_.tree.startupFamily = number_;
            context_.tree.isChanged = true;
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(help, &QPushButton::clicked, this, [] { ShowHelp(12); });
        Show();
    }

private:
    void Show() {
        // Three cases: 0 for none, a number the tree still finds, and a number whose family is no
        // longer in the tree, such as one deleted after it was chosen.
        if (number_ == 0) {
            shown_->setText(QStringLiteral("<None selected>"));
        } else if (const Family *family = context_.tree.FindFamily(number_)) {
            shown_->setText(FromCore(FamilyText(*family, TextOmitEvent, kTextMax, context_.model)));
        } else {
            shown_->setText(QStringLiteral("<Code no longer exists>"));
        }
    }

    EditingContext &context_;
    std::uint16_t number_;
    QLabel *shown_;
};

}  // namespace

void EditAliases(QWidget *owner, EditingContext &context, Person &person) {
    // The dialog changes the person in place, so there is no result to return.
    AliasesDialog dialog(owner, context, person);
    RunModal(dialog);
}

int EditStartupFamily(QWidget *owner, EditingContext &context) {
    StartupFamilyDialog dialog(owner, context);
    // Returns RunModal's result, set by the OK button's accept or by Cancel's reject.
    return RunModal(dialog);
}
