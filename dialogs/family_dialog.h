// The family dialog: father, mother, children and the marriage and divorce
// of one family, edited in place.
#pragma once

#include "dialogs/data_dialog.h"
#include "model/records.h"

class QListWidget;

class FamilyDialog : public DataDialog {
public:
    FamilyDialog(QWidget *owner, EditingContext &context, Family *family, int mode, Person *caller);
    ~FamilyDialog() override;

    Family *Record() const { return family_; }

private:
    enum Role { Father = 0, Mother = 1 };

    bool ReadFields();
    void UpdateCaption();
    void ShowParent(Role role);
    void FillChildren(const Person *select);
    int Selected() const;
    void SelectionChanged();
    Person *ParentOf(Role role) const { return role == Father ? family_->father : family_->mother; }
    void WifeAlias();

    void NewParent(Role role);
    void IdentifyParent(Role role);
    void EditParent(Role role);
    void RemoveParent(Role role);
    void NewChild();
    void IdentifyChild();
    void EditChild();
    void RemoveChild();
    void ClearSelection();
    void Notes();
    void Objects();
    void Ok();
    void CancelEdits() override;
    void KeepRecord(TreeRecord *record) override;

    Family *family_;
    Person *caller_;
    Family backup_;
    // Children taken from another family by Identify: given back on Cancel.
    struct Taken {
        RecordRef child;
        RecordRef family;
        std::size_t position;
    };
    std::vector<Taken> taken_;
    // Persons whose sex Identify changed, with the sex they had: restored on Cancel.
    struct SexChange {
        RecordRef person;
        std::uint8_t sex;
    };
    std::vector<SexChange> sexChanges_;
    QLineEdit *parents_[2];
    QLineEdit *dates_[2], *places_[2];
    QListWidget *children_;
    BitmapButton *parentButtons_[2][4];  // identify, new, edit, remove
    BitmapButton *childButtons_[5];      // identify, new, edit, remove, clear
};
