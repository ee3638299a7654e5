// The person dialog: names, sex, four events, user fields, the parent
// family and the marriages of one person, edited in place.
#pragma once

#include "dialogs/data_dialog.h"
#include "model/records.h"

#include <memory>

class QListWidget;
class QRadioButton;

class PersonDialog : public DataDialog {
public:
    PersonDialog(QWidget *owner, EditingContext &context, Person *person, int mode, Family *caller);
    ~PersonDialog() override;

    Person *Record() const { return person_; }

private:
    bool ReadFields();
    // The sex the radio buttons show: 1 male, 2 female, 0 neither.
    std::uint8_t CheckedSex() const;
    void UpdateCaption();
    void ShowParentFamily();
    void FillMarriages(const Family *select);
    int Selected() const;
    void SelectionChanged();
    void EnableParentButtons();

    void IdentifyParentFamily();
    void NewParentFamily();
    void EditParentFamily();
    void RemoveParentFamily();
    void IdentifyMarriage();
    void NewMarriage();
    void EditMarriage();
    void RemoveMarriage();
    void ClearSelection();
    void EditAliasesAction();
    void Notes();
    void Objects();
    void Ok();
    void CancelEdits() override;
    void KeepRecord(TreeRecord *record) override;

    Person *person_;
    Family *caller_;
    Person backup_;
    // Marriages taken from another parent by Identify: given back on Cancel.
    struct Taken {
        RecordRef family;
        RecordRef parent;
        std::size_t position;
    };
    std::vector<Taken> taken_;
    QLineEdit *surname_, *firstNames_;
    QRadioButton *male_, *female_;
    QLineEdit *dates_[4], *places_[4];
    QLineEdit *user1_, *user2_;
    QLineEdit *parentFamily_;
    QListWidget *marriages_;
    BitmapButton *parentButtons_[4];   // identify, new, edit, remove
    BitmapButton *marriageButtons_[5]; // identify, new, edit, remove, clear
};
