// The code-selection dialog: the user picks one person or one family from a
// sorted list or by typing its code.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class FamilyTree;
class TreeRecord;
class Alias;
struct ModelContext;

// kind 0: persons, 1: families. Null when the user cancels.
TreeRecord *SelectRecord(QWidget *owner, const FamilyTree &tree, const ModelContext &context,
                         int kind, const QString &title);

// One list entry: a record, or a person's alias.
struct SelectEntry {
    std::uint8_t kind = 0;
    TreeRecord *record = nullptr;
    const Alias *alias = nullptr;
};

// The list order: surnames, first names, then the date keys.
bool SelectEntryLess(const SelectEntry &a, const SelectEntry &b);

class SelectRecordDialog : public QDialog {
public:
    // Entries beyond what the list holds are refused with a message.
    static constexpr std::size_t kListCapacity = 32767;

    SelectRecordDialog(QWidget *owner, const FamilyTree &tree, const ModelContext &context,
                       int kind, const QString &title);
    TreeRecord *Chosen() const { return chosen_; }
    const std::vector<SelectEntry> &Entries() const { return entries_; }
    // Where the entry of an alias or record lies in the list (-1: nowhere).
    int RowOf(const TreeRecord *record, const Alias *alias = nullptr) const;

    void accept() override;

private:
    void Fill();
    void Deliver(int row);
    void Refuse(const QString &message);

    const FamilyTree &tree_;
    const ModelContext &context_;
    int kind_;
    QString title_;
    std::vector<SelectEntry> entries_;
    QLineEdit *code_;
    QListWidget *list_;
    TreeRecord *chosen_ = nullptr;
};
