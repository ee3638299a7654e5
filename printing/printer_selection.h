// The current printer for the program's lifetime: the system's default
// printer until the user picks another, or the "Print to PDF file" entry,
// which is always there and is the default when no printer is installed.
// The settings chosen with Setup are used for every job and measurement
// afterwards; nothing of this is written to the options.
#pragma once

#include <QString>

#include <memory>

class QPrinter;

class PrinterSelection {
public:
    PrinterSelection();
    ~PrinterSelection();
    PrinterSelection(const PrinterSelection &) = delete;
    PrinterSelection &operator=(const PrinterSelection &) = delete;

    static QString PdfEntryText();  // "Print to PDF file"

    // The printer that OpenPrinter uses: the chosen one, else the system's
    // default, else empty (the PDF entry).
    QString PrinterName() const;
    bool IsPdf() const { return PrinterName().isEmpty(); }
    bool HasChoice() const { return chosen_; }

    // A printer with the kept settings, ready to measure or to print; the
    // caller owns it. A PDF printer has no output file yet.
    std::unique_ptr<QPrinter> OpenPrinter() const;
    // A fresh printer for the named entry (empty: PDF) with its own defaults.
    static std::unique_ptr<QPrinter> MakePrinter(const QString &name);

    // The dialog's OK: the entry and the settings made with Setup (none:
    // the printer's own defaults).
    void Choose(const QString &name, std::unique_ptr<QPrinter> settings);
    const QPrinter *Settings() const { return settings_.get(); }
    void DiscardPrinterSettings();

    // Tests and the batch tool: PDF printers measure at this resolution
    // (0: the printer's high resolution).
    void SetPdfResolution(int dotsPerInch) { pdfResolution_ = dotsPerInch; }
    int PdfResolution() const { return pdfResolution_; }

private:
    QString name_;
    bool chosen_ = false;
    std::unique_ptr<QPrinter> settings_;
    int pdfResolution_ = 0;
};

// Copies the settings a page setup can change (page layout, resolution,
// colour, duplex, copies) from one printer to another.
void CopyPrinterSettings(const QPrinter &from, QPrinter &to);
