// What the person and family dialogs share: the records to delete on OK and
// to remove on Cancel, the reading of date fields, the count of open data
// dialogs, and the checks that keep references to removed records out.
#pragma once

#include "model/record_code.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class BitmapButton;
class Event;
class Family;
class Person;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QString;
class TreeRecord;
struct EditingContext;

// A record reference with its code, so that a record removed meanwhile is
// recognised without touching it.
struct RecordRef {
    TreeRecord *record = nullptr;
    RecordCode code;
};

class DataDialog : public QDialog {
public:
    static constexpr int kNameLength = 59;
    static constexpr int kFieldLength = 199;

    DataDialog(QWidget *owner, EditingContext &context, TreeRecord *record, int mode);
    ~DataDialog() override;

    int Mode() const { return mode_; }
    const std::vector<RecordRef> &DeleteOnOk() const { return deleteOnOk_; }
    const std::vector<RecordRef> &CreatedHere() const { return createdHere_; }
    // The records being edited by the data dialogs open now, outermost first.
    static const std::vector<const TreeRecord *> &OpenRecords();

protected:
    EditingContext &context_;
    int mode_;

    RecordRef Ref(TreeRecord *record) const;
    // The record is still in the tree (and is the same one).
    bool Alive(const RecordRef &ref) const;
    bool Alive(const TreeRecord *record) const;
    // Codes of the records the backup refers to, taken when the dialog opens.
    void RememberCode(const TreeRecord *record);

    // Codes a date field into the event; on failure tells, selects the field
    // and returns false (the event keeps its value).
    bool ReadEvent(Event &event, QLineEdit *date, QLineEdit *place);
    void ShowEvent(const Event &event, QLineEdit *date, QLineEdit *place) const;

    void AddDeleteOnOk(TreeRecord *record);
    void AddCreatedHere(TreeRecord *record);
    // OK: removes the records waiting for it, except one still open in an
    // outer dialog (its links are broken already).
    void DeleteWaitingRecords();
    // Cancel: removes the records made here.
    void RemoveCreatedRecords();

    // One-line texts of linked records in the lists and fields.
    static constexpr std::size_t kTextMax = 200;

    QLabel *MakeLabel(const QString &text, QWidget *buddy);
    // The list of linked records under its label, with the five buttons
    // (identify, new, edit, remove, clear selection) below it at grid row + 1.
    // what names the linked records in the buttons' tips ("child", "marriage").
    QListWidget *MakeLinkList(QGridLayout *grid, int row, const QString &label, int listId,
                              int minHeight, const QString &what, BitmapButton *buttons[5]);
    // The selected row, or -1.
    static int SelectedRow(const QListWidget *list);
    // Edit and Remove need a selection other than the caller's own line.
    static void EnableLinkButtons(BitmapButton *const buttons[5], int selected, bool selectedIsCaller);
    static void ClearListSelection(QListWidget *list);
    QLineEdit *MakeEdit(int id, int maxLength, bool readOnly = false);
    BitmapButton *MakeButton(int id, int picture, const QString &toolTip);
    // The tips of the identify, new, edit and remove buttons of what.
    static QString LinkTip(int index, const QString &what);
    // Wide enough for a place of 40 characters.
    void SizePlaceEdit(QLineEdit *edit) const;
    // A read-only line wide enough for its whole text.
    static void FitReadOnlyLine(QLineEdit *edit);
    QPushButton *MakeTextButton(int id, const QString &text);
    // OK, Cancel, Notes, Objects and Help in a row; Objects is enabled when
    // the context can edit objects.
    QWidget *MakeButtonRow(int helpContext, const std::function<void()> &ok,
                           const std::function<void()> &notes, const std::function<void()> &objects);
    void ShowNotesState(bool hasNotes);
    void ShowObjectsState(bool hasObjects);
    // The record's Objects dialog titled "OBJECTS - " + text, then the button's state.
    void EditRecordObjects(TreeRecord &record, const std::string &text);
    void reject() override;
    virtual void CancelEdits() = 0;
    // A record of deleteOnOk that stays because an outer dialog edits it:
    // the half-broken link to this dialog's record is finished instead.
    virtual void KeepRecord(TreeRecord *record) = 0;

private:
    std::vector<RecordRef> deleteOnOk_;
    std::vector<RecordRef> createdHere_;
    std::map<const TreeRecord *, RecordCode> codes_;
    QPushButton *notes_ = nullptr;
    QPushButton *objects_ = nullptr;
    bool cancelled_ = false;
};

// Runs a data dialog through the context's limit; the caption is the one of
// the refusal message. Rejected when refused.
int RunDataDialog(EditingContext &context, const QString &caption, const std::function<int()> &run);

// The person dialog (mode 0 main window, 1 father or mother, 2 child) and the
// family dialog (mode 0, 3 opened for a child, 4 for the father, 5 for the mother).
int OpenPersonDialog(QWidget *owner, EditingContext &context, Person *person, int mode,
                     Family *caller, bool adding);
int OpenFamilyDialog(QWidget *owner, EditingContext &context, Family *family, int mode,
                     Person *caller, bool adding);
