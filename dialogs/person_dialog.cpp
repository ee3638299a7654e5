/*
 * Edits one Person in place. The constructor lays out the widgets, connects the buttons, copies
 * the record into backup_ and fills every widget from the record. Each link action first calls
 * ReadFields to move the typed values into the record, changes links through context_.tree, then
 * redraws the parent-family line or the marriages list. Ok checks the sex against the parent roles
 * before it commits. CancelEdits instead restores backup_, gives back families taken from other
 * parents through taken_, and removes the records made here. OpenPersonDialog runs the dialog
 * inside RunDataDialog.
 */
#include "dialogs/person_dialog.h"

#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "dialogs/aliases_dialog.h"
#include "dialogs/bitmap_button.h"
#include "dialogs/editing_context.h"
#include "dialogs/notes_editor.h"
#include "dialogs/select_record.h"
#include "model/family_tree.h"
#include "model/link_checks.h"
#include "model/model_context.h"
#include "model/record_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>


PersonDialog::PersonDialog(QWidget *owner, EditingContext &context, Person *person, int mode,
                           Family *caller)
    : DataDialog(owner, context, person, mode), person_(person), caller_(caller) {
    setObjectName(QStringLiteral("dialog903"));
    auto *grid = new QGridLayout;
    surname_ = MakeEdit(130, kNameLength);
    firstNames_ = MakeEdit(131, kNameLength);
    grid->addWidget(MakeLabel(QStringLiteral("&Surname"), surname_), 0, 0);
    grid->addWidget(surname_, 0, 1, 1, 2);
    grid->addWidget(MakeLabel(QStringLiteral("&Firstnames"), firstNames_), 1, 0);
    grid->addWidget(firstNames_, 1, 1, 1, 2);
    // The aliases button spans the surname and first-names rows in column 3.
    auto *aliases = MakeButton(132, 4000, QStringLiteral("Aliases"));
    grid->addWidget(aliases, 0, 3, 2, 1);
    male_ = new QRadioButton(QStringLiteral("M&ale"), this);
    male_->setObjectName(QStringLiteral("radio134"));
    female_ = new QRadioButton(QStringLiteral("F&emale"), this);
    female_->setObjectName(QStringLiteral("radio135"));
    auto *sexRow = new QHBoxLayout;
    sexRow->addWidget(male_);
    sexRow->addWidget(female_);
    sexRow->addStretch();
    grid->addLayout(sexRow, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Dates"), this), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Places"), this), 3, 2);
    // Row i holds event i + 1 of the record, as ShowEvent and ReadEvent use EventAt(i + 1). Its
    // date edit has id 155 + 2i and its place edit the next id, so Baptism gets 157 and 158.
    const char *labels[4] = {"&Birth", "Bap&tism", "&Death", "B&urial"};
    for (int i = 0; i < 4; ++i) {
        dates_[i] = MakeEdit(155 + 2 * i, kFieldLength);
        places_[i] = MakeEdit(156 + 2 * i, kFieldLength);
        SizePlaceEdit(places_[i]);
        grid->addWidget(MakeLabel(QString::fromLatin1(labels[i]), dates_[i]), 4 + i, 0);
        grid->addWidget(dates_[i], 4 + i, 1);
        grid->addWidget(places_[i], 4 + i, 2);
    }
    user1_ = MakeEdit(105, kFieldLength);
    user2_ = MakeEdit(106, kFieldLength);
    // An unnamed user field gets a placeholder caption instead of an empty label.
    const std::string &name1 = context.model.userField1Name;
    const std::string &name2 = context.model.userField2Name;
    auto *caption1 = MakeLabel(name1.empty() ? QStringLiteral("(user 1)") : FromCore(name1), user1_);
    auto *caption2 = MakeLabel(name2.empty() ? QStringLiteral("(user 2)") : FromCore(name2), user2_);
    caption1->setObjectName(QStringLiteral("static107"));
    caption2->setObjectName(QStringLiteral("static108"));
    caption1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption1, 8, 0);
    grid->addWidget(user1_, 8, 1, 1, 2);
    grid->addWidget(caption2, 9, 0);
    grid->addWidget(user2_, 9, 1, 1, 2);

    parentFamily_ = MakeEdit(152, 255, true);
    grid->addWidget(MakeLabel(QStringLiteral("&Child of family"), parentFamily_), 10, 0);
    grid->addWidget(parentFamily_, 10, 1, 1, 2);
    auto *parentRow = new QHBoxLayout;
    // Entry i of both tables belongs to parentButtons_[i], whose order is fixed by the connects
    // below: identify, new, edit, remove.
    const int parentIds[4] = {104, 103, 122, 111};
    const int pictures[4] = {4012, 4003, 4006, 4009};
    for (int i = 0; i < 4; ++i) {
        parentButtons_[i] = MakeButton(parentIds[i], pictures[i], LinkTip(i, QStringLiteral("parent family")));
        parentRow->addWidget(parentButtons_[i]);
    }
    parentRow->addStretch();
    grid->addLayout(parentRow, 11, 1, 1, 2);

    // MakeLinkList fills the five marriageButtons_ in the order the connects below rely on:
    // identify, new, edit, remove, clear.
    marriages_ = MakeLinkList(grid, 12, QStringLiteral("&Marriages"), 154, 80, QStringLiteral("marriage"), marriageButtons_);

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(MakeButtonRow(2, [this] { Ok(); }, [this] { Notes(); }, [this] { Objects(); }));

    connect(aliases, &QAbstractButton::clicked, this, &PersonDialog::EditAliasesAction);
    connect(parentButtons_[0], &QAbstractButton::clicked, this, &PersonDialog::IdentifyParentFamily);
    connect(parentButtons_[1], &QAbstractButton::clicked, this, &PersonDialog::NewParentFamily);
    connect(parentButtons_[2], &QAbstractButton::clicked, this, &PersonDialog::EditParentFamily);
    connect(parentButtons_[3], &QAbstractButton::clicked, this, &PersonDialog::RemoveParentFamily);
    connect(marriageButtons_[0], &QAbstractButton::clicked, this, &PersonDialog::IdentifyMarriage);
    connect(marriageButtons_[1], &QAbstractButton::clicked, this, &PersonDialog::NewMarriage);
    connect(marriageButtons_[2], &QAbstractButton::clicked, this, &PersonDialog::EditMarriage);
    connect(marriageButtons_[3], &QAbstractButton::clicked, this, &PersonDialog::RemoveMarriage);
    connect(marriageButtons_[4], &QAbstractButton::clicked, this, &PersonDialog::ClearSelection);
    connect(marriages_, &QListWidget::itemSelectionChanged, this, &PersonDialog::SelectionChanged);
    connect(marriages_, &QListWidget::itemDoubleClicked, this, [this] { EditMarriage(); });

    // Edit, remove and clear start disabled because no marriage row is selected yet.
    EnableParentButtons();
    for (int i = 2; i < 5; ++i) marriageButtons_[i]->setEnabled(false);

    // The backup is taken before any field or link changes, so CancelEdits can bring the record
    // back to this state. The families linked now are passed to RememberCode.
    FamilyTree::CopyPersonForEditing(*person_, backup_);
    RememberCode(backup_.parentFamily);
    for (Family *family : backup_.marriages) RememberCode(family);

    UpdateCaption();
    surname_->setText(FromCore(person_->surname));
    firstNames_->setText(FromCore(person_->firstNames));
    // Indexes 0 to 3 map to events 1 to 4, in the label order birth, baptism, death, burial.
    for (int i = 0; i < 4; ++i) ShowEvent(*person_->EventAt(i + 1), dates_[i], places_[i]);
    // A sex of 0 leaves both radios unchecked.
    male_->setChecked(person_->sex == 1);
    female_->setChecked(person_->sex == 2);
    user1_->setText(FromCore(person_->userField1));
    user2_->setText(FromCore(person_->userField2));
    ShowParentFamily();
    // No family is passed, so the list opens with no row selected.
    FillMarriages(nullptr);
    ShowNotesState(!person_->notes.empty());
    ShowObjectsState(person_->hasObjects);
}

