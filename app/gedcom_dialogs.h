// The dialogs around GEDCOM exchange: "Import GEDCOM File", "GEDCOM File
// Info" and "Export GEDCOM file". Their choices live in the options record.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
struct GedcomImportBlock;
struct GedcomExportBlock;

class ImportGedcomDialog : public QDialog {
public:
    ImportGedcomDialog(QWidget *parent, GedcomImportBlock &block);
    void accept() override;  // stores the choices

private:
    GedcomImportBlock &block_;
    QRadioButton *createNew_, *importInto_;
    QCheckBox *storeInNotes_, *listInLog_, *convertDates_, *displayHeader_;
};

// A read-only text with one tab stop, as the header and submitter are shown.
class GedcomInfoDialog : public QDialog {
public:
    GedcomInfoDialog(QWidget *parent, const QString &caption, const QString &text);
};

class ExportGedcomDialog : public QDialog {
public:
    ExportGedcomDialog(QWidget *parent, GedcomExportBlock &block);
    void accept() override;

private:
    GedcomExportBlock &block_;
    QRadioButton *all_, *selected_, *onePerson_;
    QCheckBox *programData_, *objects_;
    QLineEdit *name_, *phone_;
    QPlainTextEdit *address_, *comments_;
};
