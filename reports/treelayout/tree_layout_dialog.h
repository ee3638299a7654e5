// Dialog 2008: the options of the tree layout report.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
struct TreeLayoutOptions;

class TreeLayoutDialog : public QDialog {
public:
    // caption: "Print - Tree layout" or "Print preview - Tree layout".
    TreeLayoutDialog(QWidget *parent, const QString &caption, TreeLayoutOptions &options);
    // Checks the entries and stores them; the dialog stays open on a bad one.
    void accept() override;

private:
    void Refuse(const QString &text, QLineEdit *edit);

    TreeLayoutOptions &options_;
    QCheckBox *familyCode_, *marriageDetails_, *childrenIcons_, *femaleDotted_, *keepAspect_;
    QRadioButton *fatherSurname_, *bothSurnames_, *fullNames_;
    QLineEdit *lineSpacing_, *pagesWide_, *pagesTall_;
};

// Runs the dialog modally; true when OK stored the options.
bool AskTreeLayoutOptions(QWidget *parent, const QString &caption, TreeLayoutOptions &options);