PersonDialog::~PersonDialog() {
    // The backup refers to records it does not own; it must not unlink them.
    backup_.marriages.clear();
    backup_.parentFamily = nullptr;
}

void PersonDialog::UpdateCaption() {
    setWindowTitle(QStringLiteral("PERSON : ") +
                   FromCore(PersonText(*person_, TextOmitEvent, kTextMax, context_.model)));
}

// Names are stored before the events. If an event fails to read, the names and any earlier events
// are already in the record, but the user fields and caption are not updated and false is
// returned.
bool PersonDialog::ReadFields() {
    // A sex that would break a family the person is a parent of is not taken
    // into the record; OK tells the user while the radios still show it.
    const std::uint8_t sex = CheckedSex();
    // SetParentSex is called only when the radios differ from the stored sex.
    if (sex != person_->sex) context_.tree.SetParentSex(person_, sex);
    person_->SetNames(ToCore(surname_->text()), ToCore(firstNames_->text()));
    for (int i = 0; i < 4; ++i)
        if (!ReadEvent(*person_->EventAt(i + 1), dates_[i], places_[i])) return false;
    person_->SetUserField(1, ToCore(user1_->text()));
    person_->SetUserField(2, ToCore(user2_->text()));
    UpdateCaption();
    return true;
}

std::uint8_t PersonDialog::CheckedSex() const {
    // Male wins if both report checked. Neither checked gives 0, e.g. for a new person.
    return male_->isChecked() ? 1 : female_->isChecked() ? 2 : 0;
}

