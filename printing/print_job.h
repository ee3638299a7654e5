// The one print job of the program: a line-oriented page model (current
// position, line height from the current font, margins, indent, tab stops,
// automatic page breaks with a footer on every page) plus free positioning
// for charts, written to the printer, to the preview or to a text file.
// A report is a function that writes through these primitives; the caller
// picks the destination by how it opens the job.
#pragma once

#include "printing/text_styles.h"

#include <QFont>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PreviewWindow;
class PrinterSelection;
class Progress;
class QFontMetrics;
class QPainter;
class QPicture;
class QPrinter;
class QRect;
class QWidget;
class TextExportFile;
class UserPrompts;
struct PageSetup;

// What the engine needs from the program around it.
struct PrintJobHost {
    QWidget *mainWindow = nullptr;  // owns messages and the preview; hidden while previewing
    UserPrompts *prompts = nullptr;
    Progress *progress = nullptr;  // its cancel stops a report
    PrinterSelection *printer = nullptr;
    const PageSetup *pageSetup = nullptr;  // margins; defaults when absent
};

enum class PreviewCommand { None = 0, Close = 2, Next = 951, Page = 952 };

// Report pages are laid out from the left: a text with right-to-left
// letters gets a left-to-right mark in front, so that the bidi algorithm
// orders its runs from the left edge it was placed at (a Hebrew name reads
// from the right, a code or label after it stays at its right).
QString LeftToRightLine(const QString &text);

// Something drawn at a rectangle of the printable area that a picture page
// cannot record (attached objects); drawn again on every paint of the preview.
using PageObjectDraw = std::function<void(QPainter &, const QRect &)>;

class PrintJob {
public:
    static constexpr int kMaxTabs = 20;
    static constexpr int kWordMax = 50;
    static constexpr int kDocumentNameMax = 60;

    explicit PrintJob(const PrintJobHost &host = {});
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;
    void SetHost(const PrintJobHost &host) { host_ = host; }
    const PrintJobHost &Host() const { return host_; }

    // Job control. False means nothing was opened and the report stops.
    bool StartPrintJob(const std::string &title);
    bool StartPreview(const std::string &title);
    bool ChooseTextFile(QWidget *owner);
    // The batch tool: a text file opened without asking (an existing file is
    // replaced when the report completes), and the file the next PDF job
    // writes without asking.
    bool OpenTextFile(const QString &path);
    void SetPdfOutputFile(const QString &path) { presetPdfFile_ = path; }
    // The last printer job ended with every page delivered (a PDF: written
    // completely under its name).
    bool LastJobCompleted() const { return lastJobCompleted_; }
    // True when the complete file now stands under the chosen name; a
    // cancelled report's file is discarded.
    bool CloseTextFile();
    // Drops an open text file; whatever stands under its name stays.
    void DiscardTextFile();
    void EndJob(bool lastPageHasContent);
    void AbortJob();
    void ClosePreview();

    void SetFooter(const StyleFont &font, const std::string &text);
    void SetMargins(int left, int top, int right, int bottom);
    // Stops from the left margin; in a text file, fields then start at 20
    // characters to the inch. SetTextTabs sets a text file's stops directly:
    // each field is padded to its stop less one, with at least one space.
    void SetTabs(std::span<const double> stopsInInches);
    void SetTextTabs(std::span<const int> stopsInCharacters);
    void AddPageObject(PageObjectDraw draw, const QRect &rectangle);
    QPoint ToPrintable(int x, int y) const;

    // Output primitives; text is UTF-8.
    void ReportParagraph(std::string_view text);
    void ReportTabbedLine(std::string_view text);
    void ReportTextAt(std::string_view text, int x);
    void ReportBlankLines(int count);
    void ReportSetIndent(double indentInches, double wrapIndentInches);
    void ReportPageBreak();
    void ReportSelectFont(const StyleFont &font);
    void ReportRefreshMetrics();

