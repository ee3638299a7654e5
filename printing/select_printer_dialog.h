// Dialog 9992 "Select Printer": every printer the system reports, as "NAME on
// PORT-or-location", plus "Print to PDF file"; Setup opens the platform's
// page settings for the entry, and OK makes entry and settings current.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QPrinter;
class PrinterSelection;

class SelectPrinterDialog : public QDialog {
public:
    SelectPrinterDialog(QWidget *parent, PrinterSelection &selection);
    ~SelectPrinterDialog() override;

    // "NAME on PLACE", at most 80 characters.
    static QString EntryText(const QString &name, const QString &place);
    QComboBox *List() const { return list_; }
    const QPrinter *SettingsCopy() const { return settings_.get(); }

    void Setup();
    void accept() override;

private:
    void SelectionChanged();

    PrinterSelection &selection_;
    QComboBox *list_;
    std::unique_ptr<QPrinter> settings_;
    bool ready_ = true;
};

// Runs the dialog modally; true when the user pressed OK.
bool SelectPrinter(QWidget *parent, PrinterSelection &selection);