// With no parent family the line is emptied, and the four parent buttons are re-enabled to match.
void PersonDialog::ShowParentFamily() {
    parentFamily_->setText(person_->parentFamily
                               ? FromCore(FamilyText(*person_->parentFamily, TextStandard,
                                                            kTextMax, context_.model))
                               : QString());
    FitReadOnlyLine(parentFamily_);
    parentFamily_->setCursorPosition(0);  // show the start of a long text
    EnableParentButtons();
}

void PersonDialog::EnableParentButtons() {
    const bool has = person_->parentFamily != nullptr;
    // Mode 2 disables all four buttons. Otherwise identify and new need an empty parent link, and
    // edit and remove need an existing one.
    const bool allowed = mode_ != 2;
    parentButtons_[0]->setEnabled(allowed && !has);
    parentButtons_[1]->setEnabled(allowed && !has);
    parentButtons_[2]->setEnabled(allowed && has);
    parentButtons_[3]->setEnabled(allowed && has);
}

// Signals are blocked while the list is rebuilt, so SelectionChanged runs only once, at the end.
// Row i always shows person_->marriages[i], which RemoveMarriage relies on. If select is null or
// not found, no row is current.
void PersonDialog::FillMarriages(const Family *select) {
    const QSignalBlocker block(marriages_);
    marriages_->clear();
    int row = -1;
    for (std::size_t i = 0; i < person_->marriages.size(); ++i) {
        const Family *family = person_->marriages[i];
        marriages_->addItem(FromCore(FamilyText(*family, TextStandard, kTextMax, context_.model)));
        if (family == select) row = int(i);
    }
    if (row >= 0) marriages_->setCurrentRow(row);
    else marriages_->setCurrentRow(-1);
    SelectionChanged();
}

int PersonDialog::Selected() const { return SelectedRow(marriages_); }

void PersonDialog::SelectionChanged() {
    const int sel = Selected();
    // The flag is true when the selected marriage is the family whose dialog opened this one.
    // EditMarriage and RemoveMarriage also refuse that family.
    EnableLinkButtons(marriageButtons_, sel, sel >= 0 && person_->MarriageAt(std::size_t(sel)) == caller_);
}

