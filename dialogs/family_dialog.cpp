/*
 * Edits one family in place: its father and mother as read-only lines with identify, new, edit and
 * remove buttons, the marriage and divorce dates and places, and its children as a list with five
 * buttons. Every action changes the tree at once. The constructor first copies the family into
 * backup_ and notes the codes of the records that copy links. Ok reads the dates, deletes the
 * records waiting for it and makes the moves and sex changes final. CancelEdits restores the
 * backup, gives taken children back, undoes sex changes and removes records made here. Nested
 * person dialogs get this family as caller, in mode 1 for parents and 2 for children.
 */
#include "dialogs/family_dialog.h"

#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "dialogs/bitmap_button.h"
#include "dialogs/editing_context.h"
#include "dialogs/notes_editor.h"
#include "dialogs/select_record.h"
#include "model/family_tree.h"
#include "model/link_checks.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "persist/options_file.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>


FamilyDialog::FamilyDialog(QWidget *owner, EditingContext &context, Family *family, int mode,
                           Person *caller)
    : DataDialog(owner, context, family, mode), family_(family), caller_(caller) {
    setObjectName(QStringLiteral("dialog900"));
    auto *grid = new QGridLayout;
    const int editIds[2] = {101, 102};
    const int buttonIds[2][4] = {{104, 103, 122, 111}, {116, 117, 123, 118}};
    const int pictures[4] = {4012, 4003, 4006, 4009};
    const char *labels[2] = {"&Father", "&Mother"};
    // Row r holds the father (r 0) or the mother (r 1): label and read-only line at grid row 2r,
    // its four buttons at 2r + 1, so the mother's line is on row 2 and her buttons on row 3.
    for (int r = 0; r < 2; ++r) {
        parents_[r] = MakeEdit(editIds[r], 255, true);
        grid->addWidget(MakeLabel(QString::fromLatin1(labels[r]), parents_[r]), 2 * r, 0);
        grid->addWidget(parents_[r], 2 * r, 1, 1, 2);
        auto *row = new QHBoxLayout;
        for (int i = 0; i < 4; ++i) {
            parentButtons_[r][i] = MakeButton(buttonIds[r][i], pictures[i],
                                              LinkTip(i, r == 0 ? QStringLiteral("father") : QStringLiteral("mother")));
            row->addWidget(parentButtons_[r][i]);
        }
        row->addStretch();
        grid->addLayout(row, 2 * r + 1, 1, 1, 2);
        // The cast relies on Father being 0 and Mother 1, the same order as r and the arrays
        // indexed by it.
        const Role role = Role(r);
        connect(parentButtons_[r][0], &QAbstractButton::clicked, this, [this, role] { IdentifyParent(role); });
        connect(parentButtons_[r][1], &QAbstractButton::clicked, this, [this, role] { NewParent(role); });
        connect(parentButtons_[r][2], &QAbstractButton::clicked, this, [this, role] { EditParent(role); });
        connect(parentButtons_[r][3], &QAbstractButton::clicked, this, [this, role] { RemoveParent(role); });
    }
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Place"), this), 4, 2);
    const char *eventLabels[2] = {"M&arriage", "&Divorce"};
    // Index 0 is the marriage (row 5, edits 107 and 108) and 1 the divorce (row 6, edits 109 and
    // 110); both are shown from and read into EventAt(i + 1).
    for (int i = 0; i < 2; ++i) {
        dates_[i] = MakeEdit(107 + 2 * i, kFieldLength);
        places_[i] = MakeEdit(108 + 2 * i, kFieldLength);
        SizePlaceEdit(places_[i]);
        grid->addWidget(MakeLabel(QString::fromLatin1(eventLabels[i]), dates_[i]), 5 + i, 0);
        grid->addWidget(dates_[i], 5 + i, 1);
        grid->addWidget(places_[i], 5 + i, 2);
    }
    // The children's list takes row 7 and its five buttons row 8, beneath the event rows.
    children_ = MakeLinkList(grid, 7, QStringLiteral("&Children"), 112, 100, QStringLiteral("child"), childButtons_);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(MakeButtonRow(1, [this] { Ok(); }, [this] { Notes(); }, [this] { Objects(); }));

    connect(childButtons_[0], &QAbstractButton::clicked, this, &FamilyDialog::IdentifyChild);
    connect(childButtons_[1], &QAbstractButton::clicked, this, &FamilyDialog::NewChild);
    connect(childButtons_[2], &QAbstractButton::clicked, this, &FamilyDialog::EditChild);
    connect(childButtons_[3], &QAbstractButton::clicked, this, &FamilyDialog::RemoveChild);
    connect(childButtons_[4], &QAbstractButton::clicked, this, &FamilyDialog::ClearSelection);
    connect(children_, &QListWidget::itemSelectionChanged, this, &FamilyDialog::SelectionChanged);
    connect(children_, &QListWidget::itemDoubleClicked, this, [this] { EditChild(); });

    // The backup is taken before any edit so CancelEdits can restore the family; the codes of its
    // parents and children are noted so Alive can later tell which of them were removed meanwhile.
    FamilyTree::CopyFamilyForEditing(*family_, backup_);
    RememberCode(backup_.father);
    RememberCode(backup_.mother);
    for (Person *child : backup_.children) RememberCode(child);

    UpdateCaption();
    for (int i = 0; i < 2; ++i) ShowEvent(*family_->EventAt(i + 1), dates_[i], places_[i]);
    ShowParent(Father);
    ShowParent(Mother);
    // No row is selected at first, so the child buttons start in their no-selection state.
    FillChildren(nullptr);
    ShowNotesState(!family_->notes.empty());
    ShowObjectsState(family_->hasObjects);
    // The parents are only shown here: typing starts at the marriage date.
    dates_[0]->setFocus();
}

