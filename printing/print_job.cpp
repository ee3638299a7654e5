#include "printing/print_job.h"

#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "model/progress.h"
#include "model/unicode_text.h"
#include "persist/safe_save.h"
#include "persist/tree_options.h"
#include "printing/file_name_dialog.h"
#include "printing/preview_window.h"
#include "printing/printer_selection.h"
#include "printing/text_export.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kInitFailed = QStringLiteral("Print initialisation failed.");
const QString kMarginsInvalid =
    QStringLiteral("Margins are invalid for selected page size or printer.");
const QString kOverwrite =
    QStringLiteral("This file already exists. Do you want to overwrite it?");
const QString kPrintFailed =
    QStringLiteral("Printing failed. The document was not printed completely.");

// The fixed-pitch font a page starts with, 10 points on the device.
QFont StockFont(int resolutionY) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(std::max(1, int(std::lround(resolutionY * 10.0 / 72.0))));
    return font;
}

// A unique file in the folder of the file the target names (through its
// symbolic links), so that the final rename stays on one file system. Empty
// when the target is no regular file: a device or FIFO is never written.
QString MakeTemporaryBeside(const QString &target) {
    std::string resolved;
    int error = 0;
    if (!ResolveWriteTarget(ToLocalPath(target), resolved, error)) return {};
    const std::string pattern =
        ToLocalPath(QFileInfo(FromLocalPath(resolved)).absolutePath()) + "/TVPXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    TakeTargetPermissions(fd, resolved);
    ::close(fd);
    return FromLocalPath(name.data());
}

// Renames the finished temporary file over the file the target names, which
// is looked up again now in case it changed while the pages were made.
bool ReplaceTarget(const QString &temporary, const QString &target) {
    std::string resolved;
    int error = 0;
    return ResolveWriteTarget(ToLocalPath(target), resolved, error) &&
           std::rename(ToLocalPath(temporary).c_str(), resolved.c_str()) == 0;
}

