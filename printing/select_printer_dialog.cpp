/*
 * Lets the user pick one of the system's printers, or the PDF entry, from a combo box whose item
 * data holds each printer's name (empty for PDF). A copy of the current selection's settings, or
 * settings made by Setup, lives in settings_; changing the entry drops them because they belong to
 * the printer picked before. OK hands the chosen name and settings_ to PrinterSelection::Choose,
 * while Cancel leaves the selection untouched. SelectPrinter builds the dialog and runs it
 * modally.
 */
#include "printing/select_printer_dialog.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/modal.h"
#include "printing/pdf_setup_dialog.h"
#include "printing/printer_selection.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 36;
constexpr int kEntryMax = 80;

QPushButton *AddButton(QHBoxLayout *row, const QString &text, int id) {
    QPushButton *button = NumberedButton(nullptr, id, text);
    row->addWidget(button);
    return button;
}

}  // namespace

// The joined text is cut, not the name alone: a 75-character name with place "local" makes 84
// characters and keeps only the "l" of the place.
QString SelectPrinterDialog::EntryText(const QString &name, const QString &place) {
    return (name + QStringLiteral(" on ") + place).left(kEntryMax);
}

SelectPrinterDialog::SelectPrinterDialog(QWidget *parent, PrinterSelection &selection)
    : QDialog(parent), selection_(selection) {
    setObjectName(QStringLiteral("dialog9992"));
    setWindowTitle(QStringLiteral("Select Printer"));
    // No Help button here: F1 finds the topic by this.
    setProperty("helpContext", kHelpContext);
    // The selection's settings are copied into a printer of the dialog's own, so Setup edits the
    // copy and Cancel leaves the selection's settings as they were.
    if (selection.Settings()) {
        settings_ = PrinterSelection::MakePrinter(selection.PrinterName());
        CopyPrinterSettings(*selection.Settings(), *settings_);
    }

    list_ = new QComboBox;
    list_->setObjectName(QStringLiteral("combo102"));
    list_->setMinimumContentsLength(40);
    // The port of a Windows printer has no counterpart here; the location the
    // system reports stands in for it.
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        QString place = info.location();
        if (place.isEmpty()) place = QStringLiteral("local");
        list_->addItem(EntryText(info.printerName(), place), info.printerName());
    }
    // The PDF entry is always added last and carries an empty name as its data.
    list_->addItem(PrinterSelection::PdfEntryText(), QString());

    const QString current = selection.PrinterName();
    const int index = list_->findData(current);
    ready_ = false;
    // A name not in the list makes findData give -1, which selects the last entry, the PDF one.
    // SelectionChanged keeps settings_ while ready_ is false.
    list_->setCurrentIndex(index >= 0 ? index : list_->count() - 1);
    ready_ = true;
    connect(list_, &QComboBox::currentIndexChanged, this, &SelectPrinterDialog::SelectionChanged);

    auto *row = new QHBoxLayout;
    QPushButton *ok = AddButton(row, QStringLiteral("OK"), 1);
    QPushButton *cancel = AddButton(row, QStringLiteral("Cancel"), 2);
    QPushButton *setup = AddButton(row, QStringLiteral("&Setup"), 997);
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Use the printer chosen in the list"));
    cancel->setToolTip(QStringLiteral("Keep the printer as it was"));
    connect(ok, &QPushButton::clicked, this, &SelectPrinterDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SelectPrinterDialog::reject);
    connect(setup, &QPushButton::clicked, this, &SelectPrinterDialog::Setup);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(row);
    list_->setFocus();
}

SelectPrinterDialog::~SelectPrinterDialog() = default;

void SelectPrinterDialog::SelectionChanged() {
    // Settings made with Setup belong to the printer selected before.
    if (ready_) settings_.reset();
}

void SelectPrinterDialog::Setup() {
    const int index = list_->currentIndex();
    if (index < 0) return;
    // With no settings yet, a fresh printer is made for the name of the entry shown, so Setup
    // always edits settings for that entry.
    if (!settings_) settings_ = PrinterSelection::MakePrinter(list_->itemData(index).toString());
    // Either dialog writes into the printer only on OK.
    if (settings_->outputFormat() == QPrinter::PdfFormat) {
        PdfSetupDialog dialog(*settings_, this);
        RunModal(dialog);
    } else {
        QPageSetupDialog dialog(settings_.get(), this);
        dialog.setObjectName(QStringLiteral("printerSetup"));
        RunModal(dialog);
    }
}

void SelectPrinterDialog::accept() {
    const int index = list_->currentIndex();
    // With nothing selected the dialog beeps and stays open.
    if (index < 0) {
        QApplication::beep();
        return;
    }
    // settings_ is moved out and is empty when the selection had no settings and Setup was not
    // used since the last change of entry.
    selection_.Choose(list_->itemData(index).toString(), std::move(settings_));
    QDialog::accept();
}

bool SelectPrinter(QWidget *parent, PrinterSelection &selection) {
    SelectPrinterDialog dialog(parent, selection);
    return RunModal(dialog) == QDialog::Accepted;
}
