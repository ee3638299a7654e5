// The two dialogs of the Options menu that edit the general options:
// Preferences (dialog 2002) and Startup File (dialog 2007).
#pragma once

#include <QDialog>

#include <ql_date.h>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct ProgramOptions;

class PreferencesDialog : public QDialog {
public:
    // months and days: the tables the samples are written with.
    PreferencesDialog(QWidget *parent, ProgramOptions &options, const MonthEntry *months,
                      const DayName *days);

    void accept() override;

private:
    struct Format {
        QComboBox *combo = nullptr;
        QLineEdit *separator = nullptr;
        QLabel *sample = nullptr;
        int entries = 0;
    };
    void FillCombo(Format &format);
    void DrawSample(const Format &format);
    void SeparatorEdited(Format &format);
    // Stores the format when its separator is one character; false (and
    // the focus in that edit) otherwise.
    bool StoreFormat(const Format &format, DateFormat &target);

    ProgramOptions &options_;
    const MonthEntry *months_;
    const DayName *days_;
    QCheckBox *checks_[3]{};
    QLineEdit *percent_ = nullptr;
    QLineEdit *userNames_[2]{};
    QLineEdit *userTags_[2]{};
    Format input_, output_;
};

class StartupFileDialog : public QDialog {
public:
    StartupFileDialog(QWidget *parent, ProgramOptions &options);

    void accept() override;
    const std::string &WorkingCopy() const { return workingCopy_; }

private:
    void Change();
    void None();
    void ShowFile();

    ProgramOptions &options_;
    std::string workingCopy_;
    QLabel *file_ = nullptr;
};