bool SyncFile(const QString &path) {
    const int fd = ::open(ToLocalPath(path).c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A PDF the engine finished completely ends with its trailer.
bool PdfComplete(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8) return false;
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

}  // namespace

PrintJob::PrintJob(const PrintJobHost &host)
    : host_(host), textFile_(std::make_unique<TextExportFile>()) {}

PrintJob::~PrintJob() {
    if (preview_ || previewWindow_) {
        ClosePreview();
    } else if (active_) {
        AbortJob();
    }
    textFile_->Discard();
}

void PrintJob::Tell(const QString &text, const QString &caption) {
    if (host_.prompts)
        host_.prompts->Tell(ToCore(text), ToCore(caption), PromptIcon::Exclamation);
    else
        MessageBox(host_.mainWindow, text, caption, PromptIcon::Exclamation, PromptButtons::Ok,
                   PromptAnswer::Ok);
}

bool PrintJob::CancelRequested() const {
    return previewCancelled_ || (host_.progress && host_.progress->CancelRequested());
}

bool PrintJob::IsTextExport() const { return textFile_->IsOpen(); }

// Asks for an output file with the program's Save As dialog; an existing
// file needs a Yes, No asks again, Cancel gives up.
bool PrintJob::AskOutputFile(QWidget *owner, const QString &caption, const QString &defaultName,
                             const QStringList &types, QString &path) {
    for (;;) {
        path = defaultName;
        if (!FileNameDialog(owner, FileDialogKind::SaveAs, caption, path, types)) return false;
        if (!QFileInfo::exists(path)) return true;
        PromptAnswer answer;
        if (host_.prompts)
            answer = host_.prompts->Ask(ToCore(kOverwrite), ToCore(caption),
                                        PromptButtons::YesNoCancel, PromptAnswer::No);
        else
            answer = MessageBox(owner, kOverwrite, caption, PromptIcon::Question,
                                PromptButtons::YesNoCancel, PromptAnswer::No);
        if (answer == PromptAnswer::Yes) return true;
        if (answer != PromptAnswer::No) return false;
    }
}

bool PrintJob::ChooseTextFile(QWidget *owner) {
    const QString caption = QStringLiteral("Print to text file");
    QString path;
    if (!AskOutputFile(owner, caption, QStringLiteral("print.txt"), TextFileTypes(), path))
        return false;
    return OpenTextFile(path);
}

bool PrintJob::OpenTextFile(const QString &path) {
    if (!textFile_->Open(ToLocalPath(path))) {
        Tell(QStringLiteral("Unable to write the file %1.").arg(path),
             QStringLiteral("Print to text file"));
        return false;
    }
    outputTarget_ = path;
    indentChars_ = 0;
    textTabs_.clear();
    previewCancelled_ = false;
    return true;
}

bool PrintJob::CloseTextFile() {
    textExportEnabled_ = false;
    if (!textFile_->IsOpen()) return false;
    if (CancelRequested()) {
        textFile_->Discard();
        return false;
    }
    if (!textFile_->Commit()) {
        Tell(QStringLiteral("Unable to write the file %1.").arg(outputTarget_),
             QStringLiteral("Print to text file"));
        return false;
    }
    return true;
}

void PrintJob::DiscardTextFile() {
    textExportEnabled_ = false;
    textFile_->Discard();
}

bool PrintJob::StartPrintJob(const std::string &title) { return OpenJob(title, false); }

bool PrintJob::StartPreview(const std::string &title) { return OpenJob(title, true); }

bool PrintJob::OpenJob(const std::string &title, bool preview) {
    if (active_ || preview_ || previewWindow_) return false;  // one job at a time
    previewCancelled_ = false;
    previewWaitPending_ = false;
    lastResult_ = 0;
    pagesFinished_ = 0;
    lastJobCompleted_ = false;
    const std::string documentName(FirstChars("Tarvish " + title, kDocumentNameMax));
    PageSetup defaults;
    const std::array<double, 4> inches =
        MarginsInInches(host_.pageSetup ? *host_.pageSetup : defaults);

    if (host_.printer) printer_ = host_.printer->OpenPrinter();
    if (!printer_) {
        if (!preview) Tell(kInitFailed, QString());
        return false;
    }
    const bool pdf = printer_->outputFormat() == QPrinter::PdfFormat;
    if (preview) {
        painter_ = std::make_unique<QPainter>();
    } else {
        if (pdf) {
            const QString caption = QStringLiteral("Print to PDF file");
            if (!presetPdfFile_.isEmpty()) {
                outputTarget_ = presetPdfFile_;
            } else if (!AskOutputFile(host_.mainWindow, caption, QStringLiteral("print.pdf"),
                                      {QStringLiteral("PDF  PDF file")}, outputTarget_)) {
                printer_.reset();
                return false;
            }
            outputTemporary_ = MakeTemporaryBeside(outputTarget_);
            if (outputTemporary_.isEmpty()) {
                Tell(QStringLiteral("Unable to write the file %1.").arg(outputTarget_), caption);
                printer_.reset();
                return false;
            }
            printer_->setOutputFileName(outputTemporary_);
        }
        printer_->setDocName(FromCore(documentName));
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(printer_.get())) {
            ReleaseDevice();
            Tell(kInitFailed, QString());
            return false;
        }
    }
    if (!MeasurePage()) {
        if (preview) {
            ReleaseDevice();
            return false;
        }
        active_ = true;
        Tell(kInitFailed, QString());
        AbortJob();
        return false;
    }
    active_ = true;
    preview_ = preview;
    marginLeft_ = marginTop_ = marginRight_ = marginBottom_ = 0;
    // Bounded before rounding: a margin typed as 1e300 must still be refused
    // as too large, not overflow.
    auto pixels = [](int resolution, double inches) {
        const double value = resolution * inches;
        if (!(value < 1e7)) return 10'000'000;
        return value > 0 ? int(std::lround(value)) : 0;
    };
    const int left = pixels(resolutionX_, inches[0]);
    const int top = pixels(resolutionY_, inches[1]);
    const int right = pixels(resolutionX_, inches[2]);
    const int bottom = pixels(resolutionY_, inches[3]);
    indent_ = wrapIndent_ = 0;
    tabs_.clear();
    footerText_.clear();
    footerFont_ = StyleFont();
    pendingPage_ = false;
    pageHasContent_ = false;
    if (preview) {
        StartRecording();
        previewWindow_ = new PreviewWindow(*this, host_.mainWindow,
                                           QStringLiteral("Print preview ") +
                                               FromCore(title));
        if (host_.mainWindow) host_.mainWindow->hide();
        previewWindow_->show();
        previewWindow_->activateWindow();
    } else {
        painter_->setFont(font_);
        painter_->setPen(colour_);
    }
    SetMargins(left, top, right, bottom);
    currentY_ = marginTop_;
    // Margins that leave no room, a page of no size: refused before anything
    // divides by the page or loops over pages.
    if (std::int64_t(marginLeft_) + marginRight_ >= pageWidth_ ||
        std::int64_t(marginTop_) + marginBottom_ >= pageHeight_) {
        Tell(kMarginsInvalid, QStringLiteral("Start print"));
        if (preview)
            ClosePreview();
        else
            AbortJob();
        return false;
    }
    return true;
}

