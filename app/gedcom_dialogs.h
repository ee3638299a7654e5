// The dialogs around GEDCOM exchange: "Import GEDCOM File", "GEDCOM File
// Info" and "Export GEDCOM file". Their choices live in the options record.
#pragma once

#include "model/user_prompts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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

// The prompts of an import: the header and submitter texts it tells go to
// GedcomInfoDialog, everything else to the program's usual prompts.
class ImportPrompts : public UserPrompts {
public:
    ImportPrompts(QWidget *parent, UserPrompts &usual) : parent_(parent), usual_(usual) {}
    void Tell(std::string_view text, std::string_view caption, PromptIcon icon) override;
    PromptAnswer Ask(std::string_view text, std::string_view caption, PromptButtons buttons,
                     PromptAnswer defaultButton) override;

private:
    QWidget *parent_;
    UserPrompts &usual_;
};

class ExportGedcomDialog : public QDialog {
public:
    // writeUtf8 and gedcom7: the character set and the GEDCOM version, kept
    // by the caller for the running program; the options block has no room
    // for them. treeNeedsUtf8: the tree holds characters ANSI lacks, so UTF-8
    // is offered whatever was chosen last, and nothing is lost by default.
    ExportGedcomDialog(QWidget *parent, GedcomExportBlock &block, bool &writeUtf8, bool &gedcom7,
                       bool treeNeedsUtf8 = false);
    void accept() override;

private:
    GedcomExportBlock &block_;
    bool &writeUtf8_;
    bool &gedcom7_;
    QComboBox *version_;
    QRadioButton *all_, *selected_, *onePerson_;
    QCheckBox *programData_, *objects_, *utf8_;
    QLineEdit *name_, *phone_;
    QPlainTextEdit *address_, *comments_;
};
