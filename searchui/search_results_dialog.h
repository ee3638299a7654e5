// The search results dialog: the lines of a text search, of the people in
// limbo or of the date errors, from which a listed record can be edited.
#pragma once

#include "model/record_code.h"

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string_view>

class QLineEdit;
class QListWidget;
class QPushButton;
struct EditingContext;
enum class ResultsMode;

// The record a line names: the first "[F" makes it a family, else the first
// "[P" a person; the digits up to the next "]" are its number.
std::optional<RecordCode> RecordCodeOfLine(std::string_view line);

class SearchResultsDialog : public QDialog {
public:
    static constexpr std::size_t kListCapacity = 32767;

    // Fills the list at once; capacity is the most lines the list takes.
    SearchResultsDialog(QWidget *owner, ResultsMode mode, EditingContext &editing,
                        std::size_t capacity = kListCapacity);

    bool HasResults() const { return hasResults_; }
    bool ListFull() const { return listFull_; }
    // Opens the person or family dialog of the selected line.
    void OpenSelected();

private:
    void Fill(std::size_t capacity);

    ResultsMode mode_;
    EditingContext &editing_;
    QListWidget *list_ = nullptr;
    QLineEdit *searchedFor_ = nullptr;
    QPushButton *edit_ = nullptr;
    bool hasResults_ = false;
    bool listFull_ = false;
};