// Resolution, physical page and the unprintable strip of the printer, and
// the metrics of the page's first font.
bool PrintJob::MeasurePage() {
    resolutionX_ = printer_->logicalDpiX();
    resolutionY_ = printer_->logicalDpiY();
    if (resolutionX_ <= 0 || resolutionY_ <= 0) return false;
    const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer_->pageRect(QPrinter::DevicePixel).toRect();
    pageWidth_ = paper.width();
    pageHeight_ = paper.height();
    offsetX_ = std::max(0, printable.left() - paper.left());
    offsetY_ = std::max(0, printable.top() - paper.top());
    font_ = StockFont(resolutionY_);
    colour_ = Qt::black;
    RefreshMetrics();
    return true;
}

void PrintJob::SetMargins(int left, int top, int right, int bottom) {
    marginLeft_ = std::max(left, offsetX_);
    marginTop_ = std::max(top, offsetY_);
    marginRight_ = std::max(right, offsetX_);
    marginBottom_ = std::max(bottom, offsetY_);
    ApplyClip();
}

void PrintJob::ApplyClip() {
    if (!painter_ || !painter_->isActive()) return;
    painter_->setClipRect(QRect(QPoint(marginLeft_ - offsetX_, marginTop_ - offsetY_),
                                QPoint(pageWidth_ - marginRight_ - offsetX_ - 1,
                                       pageHeight_ - marginBottom_ - offsetY_ - 1)));
}

QPoint PrintJob::ToPrintable(int x, int y) const { return QPoint(x - offsetX_, y - offsetY_); }

void PrintJob::SetTabs(std::span<const double> stopsInInches) {
    const std::size_t count = std::min<std::size_t>(stopsInInches.size(), kMaxTabs);
    tabs_.clear();
    textTabs_.clear();
    // A text line pads each field by its stop's distance from the field's
    // start, so stops in inches become those distances, 20 characters to the inch.
    int previousColumn = 0;
    for (std::size_t k = 0; k < count; ++k) {
        tabs_.push_back(int(std::lround(stopsInInches[k] * resolutionX_)));
        const int column = text_export::IndentChars(stopsInInches[k]);
        textTabs_.push_back(column - previousColumn + 1);
        previousColumn = column;
    }
}

void PrintJob::SetTextTabs(std::span<const int> stopsInCharacters) {
    const std::size_t count = std::min<std::size_t>(stopsInCharacters.size(), kMaxTabs);
    textTabs_.assign(stopsInCharacters.begin(), stopsInCharacters.begin() + std::ptrdiff_t(count));
}

