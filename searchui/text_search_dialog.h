// The text search dialog: the text to look for and the fields to look in.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
struct ProgramOptions;

class TextSearchDialog : public QDialog {
public:
    static constexpr int kFirstCheck = 102;
    static constexpr int kLastCheck = 114;

    // Works on the text search block of options; stores it only on OK.
    TextSearchDialog(QWidget *parent, ProgramOptions &options);

    void accept() override;

private:
    ProgramOptions &options_;
    QLineEdit *text_ = nullptr;
    QCheckBox *checks_[kLastCheck - kFirstCheck + 1]{};
};