void PersonDialog::ClearSelection() {
    ClearListSelection(marriages_);
    SelectionChanged();
}

void PersonDialog::IdentifyParentFamily() {
    if (mode_ == 2 || person_->parentFamily) return;
    // Typed values go into the record before another dialog opens. A failed event read is ignored
    // here.
    ReadFields();
    auto *family = static_cast<Family *>(
        SelectRecord(this, context_.tree, context_.model, FamilyKind, QStringLiteral("Identify As Child Of")));
    if (!family) return;
    // This refuses a link that would make the person their own ancestor.
    if (WouldLoopAsChild(*person_, *family)) {
        MessageBox(this, QStringLiteral("This person is an ancestor of this family and cannot be its child."),
                   QStringLiteral("Identify As Child Of"), PromptIcon::Exclamation, PromptButtons::Ok,
                   PromptAnswer::Ok);
        return;
    }
    // The child is appended, then SortChildren reorders the family's children.
    context_.tree.LinkChild(family, person_, kAppendPosition);
    context_.tree.SortChildren(family);
    ShowParentFamily();
}

void PersonDialog::NewParentFamily() {
    if (mode_ == 2 || person_->parentFamily) return;
    ReadFields();
    // If AddFamily returns null, nothing is linked and the dialog is unchanged.
    Family *family = context_.tree.AddFamily();
    if (!family) return;
    // The child is linked before the family dialog opens, so that dialog (mode 3) already lists
    // this person. On cancel the new family is removed again. On accept it is registered with
    // AddCreatedHere, whose records CancelEdits removes through RemoveCreatedRecords.
    context_.tree.LinkChild(family, person_, kAppendPosition);
    if (OpenFamilyDialog(this, context_, family, 3, person_, true) == QDialog::Accepted) {
        AddCreatedHere(family);
        context_.tree.SortChildren(family);
    } else {
        context_.tree.RemoveRecord(family);
    }
    ShowParentFamily();
}

void PersonDialog::EditParentFamily() {
    if (mode_ == 2 || !person_->parentFamily) return;
    ReadFields();
    OpenFamilyDialog(this, context_, person_->parentFamily, 3, person_, false);
    ShowParentFamily();
}

void PersonDialog::RemoveParentFamily() {
    Family *family = person_->parentFamily;
    if (mode_ == 2 || !family) return;
    // Yes marks the family for deletion on OK, queues it and clears only the person's side of the
    // link. No unlinks the child from the family by code. Any other answer changes nothing and
    // skips the redraw.
    switch (BreakLinkPrompt(context_.prompts, "Is not a child", true)) {
    case PromptAnswer::Yes:
        AddDeleteOnOk(family);
        context_.tree.QueueFamily(family);
        person_->parentFamily = nullptr;
        break;
    case PromptAnswer::No:
        context_.tree.UnlinkChild(family, person_->code);
        break;
    default:
        return;
    }
    ShowParentFamily();
}

