// Dialog 2009 "Page setup": the margins in inches or millimetres, checked
// against the current printer's page, and the revision footer.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

class PrinterSelection;
class QCheckBox;
class QLineEdit;
class QRadioButton;
struct PageSetup;

class PageSetupDialog : public QDialog {
public:
    static constexpr double kMmToInches = 0.03937;
    static constexpr double kInchesToMm = 25.4;

    // selection: the printer whose page the margins must fit (none: the
    // page-size checks are skipped).
    PageSetupDialog(QWidget *parent, PageSetup &setup, const PrinterSelection *selection);
    ~PageSetupDialog() override;

    // The page as a print job measures it; zero without a printer.
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    bool Millimetres() const { return millimetres_; }

    void accept() override;

    // A margin text as a number: blanks around it allowed, nothing else.
    static std::optional<double> ReadMarginText(const QString &text);

private:
    // The margins in inches when they are numbers, not negative and fit the
    // page; otherwise the message with this caption and nothing.
    std::optional<std::array<double, 4>> CheckMargins(const QString &caption);
    void Refuse(const QString &text, const QString &caption, QLineEdit *edit);
    void UnitClicked(bool toMillimetres);

    PageSetup &setup_;
    std::array<QLineEdit *, 4> margins_{};
    QRadioButton *inches_, *mmRadio_;
    QCheckBox *include_, *date_;
    QLineEdit *footerText_;
    bool millimetres_ = false;
    int pageWidth_ = 0, pageHeight_ = 0, resolutionX_ = 0, resolutionY_ = 0;
};

// Runs the dialog modally; true when OK stored new values.
bool ShowPageSetup(QWidget *parent, PageSetup &setup, const PrinterSelection *selection);
