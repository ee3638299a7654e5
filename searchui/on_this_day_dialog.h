// The On this day dialog: a day and a month, and every event that fell on them.
#pragma once

#include <QDialog>

class FamilyTree;
class QComboBox;
class QLineEdit;
class QListWidget;
struct ModelContext;

class OnThisDayDialog : public QDialog {
public:
    // Starts on today's day and month.
    OnThisDayDialog(QWidget *parent, const FamilyTree &tree, const ModelContext &context);

    // "Search": lists the events of the day and month chosen, or refuses the day.
    void Search();

private:
    const FamilyTree &tree_;
    const ModelContext &context_;
    QLineEdit *day_ = nullptr;
    QComboBox *month_ = nullptr;
    QListWidget *list_ = nullptr;
};
