/*
 * Keeps track of which printer entry is current and builds QPrinter objects for it. PrinterName
 * resolves the entry: the chosen name once Choose has run, otherwise the system default, and an
 * empty name means PDF output. OpenPrinter makes a fresh printer for that name and copies any
 * settings kept by Choose onto it. For PDF it forces full-page mode and an optional resolution.
 */
#include "printing/printer_selection.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

PrinterSelection::PrinterSelection() = default;
PrinterSelection::~PrinterSelection() = default;

QString PrinterSelection::PdfEntryText() { return QStringLiteral("Print to PDF file"); }

QString PrinterSelection::PrinterName() const {
    // After Choose, an empty chosen name is kept too, so picking the PDF entry overrides an
    // installed default printer.
    if (chosen_) return name_;
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPrinter> PrinterSelection::MakePrinter(const QString &name) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (name.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        // A PDF page has no unprintable strip: the page setup's margins are all.
        printer->setFullPage(true);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    } else {
        printer->setPrinterName(name);
    }
    return printer;
}

std::unique_ptr<QPrinter> PrinterSelection::OpenPrinter() const {
    const QString name = PrinterName();
    std::unique_ptr<QPrinter> printer = MakePrinter(name);
    // A named printer the system does not accept gives nullptr; the PDF entry is never refused.
    if (!name.isEmpty() && !printer->isValid()) return nullptr;
    if (settings_) CopyPrinterSettings(*settings_, *printer);
    if (name.isEmpty()) {
        // Repeated after the copy, so a PDF printer is full-page whether or not settings were
        // kept.
        printer->setFullPage(true);
        if (pdfResolution_ > 0) printer->setResolution(pdfResolution_);
    }
    return printer;
}

void PrinterSelection::Choose(const QString &name, std::unique_ptr<QPrinter> settings) {
    name_ = name;
    chosen_ = true;
    settings_ = std::move(settings);
}

void PrinterSelection::DiscardPrinterSettings() { settings_.reset(); }

void CopyPrinterSettings(const QPrinter &from, QPrinter &to) {
    to.setPageLayout(from.pageLayout());
    // A PDF target keeps its own resolution and has no unprintable strip; a real printer takes the
    // resolution of the source.
    if (to.outputFormat() == QPrinter::PdfFormat) {
        to.setFullPage(true);
    } else {
        to.setResolution(from.resolution());
    }
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setCopyCount(from.copyCount());
}