FamilyDialog::~FamilyDialog() {
    // The backup refers to records it does not own.
    backup_.father = nullptr;
    backup_.mother = nullptr;
    backup_.children.clear();
}

void FamilyDialog::UpdateCaption() {
    // The family's one-line text without its event, cut to kTextMax; refreshed after each change
    // to parents or events.
    setWindowTitle(QStringLiteral("FAMILY : ") +
                   FromCore(FamilyText(*family_, TextOmitEvent, kTextMax, context_.model)));
}

// Reads the marriage, then the divorce, and stops at the first bad date, leaving the caption as it
// was. Only Ok acts on the result; the other handlers call it so the events and caption are
// current before they open another dialog, and carry on either way.
bool FamilyDialog::ReadFields() {
    for (int i = 0; i < 2; ++i)
        if (!ReadEvent(*family_->EventAt(i + 1), dates_[i], places_[i])) return false;
    UpdateCaption();
    return true;
}

void FamilyDialog::ShowParent(Role role) {
    const Person *parent = ParentOf(role);
    parents_[role]->setText(
        parent ? FromCore(PersonText(*parent, TextStandard, kTextMax, context_.model)) : QString());
    FitReadOnlyLine(parents_[role]);
    parents_[role]->setCursorPosition(0);  // show the start of a long text
    // A dialog opened from the father's person dialog (mode 4) locks the father row, and mode 5
    // the mother row, so that parent is neither replaced nor reopened from here; in mode 4 all
    // four father buttons are disabled.
    const bool allowed = mode_ != (role == Father ? 4 : 5);
    // Identify and New are for an empty slot, Edit and Remove for a filled one.
    parentButtons_[role][0]->setEnabled(allowed && !parent);
    parentButtons_[role][1]->setEnabled(allowed && !parent);
    parentButtons_[role][2]->setEnabled(allowed && parent);
    parentButtons_[role][3]->setEnabled(allowed && parent);
}

void FamilyDialog::FillChildren(const Person *select) {
    // Signals are blocked while rebuilding, so clearing and refilling do not run SelectionChanged
    // at each step; it is called once at the end instead.
    const QSignalBlocker block(children_);
    children_->clear();
    int row = -1;
    for (std::size_t i = 0; i < family_->children.size(); ++i) {
        const Person *child = family_->children[i];
        children_->addItem(FromCore(PersonText(*child, TextStandard, kTextMax, context_.model)));
        if (child == select) row = int(i);
    }
    // Row stays -1 when select is null or not among the children, which leaves no current row.
    children_->setCurrentRow(row);
    SelectionChanged();
}

int FamilyDialog::Selected() const { return SelectedRow(children_); }

void FamilyDialog::SelectionChanged() {
    const int sel = Selected();
    // The caller is the child whose person dialog opened this one. Its row may be selected, but it
    // cannot be edited or removed while that dialog is open.
    EnableLinkButtons(childButtons_, sel, sel >= 0 && family_->ChildAt(std::size_t(sel)) == caller_);
}

void FamilyDialog::ClearSelection() {
    ClearListSelection(children_);
    SelectionChanged();
}