void PrintJob::SetFooter(const StyleFont &font, const std::string &text) {
    footerText_ = FromCore(text);
    if (footerText_.isEmpty() || !printer_) {
        footerText_.clear();
        return;
    }
    footerFont_ = font;
    if (!footerFont_.isCreated) footerFont_.font = font_;
    const int width = QFontMetrics(footerFont_.font, printer_.get()).horizontalAdvance(footerText_);
    footerX_ = pageWidth_ - marginRight_ - width;
    footerY_ = pageHeight_ - marginBottom_ + int(std::lround(resolutionY_ * 0.1));
}

void PrintJob::DrawFooter() {
    if (footerText_.isEmpty() || !painter_ || !painter_->isActive()) return;
    if (!preview_ && !EnsurePrinterPage()) return;
    // The footer lies below the bottom margin: not clipped by it.
    painter_->save();
    painter_->setClipping(false);
    painter_->setFont(footerFont_.font);
    painter_->setPen(footerFont_.isCreated ? footerFont_.colour : QColor(Qt::black));
    const int ascent = QFontMetrics(footerFont_.font, printer_.get()).ascent();
    painter_->drawText(ToPrintable(footerX_, footerY_ + ascent), LeftToRightLine(footerText_));
    painter_->restore();
}

// Pages of a printer are started when something is drawn on them, so that a
// job ending with a page break leaves no empty last page.
bool PrintJob::EnsurePrinterPage() {
    if (lastResult_ < 0) return false;
    if (!pendingPage_) return true;
    pendingPage_ = false;
    const bool failed = failAtPage_ > 0 && pagesFinished_ + 1 >= failAtPage_;
    if (failed || !printer_->newPage()) {
        lastResult_ = -1;
        return false;
    }
    painter_->setFont(font_);
    painter_->setPen(colour_);
    ApplyClip();
    return true;
}

void PrintJob::AdvanceLines(int count) {
    if (currentY_ + count * lineHeight_ > BottomLimit())
        NewPage(true);
    else
        currentY_ += count * lineHeight_;
}

void PrintJob::NewPage(bool automatic) {
    if (!active_ || lastResult_ < 0) return;
    // An automatic break on a page that holds nothing yet starts no new page:
    // a line taller than the page then gets one page, never an endless run.
    if (automatic && !pageHasContent_) {
        currentY_ = marginTop_;
        return;
    }
    if (preview_) {
        // A break after a blank page: the page before it is shown first.
        if (previewWaitPending_) ServePreviewWait();
        if (!preview_) return;  // closed while waiting
    }
    DrawFooter();
    ++pagesFinished_;
    if (preview_) {
        FinishPreviewPage();
        previewWaitPending_ = true;
    } else {
        if (pendingPage_ && !EnsurePrinterPage()) return;
        pendingPage_ = true;
    }
    currentY_ = marginTop_;
    pageHasContent_ = false;
}

void PrintJob::StartRecording() {
    currentPage_ = std::make_unique<QPicture>();
    painter_->begin(currentPage_.get());
    painter_->setFont(font_);
    painter_->setPen(colour_);
    painter_->setBackgroundMode(Qt::TransparentMode);
    ApplyClip();
}

// The finished page goes on display and a new one is recorded.
void PrintJob::FinishPreviewPage() {
    painter_->end();
    shownPage_ = std::move(currentPage_);
    shownObjects_ = std::move(currentObjects_);
    currentObjects_.clear();
    StartRecording();
    if (previewWindow_) previewWindow_->ShowPage(shownPage_.get(), &shownObjects_);
}

void PrintJob::ServePreviewWait() {
    previewWaitPending_ = false;
    if (preview_ && !previewCancelled_) PreviewWait(false);
}

PreviewCommand PrintJob::PreviewWait(bool final) {
    for (;;) {
        if (!previewWindow_) return PreviewCommand::Close;
        previewWindow_->WaitForCommand(previewCommand_);
        switch (previewCommand_) {
        case PreviewCommand::Page:
            previewWindow_->FitWholePage();
            continue;
        case PreviewCommand::Next:
            previewWindow_->FitWholePage();
            return PreviewCommand::Next;
        case PreviewCommand::Close:
        case PreviewCommand::None:
            if (final) ClosePreview();
            return PreviewCommand::Close;
        }
    }
}

