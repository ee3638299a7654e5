// The date error setup dialog: which date rules run and their three numbers.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
struct DateErrorOptions;

class DateErrorSetupDialog : public QDialog {
public:
    // Works on the date error block; stores it only on an OK that all three numbers pass.
    DateErrorSetupDialog(QWidget *parent, DateErrorOptions &options);

    void accept() override;

private:
    DateErrorOptions &options_;
    QCheckBox *checks_[9]{};  // rule order: 101, 102, 103, 105 to 108, 110, 111
    QLineEdit *numbers_[3]{};  // 104, 109, 112
};