    // Free positioning. Painter() draws in printable-area coordinates (use
    // ToPrintable); none in text export or without a job.
    QPainter *Painter();
    // Text drawn with its top at (x, y) of the page.
    void DrawText(int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    // The printer that every measurement uses (also while previewing).
    const QPrinter *MeasuringPrinter() const { return printer_.get(); }
    // A style's font made for the job's printer (empty in text export).
    StyleFont CreateFont(TreeOptions &options, int styleIndex) const;

    // A message box (or the host's prompts) with an exclamation icon.
    void Tell(const QString &text, const QString &caption);

    // The report's loops poll this: the progress display's cancel, or Close
    // pressed in the preview while the report runs.
    bool CancelRequested() const;

    bool TextExportEnabled() const { return textExportEnabled_; }
    void SetTextExportEnabled(bool enabled) { textExportEnabled_ = enabled; }
    bool IsTextExport() const;

    // State, for reports and tests.
    bool Active() const { return active_; }
    bool Preview() const { return preview_; }
    int ResolutionX() const { return resolutionX_; }
    int ResolutionY() const { return resolutionY_; }
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    int MarginLeft() const { return marginLeft_; }
    int MarginTop() const { return marginTop_; }
    int MarginRight() const { return marginRight_; }
    int MarginBottom() const { return marginBottom_; }
    int CurrentY() const { return currentY_; }
    void SetCurrentY(int y) { currentY_ = y; }
    int MaxCharWidth() const { return maxCharWidth_; }
    int TextHeight() const { return textHeight_; }
    int LineHeight() const { return lineHeight_; }
    int Indent() const { return indent_; }
    int WrapIndent() const { return wrapIndent_; }
    int IndentChars() const { return indentChars_; }
    const std::vector<int> &Tabs() const { return tabs_; }
    int BottomLimit() const { return pageHeight_ - marginBottom_ - textHeight_; }
    int FooterX() const { return footerX_; }
    int FooterY() const { return footerY_; }
    int LastResult() const { return lastResult_; }
    // Something has been drawn on the current page.
    bool PageHasContent() const { return pageHasContent_; }
    int PagesFinished() const { return pagesFinished_; }
    PreviewWindow *Window() const { return previewWindow_; }
    const QPicture *ShownPage() const { return shownPage_.get(); }
    const QString &OutputFileName() const { return outputTarget_; }

    // Tests: the printer reports failure when asked for this page (1-based,
    // 0: never), as a printer that goes away mid-job does.
    void SetPrinterFailureAtPage(int page) { failAtPage_ = page; }

private:
    friend class PreviewWindow;

    bool OpenJob(const std::string &title, bool preview);
    bool MeasurePage();
    bool AskOutputFile(QWidget *owner, const QString &caption, const QString &defaultName,
                       const QStringList &types, QString &path);
    void AdvanceLines(int count);
    void NewPage(bool automatic);
    void DrawFooter();
    bool EnsurePrinterPage();
    void FinishPreviewPage();
    PreviewCommand PreviewWait(bool final);
    void OnPreviewCommand(PreviewCommand command);
    void StartRecording();
    void ApplyClip();
    // A paragraph's word at x on the current line; in a paragraph with
    // right-to-left letters it joins the line's run instead, which is drawn
    // whole so that the words of each direction stand in their order.
    void OutputWord(std::string &word, int &x, int rightLimit);
    void DrawRun();
    void DrawColumn(int x, QString text);
    void ReleaseDevice();
    void MarkContent() {
        if (previewWaitPending_) ServePreviewWait();
        pageHasContent_ = true;
    }
    void ServePreviewWait();
    void RefreshMetrics();
    void DrawAt(int x, int y, const QString &text);

    PrintJobHost host_;
    std::unique_ptr<QPainter> painter_;  // OutputContext
    std::unique_ptr<QPrinter> printer_;  // PrinterContext
    std::unique_ptr<TextExportFile> textFile_;
    bool active_ = false, preview_ = false;
    int resolutionX_ = 0, resolutionY_ = 0;
    int pageWidth_ = 0, pageHeight_ = 0, offsetX_ = 0, offsetY_ = 0;
    int marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
    int currentY_ = 0;
    int maxCharWidth_ = 0, textHeight_ = 0, lineHeight_ = 1, ascent_ = 0;
    int indent_ = 0, wrapIndent_ = 0;
    bool joinRun_ = false;
    QString run_;
    int runX_ = 0;
    std::vector<int> tabs_;
    QFont font_;
    std::unique_ptr<QFontMetrics> metrics_;  // the current font on the printer
    QColor colour_;
    StyleFont footerFont_;
    QString footerText_;
    int footerX_ = 0, footerY_ = 0;
    int lastResult_ = 0;
    bool pendingPage_ = false, pageHasContent_ = false;
    int pagesFinished_ = 0, failAtPage_ = 0;

    // Preview.
    std::unique_ptr<QPicture> currentPage_, shownPage_;
    std::vector<std::pair<QRectF, PageObjectDraw>> currentObjects_, shownObjects_;
    PreviewWindow *previewWindow_ = nullptr;  // deleted through ClosePreview
    PreviewCommand previewCommand_ = PreviewCommand::None;
    std::function<void()> quitWait_;
    bool previewCancelled_ = false;
    // A finished page waits in the frame once the next page gets content, so
    // that the last page is known to be the last and shows no Next.
    bool previewWaitPending_ = false;

    // Text export.
    bool textExportEnabled_ = false;
    int indentChars_ = 0;
    std::vector<int> textTabs_;

    // PDF output: written under a temporary name in the target's folder.
    QString outputTarget_, outputTemporary_, presetPdfFile_;
    bool lastJobCompleted_ = false;
};
