// The Objects dialog: a record's open object list with pictures, the
// description, what each object is, the print flag, Insert, Delete, the
// clipboard commands and the verbs Open and Edit.
#pragma once

#include "objects/object_copies.h"
#include "objects/object_picture.h"

#include <QDialog>

#include <vector>

struct AttachedObject;
struct ObjectListData;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class ObjectsDialog : public QDialog {
public:
    // Command numbers of the clipboard entries and the first verb.
    enum { CmCut = 128, CmCopy = 144, CmPaste = 160, CmPasteLink = 176, CmFirstVerb = 192 };

    ObjectsDialog(QWidget *owner, ObjectListData &list, const QString &title, bool displayLarge);
    ~ObjectsDialog() override;

    // Anything in the list changed: objects, descriptions, print flags, taken-back edits.
    bool Changed() const { return changed_; }
    int SelectedIndex() const;
    // Runs command 128 to 511 on the selected object.
    void RunCommand(int command);
    // Takes back every private copy changed since it was written.
    void TakeBackEditedCopies();
    // Rebuilds the Edit menu for the clipboard and the selection (also before it opens).
    void UpdateMenu(QMenu *menu);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    struct Entry {
        ObjectPicture picture;
        ObjectCopy copy;
    };
    void AddEntry(int at);
    // Cut and Copy follow the selection, Paste and Paste Link the clipboard.
    void UpdateActions();
    void ShowSelected();
    void ClearDisplay();
    void StoreDescription();
    void Insert();
    void Delete();
    void CutOrCopy(bool cut);
    void Paste(bool link);
    void InsertObject(int at, AttachedObject object);
    void Activate(int verb);
    int InsertionPlace() const;
    void RemoveAt(int index);

    ObjectListData &list_;
    std::vector<Entry> entries_;
    bool displayLarge_;
    bool changed_ = false;
    int shown_ = -1;
    QListWidget *list105_;
    QLineEdit *edit106_;
    QLabel *text101_;
    QCheckBox *check112_;
    QPushButton *delete332_;
    QMenu *editMenu_;
    QAction *cut_, *copy_, *paste_, *pasteLink_;
};

// Runs the dialog modally on the open list; true when the list changed.
bool EditObjects(QWidget *owner, ObjectListData &list, const QString &title, bool displayLarge);