void FamilyDialog::WifeAlias() {
    // Only with the option set and both parents present: the mother gains an alias made of the
    // father's surname and her own first names, dated by the marriage.
    if (!context_.options.tree.preferences.wifeAliasOnMarriage) return;
    Person *father = family_->father, *mother = family_->mother;
    if (!father || !mother) return;
    mother->AddAlias(father->surname, mother->firstNames, family_->marriage.date.get());
}

// Makes a person of the role's sex (1 for father, 2 for mother), links it with kAppendPosition and
// opens its person dialog in mode 1. If that dialog is accepted, the person is listed as created
// here, so this dialog's Cancel removes it again; otherwise it is removed at once.
void FamilyDialog::NewParent(Role role) {
    if (mode_ == (role == Father ? 4 : 5) || ParentOf(role)) return;
    ReadFields();
    Person *person = context_.tree.AddPerson();
    // AddPerson can return null; then nothing is linked or shown.
    if (!person) return;
    person->SetSex(role == Father ? 1 : 2);
    context_.tree.LinkParent(person, family_, kAppendPosition);
    context_.tree.SortMarriages(person);
    UpdateCaption();
    ShowParent(role);
    if (OpenPersonDialog(this, context_, person, 1, family_, true) == QDialog::Accepted) {
        AddCreatedHere(person);
        WifeAlias();
    } else {
        context_.tree.RemoveRecord(person);
    }
    // Shown again after the person dialog, because its edits change the parent's line and the
    // caption.
    ShowParent(role);
    UpdateCaption();
}