void PersonDialog::IdentifyMarriage() {
    auto *family = static_cast<Family *>(
        SelectRecord(this, context_.tree, context_.model, FamilyKind, QStringLiteral("Identify Marriage")));
    if (!family) return;
    ReadFields();
    const QString caption = QStringLiteral("Identify Marriage");
    if (family->father == person_ || family->mother == person_) {
        MessageBox(this, QStringLiteral("This person is already a parent of this family."), caption,
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    if (WouldLoopAsParent(*person_, *family)) {
        MessageBox(this, QStringLiteral("This person is a descendant of this family and cannot be its parent."),
                   caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    // Only the role matching the stored sex is checked. Sex 0 never replaces anyone.
    Person *other = person_->sex == 1 ? family->father : person_->sex == 2 ? family->mother : nullptr;
    if (other) {
        const QString question =
            person_->sex == 1
                ? QStringLiteral("This family has a different father. Do you want to make this person the father of the family?")
                : QStringLiteral("This family has a different mother. Do you want to make this person the mother of the family?");
        if (MessageBox(this, question, caption, PromptIcon::Question, PromptButtons::YesNo,
                       PromptAnswer::No) != PromptAnswer::Yes)
            return;
        // The family's index in the other parent's marriages is saved, so CancelEdits can put it
        // back at the same place.
        const auto it = std::find(other->marriages.begin(), other->marriages.end(), family);
        taken_.push_back({Ref(family), Ref(other), std::size_t(it - other->marriages.begin())});
        context_.tree.UnlinkParent(other, family->code);
        context_.tree.QueueRelated(other);
    }
    const int sel = Selected();
    // The new marriage goes in at the selected row, e.g. row 1 becomes position 1, otherwise it is
    // appended. The new family is selected afterwards only when sortChildrenMarriages is set.
    context_.tree.LinkParent(person_, family, sel < 0 ? kAppendPosition : std::size_t(sel));
    context_.tree.SortMarriages(person_);
    FillMarriages(context_.tree.sortChildrenMarriages ? family : nullptr);
}

void PersonDialog::NewMarriage() {
    ReadFields();
    Family *family = context_.tree.AddFamily();
    if (!family) return;
    const int sel = Selected();
    // The marriage is linked and listed before the family dialog opens. Mode 4 is used for a male
    // person and 5 otherwise, including sex 0. On cancel the family is removed and the list is
    // redrawn without it.
    context_.tree.LinkParent(person_, family, sel < 0 ? kAppendPosition : std::size_t(sel));
    FillMarriages(nullptr);
    if (OpenFamilyDialog(this, context_, family, person_->sex == 1 ? 4 : 5, person_, true) ==
        QDialog::Accepted) {
        AddCreatedHere(family);
        context_.tree.SortMarriages(person_);
        FillMarriages(context_.tree.sortChildrenMarriages ? family : nullptr);
    } else {
        context_.tree.RemoveRecord(family);
        FillMarriages(nullptr);
    }
}

void PersonDialog::EditMarriage() {
    const int sel = Selected();
    if (sel < 0) return;
    Family *family = person_->MarriageAt(std::size_t(sel));
    // The family whose dialog opened this one is not opened again from here.
    if (!family || family == caller_) return;
    ReadFields();
    // ReadFields has already run, so this early return still keeps the typed values.
    if (person_->sex == 0) return;  // neither father nor mother of it
    OpenFamilyDialog(this, context_, family, person_->sex == 1 ? 4 : 5, person_, false);
    context_.tree.SortMarriages(person_);
    FillMarriages(family);
}

void PersonDialog::RemoveMarriage() {
    const int sel = Selected();
    if (sel < 0) return;
    Family *family = person_->MarriageAt(std::size_t(sel));
    if (!family || family == caller_) return;
    switch (BreakLinkPrompt(context_.prompts, "Remove Marriage", true)) {
    case PromptAnswer::Yes:
        // The row index is used directly as the marriages index, which holds because FillMarriages
        // lists them in order. Yes also marks the family for deletion on OK. No keeps the family
        // and queues it instead.
        context_.tree.UnlinkParentAt(person_, std::size_t(sel));
        AddDeleteOnOk(family);
        break;
    case PromptAnswer::No:
        context_.tree.UnlinkParentAt(person_, std::size_t(sel));
        context_.tree.QueueFamily(family);
        break;
    default:
        return;
    }
    FillMarriages(nullptr);
}

void PersonDialog::EditAliasesAction() {
    ReadFields();
    EditAliases(this, context_, *person_);
    // Aliases can change the text the caption is built from.
    UpdateCaption();
}

void PersonDialog::Objects() {
    EditRecordObjects(*person_, PersonText(*person_, TextOmitEvent, kTextMax, context_.model));
}

void PersonDialog::Notes() {
    const QString title = QStringLiteral("NOTES - ") +
                          FromCore(PersonText(*person_, TextOmitEvent, kTextMax, context_.model));
    // Only an accepted notes edit marks the tree changed, but the notes indicator is refreshed
    // either way.
    if (EditNotes(this, person_->notes, title) == QDialog::Accepted) context_.tree.isChanged = true;
    ShowNotesState(!person_->notes.empty());
}

void PersonDialog::Ok() {
    // If an event fails to read, the dialog stays open.
    if (!ReadFields()) return;
    const QString caption = QStringLiteral("Person");
    auto tell = [&](const QString &text) {
        MessageBox(this, text, caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
    };
    // Every marriage is checked, not only the first: a parent in any family
    // keeps the sex of that role.
    if (const Family *conflict = ParentRoleConflict(*person_, CheckedSex())) {
        // The messages tell apart a person who is the father or mother of the conflicting family
        // from a family whose role for the checked sex is held by someone else. In that last case
        // the family's code is named.
        if (conflict->father == person_)
            tell(QStringLiteral("This person is the father of a family and must be male."));
        else if (conflict->mother == person_)
            tell(QStringLiteral("This person is the mother of a family and must be female."));
        else
            tell(QStringLiteral("Family %1 already has a %2.")
                     .arg(FromCore(CodeText(conflict->code, false)),
                          CheckedSex() == 1 ? QStringLiteral("father") : QStringLiteral("mother")));
        return;
    }
    // A stored sex is required only when the person has no marriages.
    if (person_->marriages.empty() && person_->sex == 0) {
        tell(QStringLiteral("You must specify this person's gender - male or female."));
        return;
    }
    // The commit order matters: siblings are resorted, the tree is marked changed, waiting
    // deletions run, and taken_ is cleared so nothing is given back after OK. Only then are
    // listeners told and the person queued.
    if (person_->parentFamily) context_.tree.SortChildren(person_->parentFamily);
    context_.tree.isChanged = true;
    DeleteWaitingRecords();
    taken_.clear();
    if (context_.familiesChanged) context_.familiesChanged();
    context_.tree.QueueRelated(person_);
    accept();
}

void PersonDialog::CancelEdits() {
    // Links to records removed while the dialog was open are dropped, not restored.
    if (!Alive(backup_.parentFamily)) backup_.parentFamily = nullptr;
    std::erase_if(backup_.marriages, [this](Family *family) { return !Alive(family); });
    context_.tree.RevertPerson(backup_, *person_);
    // A family taken from another parent goes back to it.
    for (const Taken &taken : taken_) {
        if (!Alive(taken.family) || !Alive(taken.parent)) continue;
        auto *family = static_cast<Family *>(taken.family.record);
        auto *parent = static_cast<Person *>(taken.parent.record);
        // The family is returned only if the parent's role in it is now empty and the parent does
        // not already list it. This avoids a double link or pushing out someone else.
        Person *holder = parent->sex == 1 ? family->father : parent->sex == 2 ? family->mother : nullptr;
        if (holder == nullptr && !context_.tree.HasMarriage(parent, family->code)) {
            context_.tree.LinkParent(parent, family, taken.position);
            context_.tree.QueueRelated(parent);
        }
    }
    taken_.clear();
    // Records made here are removed after the links are reverted.
    RemoveCreatedRecords();
    context_.tree.QueueRelated(person_);
}

void PersonDialog::KeepRecord(TreeRecord *record) {
    // For a kept family that is no longer this person's parent family, the person is unlinked as
    // its child. Persons are ignored.
    if (!record->IsFamily()) return;
    auto *family = static_cast<Family *>(record);
    if (person_->parentFamily != family) context_.tree.UnlinkChild(family, person_->code);
}

int OpenPersonDialog(QWidget *owner, EditingContext &context, Person *person, int mode,
                     Family *caller, bool adding) {
    const QString caption = adding ? QStringLiteral("Add Person") : QStringLiteral("Edit Person");
    // The dialog is built inside the callback, so it is created and destroyed within
    // RunDataDialog's run, under the chosen caption.
    return RunDataDialog(context, caption, [&] {
        PersonDialog dialog(owner, context, person, mode, caller);
        return RunModal(dialog);
    });
}