// Close while the report runs stops it (the report then calls
// ClosePreview); with no report running it closes at once.
void PrintJob::OnPreviewCommand(PreviewCommand command) {
    previewCommand_ = command;
    if (command != PreviewCommand::Close) return;
    if (active_)
        previewCancelled_ = true;
    else if (previewWindow_ && !previewWindow_->Waiting())
        ClosePreview();
}

void PrintJob::EndJob(bool lastPageHasContent) {
    if (!active_) return;
    if (preview_ && previewWaitPending_) {
        previewWaitPending_ = false;
        if (!lastPageHasContent) {
            // The page on show is the last one.
            if (previewWindow_) previewWindow_->SetNextEnabled(false);
            if (!previewCancelled_) PreviewWait(true);
            if (!preview_) return;  // closed at the final wait
        } else if (!previewCancelled_) {
            PreviewWait(false);
            if (!preview_) return;
        }
    }
    if (lastResult_ >= 0) {
        if (lastPageHasContent) {
            DrawFooter();
            if (preview_) {
                ++pagesFinished_;
                FinishPreviewPage();
                if (previewWindow_) previewWindow_->SetNextEnabled(false);
                if (!previewCancelled_) PreviewWait(true);
                if (!preview_) return;  // closed at the final wait
            } else if (lastResult_ >= 0) {
                if (!pendingPage_) ++pagesFinished_;
            }
        }
        if (preview_ && previewWindow_) previewWindow_->SetNextEnabled(false);
    }
    footerText_.clear();
    if (preview_) {
        active_ = false;
        return;  // the frame shows the last page until the user closes it
    }
    if (lastResult_ < 0) {
        // The PDF engine refuses a page only when its file stopped taking
        // bytes (a full disk, the file size limit); a failure at a set page
        // stands for a printer's.
        const bool fileFailed = !outputTemporary_.isEmpty() && failAtPage_ == 0;
        AbortJob();
        if (fileFailed)
            Tell(QStringLiteral("Unable to write the file %1.").arg(outputTarget_),
                 QStringLiteral("Print to PDF file"));
        else
            Tell(kPrintFailed, QStringLiteral("Print"));
        return;
    }
    const bool ended = painter_->end();
    bool written = ended;
    if (!outputTemporary_.isEmpty()) {
        written = ended && PdfComplete(outputTemporary_) && SyncFile(outputTemporary_) &&
                  ReplaceTarget(outputTemporary_, outputTarget_);
        if (written) outputTemporary_.clear();
    }
    ReleaseDevice();
    active_ = false;
    lastJobCompleted_ = written;
    if (!written) {
        if (!outputTarget_.isEmpty())
            Tell(QStringLiteral("Unable to write the file %1.").arg(outputTarget_),
                 QStringLiteral("Print to PDF file"));
        else
            Tell(kPrintFailed, QStringLiteral("Print"));
    }
}

void PrintJob::AbortJob() {
    if (textFile_->IsOpen()) textFile_->Discard();
    if (preview_ || previewWindow_) {
        ClosePreview();
        return;
    }
    if (printer_ && painter_ && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
    footerText_.clear();
    ReleaseDevice();
    active_ = false;
}

void PrintJob::ReleaseDevice() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    printer_.reset();
    if (!outputTemporary_.isEmpty()) QFile::remove(outputTemporary_);
    outputTemporary_.clear();
}

void PrintJob::ClosePreview() {
    if (painter_ && painter_->isActive()) painter_->end();
    currentPage_.reset();
    shownObjects_.clear();
    currentObjects_.clear();
    PreviewWindow *window = previewWindow_;
    previewWindow_ = nullptr;
    if (window) {
        window->ShowPage(nullptr, nullptr);
        window->StopWaiting();
    }
    shownPage_.reset();
    ReleaseDevice();
    footerText_.clear();
    preview_ = false;
    active_ = false;
    if (host_.mainWindow) {
        host_.mainWindow->show();
        host_.mainWindow->activateWindow();
    }
    if (window) {
        window->hide();
        window->deleteLater();
    }
}