// Each refusal ends the identification. The loop asks for another person only when the user
// declines to change a wrong sex: picking a female as father and answering No brings the selection
// back.
void FamilyDialog::IdentifyParent(Role role) {
    if (mode_ == (role == Father ? 4 : 5) || ParentOf(role)) return;
    ReadFields();
    const QString title = role == Father ? QStringLiteral("Identify Father") : QStringLiteral("Identify Mother");
    const auto sex = std::uint8_t(role == Father ? 1 : 2);
    auto refuse = [&](const QString &text) {
        MessageBox(this, text, title, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
    };
    Person *person = nullptr;
    for (;;) {
        person = static_cast<Person *>(SelectRecord(this, context_.tree, context_.model, PersonKind, title));
        if (!person) return;
        if (person == family_->father || person == family_->mother) {
            refuse(QStringLiteral("This person is already a parent of this family."));
            return;
        }
        if (WouldLoopAsParent(*person, *family_)) {
            refuse(role == Father
                       ? QStringLiteral("This person is a descendant of this family and cannot be its father.")
                       : QStringLiteral("This person is a descendant of this family and cannot be its mother."));
            return;
        }
        // A person already of the role's sex is linked at once.
        if (person->sex == sex) break;
        // Another family would be left with two fathers or two mothers.
        if (const Family *other = ParentRoleConflict(*person, sex)) {
            // Names the part the person has in that other family, with the family's code, in the
            // refusal.
            const QString held = other->father == person   ? QStringLiteral("the father")
                                 : other->mother == person ? QStringLiteral("the mother")
                                                           : QStringLiteral("a partner");
            const QString made = role == Father ? QStringLiteral("male") : QStringLiteral("female");
            refuse(QStringLiteral("This person is %1 in family %2 and cannot be made %3.")
                       .arg(held, FromCore(CodeText(other->code, false)), made));
            return;
        }
        const QString question =
            role == Father
                ? QStringLiteral("The person you have selected as Father is not male. Do you want to make this person male now?")
                : QStringLiteral("The person you have selected as Mother is not female. Do you want to make this person female now?");
        if (MessageBox(this, question, title, PromptIcon::Question, PromptButtons::YesNo,
                       PromptAnswer::No) == PromptAnswer::Yes) {
            // The previous sex is recorded only once SetParentSex succeeds; if it fails, nothing
            // is linked.
            const std::uint8_t before = person->sex;
            if (!context_.tree.SetParentSex(person, sex)) return;
            sexChanges_.push_back({Ref(person), before});
            break;
        }
    }
    context_.tree.LinkParent(person, family_, kAppendPosition);
    context_.tree.SortMarriages(person);
    ShowParent(Father);
    ShowParent(Mother);
    UpdateCaption();
    WifeAlias();
}

// Opens the existing parent in mode 1 without adding. Both parent lines and the caption are
// redrawn whatever the result, since that dialog may have changed them.
void FamilyDialog::EditParent(Role role) {
    Person *parent = ParentOf(role);
    if (mode_ == (role == Father ? 4 : 5) || !parent) return;
    ReadFields();
    OpenPersonDialog(this, context_, parent, 1, family_, false);
    ShowParent(Father);
    ShowParent(Mother);
    UpdateCaption();
}

void FamilyDialog::RemoveParent(Role role) {
    Person *parent = ParentOf(role);
    if (mode_ == (role == Father ? 4 : 5) || !parent) return;
    // Yes removes the person when this dialog's OK is pressed: only the family's slot is cleared
    // now, and the person keeps its link to the family until then (KeepRecord finishes it if the
    // person stays). No only breaks the link. Any other answer changes nothing.
    switch (BreakLinkPrompt(context_.prompts, role == Father ? "Remove Father" : "Remove Mother", false)) {
    case PromptAnswer::Yes:
        AddDeleteOnOk(parent);
        context_.tree.QueueRelated(parent);
        if (role == Father) family_->father = nullptr;
        else family_->mother = nullptr;
        break;
    case PromptAnswer::No:
        context_.tree.UnlinkParent(parent, family_->code);
        break;
    default:
        UpdateCaption();
        return;
    }
    ShowParent(role);
    UpdateCaption();
}

// The new child takes the father's surname, or none without a father. It is inserted at the
// selected row, or appended when nothing is selected: with row 2 selected the child becomes row 2
// and the old row 2 moves to 3.
void FamilyDialog::NewChild() {
    ReadFields();
    Person *child = context_.tree.AddPerson();
    if (!child) return;
    child->SetNames(family_->father ? family_->father->surname : std::string(), "");
    const int sel = Selected();
    context_.tree.LinkChild(family_, child, sel < 0 ? kAppendPosition : std::size_t(sel));
    FillChildren(nullptr);
    // Accepted: kept as created here, so this dialog's Cancel removes it, and sorted; the child
    // stays selected only when sorting is on. Otherwise it is removed again.
    if (OpenPersonDialog(this, context_, child, 2, family_, true) == QDialog::Accepted) {
        AddCreatedHere(child);
        context_.tree.SortChildren(family_);
        FillChildren(context_.tree.sortChildrenMarriages ? child : nullptr);
    } else {
        context_.tree.RemoveRecord(child);
        FillChildren(nullptr);
    }
}

void FamilyDialog::IdentifyChild() {
    // The person is chosen before the fields are read, so cancelling the choice leaves the caption
    // untouched.
    auto *child = static_cast<Person *>(
        SelectRecord(this, context_.tree, context_.model, PersonKind, QStringLiteral("Identify Child")));
    if (!child) return;
    ReadFields();
    const QString caption = QStringLiteral("Identify Child");
    if (child->parentFamily == family_) {
        MessageBox(this, QStringLiteral("This child already belongs to this family."), caption,
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    if (WouldLoopAsChild(*child, *family_)) {
        MessageBox(this, QStringLiteral("This person is an ancestor of this family and cannot be its child."),
                   caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    // A child of another family moves only after confirmation. Its position in that family's list
    // is noted first, so CancelEdits can put it back in the same place.
    if (Family *other = child->parentFamily) {
        if (MessageBox(this, QStringLiteral("This child belongs to a different family. Do you want to make the child part of this family?"),
                       caption, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No) !=
            PromptAnswer::Yes)
            return;
        const auto it = std::find(other->children.begin(), other->children.end(), child);
        taken_.push_back({Ref(child), Ref(other), std::size_t(it - other->children.begin())});
        context_.tree.UnlinkChild(other, child->code);
        context_.tree.QueueFamily(other);
    }
    const int sel = Selected();
    context_.tree.LinkChild(family_, child, sel < 0 ? kAppendPosition : std::size_t(sel));
    context_.tree.SortChildren(family_);
    FillChildren(context_.tree.sortChildrenMarriages ? child : nullptr);
}

void FamilyDialog::EditChild() {
    const int sel = Selected();
    // The checks matter for the double-click path, which reaches here whatever the button states;
    // the caller's own row is never opened again.
    if (sel < 0) return;
    Person *child = family_->ChildAt(std::size_t(sel));
    if (!child || child == caller_) return;
    ReadFields();
    OpenPersonDialog(this, context_, child, 2, family_, false);
    // Sorted again because the edit may change where the child belongs; the child is then
    // reselected.
    context_.tree.SortChildren(family_);
    FillChildren(child);
}

void FamilyDialog::RemoveChild() {
    const int sel = Selected();
    if (sel < 0) return;
    Person *child = family_->ChildAt(std::size_t(sel));
    if (!child || child == caller_) return;
    // Yes: the child leaves the list now and is removed on OK; if it stays, KeepRecord clears its
    // parent family. No: the child is queued and only unlinked.
    switch (BreakLinkPrompt(context_.prompts, "Remove Child", false)) {
    case PromptAnswer::Yes:
        // The child keeps this family as its parent family until the dialog ends.
        family_->children.erase(family_->children.begin() + sel);
        AddDeleteOnOk(child);
        break;
    case PromptAnswer::No:
        context_.tree.QueueRelated(child);
        context_.tree.UnlinkChildAt(family_, std::size_t(sel));
        break;
    default:
        return;
    }
    FillChildren(nullptr);
}

void FamilyDialog::Objects() {
    // The Objects dialog is titled with the family text without its event.
    EditRecordObjects(*family_, FamilyText(*family_, TextOmitEvent, kTextMax, context_.model));
}

void FamilyDialog::Notes() {
    const QString title = QStringLiteral("NOTES - ") +
                          FromCore(FamilyText(*family_, TextOmitEvent, kTextMax, context_.model));
    // The notes editor writes straight into family_->notes on its OK, so the tree is marked
    // changed only then; the button state is refreshed either way.
    if (EditNotes(this, family_->notes, title) == QDialog::Accepted) context_.tree.isChanged = true;
    ShowNotesState(!family_->notes.empty());
    // The parents are only shown here: typing starts at the marriage date.
    dates_[0]->setFocus();
}

void FamilyDialog::Ok() {
    // A bad date keeps the dialog open. Once the waiting records are deleted, the taken children
    // and sex changes are final, so their undo lists are emptied. Then both parents' marriages are
    // sorted, the main window is told and the family is queued.
    if (!ReadFields()) return;
    context_.tree.isChanged = true;
    DeleteWaitingRecords();
    taken_.clear();
    sexChanges_.clear();
    if (family_->father) context_.tree.SortMarriages(family_->father);
    if (family_->mother) context_.tree.SortMarriages(family_->mother);
    if (context_.personsChanged) context_.personsChanged();
    context_.tree.QueueFamily(family_);
    accept();
}

void FamilyDialog::CancelEdits() {
    // Links to records removed while the dialog was open are dropped, not restored.
    if (!Alive(backup_.father)) backup_.father = nullptr;
    if (!Alive(backup_.mother)) backup_.mother = nullptr;
    std::erase_if(backup_.children, [this](Person *child) { return !Alive(child); });
    context_.tree.RevertFamily(backup_, *family_);
    // A child taken from another family goes back to it.
    for (const Taken &taken : taken_) {
        // A pair is skipped when either record was removed or the child has meanwhile got a parent
        // family; only a child left without one is linked back at its old position.
        if (!Alive(taken.child) || !Alive(taken.family)) continue;
        auto *child = static_cast<Person *>(taken.child.record);
        auto *other = static_cast<Family *>(taken.family.record);
        if (child->parentFamily) continue;
        context_.tree.LinkChild(other, child, taken.position);
        context_.tree.QueueFamily(other);
    }
    taken_.clear();
    // After the revert, so the person is no longer this family's parent; latest first.
    for (auto it = sexChanges_.rbegin(); it != sexChanges_.rend(); ++it)
        if (Alive(it->person)) context_.tree.RevertParentSex(static_cast<Person *>(it->person.record), it->sex);
    sexChanges_.clear();
    RemoveCreatedRecords();
    context_.tree.QueueFamily(family_);
}

void FamilyDialog::KeepRecord(TreeRecord *record) {
    // Only persons are handled. A parent removed with Yes still lists this family, so that link is
    // broken now unless the person is a parent here again. A child removed with Yes still names
    // this family as its parent family; that is cleared when the list no longer holds it.
    if (!record->IsPerson()) return;
    auto *person = static_cast<Person *>(record);
    if (family_->father != person && family_->mother != person)
        context_.tree.UnlinkParent(person, family_->code);
    if (person->parentFamily == family_ && !context_.tree.HasChild(family_, person)) {
        person->parentFamily = nullptr;
        person->childPoint.reset();
    }
}

int OpenFamilyDialog(QWidget *owner, EditingContext &context, Family *family, int mode,
                     Person *caller, bool adding) {
    const QString caption = adding ? QStringLiteral("Add Family") : QStringLiteral("Edit Family");
    // The dialog is built inside the callback, so nothing is made when the context refuses another
    // data dialog; the caption titles that refusal.
    return RunDataDialog(context, caption, [&] {
        FamilyDialog dialog(owner, context, family, mode, caller);
        return RunModal(dialog);
    });
}
