// The settings of the "Print to PDF file" entry: paper size and orientation.
// The platform's page-setup dialog serves real printers only.
#pragma once

#include <QDialog>

class QComboBox;
class QPrinter;
class QRadioButton;

class PdfSetupDialog : public QDialog {
public:
    PdfSetupDialog(QPrinter &printer, QWidget *parent);
    void accept() override;

private:
    QPrinter &printer_;
    QComboBox *paper_;
    QRadioButton *portrait_, *landscape_;
};
