// The output primitives of the print engine, in each destination.
#include "printing/print_job.h"

#include "guicommon/qt_text.h"
#include "printing/text_export.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <cmath>

void PrintJob::RefreshMetrics() {
    metrics_ = std::make_unique<QFontMetrics>(font_, printer_.get());
    textHeight_ = metrics_->height();
    maxCharWidth_ = metrics_->maxWidth();
    ascent_ = metrics_->ascent();
    lineHeight_ = std::max(1, int(std::lround(textHeight_ * 1.4)));
}

void PrintJob::ReportRefreshMetrics() {
    if (printer_) RefreshMetrics();
}

void PrintJob::ReportSelectFont(const StyleFont &font) {
    if (IsTextExport() || !printer_ || !font.isCreated) return;
    font_ = font.font;
    colour_ = font.colour;
    // Words are measured with the new font at once; the line height follows
    // at ReportRefreshMetrics.
    metrics_ = std::make_unique<QFontMetrics>(font_, printer_.get());
    if (painter_ && painter_->isActive()) {
        painter_->setFont(font_);
        painter_->setPen(colour_);
    }
}

StyleFont PrintJob::CreateFont(TreeOptions &options, int styleIndex) const {
    if (!printer_) return {};
    return CreateStyleFont(options, styleIndex, *printer_);
}

int PrintJob::TextWidth(std::string_view text) const {
    if (!metrics_) return 0;
    return metrics_->horizontalAdvance(FromCore(text));
}

void PrintJob::DrawAt(int x, int y, const QString &text) {
    if (!painter_ || !painter_->isActive()) return;
    if (!preview_ && !EnsurePrinterPage()) return;
    MarkContent();
    painter_->drawText(ToPrintable(x, y + ascent_), text);
}

void PrintJob::DrawText(int x, int y, std::string_view text) {
    if (IsTextExport() || !active_) return;
    DrawAt(x, y, FromCore(text));
}

QPainter *PrintJob::Painter() {
    if (IsTextExport() || !active_ || !painter_ || !painter_->isActive()) return nullptr;
    if (!preview_) EnsurePrinterPage();
    MarkContent();
    return painter_.get();
}

void PrintJob::AddPageObject(PageObjectDraw draw, const QRect &rectangle) {
    if (IsTextExport() || !active_ || !draw) return;
    MarkContent();
    if (preview_) {
        currentObjects_.emplace_back(QRectF(rectangle), std::move(draw));
    } else if (EnsurePrinterPage()) {
        painter_->save();
        draw(*painter_, rectangle);
        painter_->restore();
    }
}

void PrintJob::OutputWord(std::string &word, int &x, int rightLimit) {
    if (word.empty()) return;
    const QString text = FromCore(word);
    word.clear();
    const int width = metrics_->horizontalAdvance(text);
    if (x + width > rightLimit) {
        AdvanceLines(1);
        x = marginLeft_ + wrapIndent_;
    }
    DrawAt(x, currentY_, text);
    x += width;
}

void PrintJob::ReportParagraph(std::string_view text) {
    if (IsTextExport()) {
        textFile_->Write(text_export::Paragraph(indentChars_, text));
        return;
    }
    if (!active_ || !metrics_) return;
    if (currentY_ > BottomLimit()) NewPage(true);
    if (text.empty()) {
        AdvanceLines(1);
        return;
    }
    int x = marginLeft_ + indent_;
    const int rightLimit = pageWidth_ - marginRight_;
    std::string word;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            word += ' ';
            OutputWord(word, x, rightLimit);
        } else if (byte == '\n') {
            OutputWord(word, x, rightLimit);
            AdvanceLines(1);
            x = marginLeft_ + wrapIndent_;
        } else if (byte < '!') {
            continue;  // carriage returns, tabs and other controls print as if absent
        } else if (word.size() < std::size_t(kWordMax)) {
            word += ch;
        }
    }
    OutputWord(word, x, rightLimit);
    if (x != marginLeft_ + wrapIndent_) AdvanceLines(1);
}

void PrintJob::ReportTabbedLine(std::string_view text) {
    if (IsTextExport()) {
        textFile_->Write(text_export::TabbedLine(indentChars_, textTabs_, text));
        return;
    }
    if (!active_ || !metrics_) return;
    if (currentY_ > BottomLimit()) NewPage(true);
    if (!text.empty()) {
        // Each field at its stop: a picture page cannot record tabbed output,
        // and printer and preview must agree.
        const int x = marginLeft_ + indent_;
        int fieldX = x;
        for (std::size_t k = 0;; ++k) {
            const std::size_t tab = k < tabs_.size() ? text.find('\t') : std::string_view::npos;
            const std::string_view field = text.substr(0, tab);
            if (tab == std::string_view::npos) {
                DrawColumn(fieldX, FromCore(field));
                break;
            }
            if (!field.empty()) DrawAt(fieldX, currentY_, FromCore(field));
            text.remove_prefix(tab + 1);
            fieldX = x + tabs_[k];
        }
    }
    AdvanceLines(1);
}

// The last field of a tabbed line, wrapped at the right margin under its
// own start; the line it ends on is the current one.
void PrintJob::DrawColumn(int x, QString text) {
    const int room = pageWidth_ - marginRight_ - x;
    // A column with hardly any room left is drawn whole, as the clip allows.
    if (room < 4 * std::max(1, maxCharWidth_)) {
        if (!text.isEmpty()) DrawAt(x, currentY_, text);
        return;
    }
    for (bool first = true;; first = false) {
        if (!first) {
            qsizetype blanks = 0;
            while (blanks < text.size() && text[blanks] == u' ') ++blanks;
            text.remove(0, blanks);
            if (text.isEmpty()) return;
            AdvanceLines(1);
        }
        qsizetype part = text.size();
        if (metrics_->horizontalAdvance(text) > room) {
            // Up to the last blank that lets the line fit; a word wider than
            // the column is cut where it reaches the margin.
            part = 0;
            for (qsizetype blank = text.indexOf(u' ', 1); blank > 0;
                 blank = text.indexOf(u' ', blank + 1)) {
                if (metrics_->horizontalAdvance(text.left(blank)) > room) break;
                part = blank;
            }
            if (part == 0) {
                qsizetype low = 1, high = text.size();  // the first `low` characters fit
                while (low < high) {
                    const qsizetype middle = (low + high + 1) / 2;
                    if (metrics_->horizontalAdvance(text.left(middle)) <= room)
                        low = middle;
                    else
                        high = middle - 1;
                }
                part = low;
            }
        }
        if (part > 0) DrawAt(x, currentY_, text.left(part));
        text.remove(0, part);
        if (text.isEmpty()) return;
    }
}

void PrintJob::ReportTextAt(std::string_view text, int x) {
    if (IsTextExport()) {
        textFile_->Write(text_export::TextAt(text));
        return;
    }
    if (!active_) return;
    DrawAt(x, currentY_, FromCore(text));
}

void PrintJob::ReportBlankLines(int count) {
    if (count <= 0) return;
    if (IsTextExport()) {
        textFile_->Write(text_export::BlankLines(count));
        return;
    }
    if (active_) AdvanceLines(count);
}

void PrintJob::ReportSetIndent(double indentInches, double wrapIndentInches) {
    indentChars_ = text_export::IndentChars(indentInches);
    indent_ = int(std::lround(indentInches * resolutionX_));
    wrapIndent_ = int(std::lround(wrapIndentInches * resolutionX_));
}

void PrintJob::ReportPageBreak() {
    if (IsTextExport()) {
        textFile_->Write(text_export::PageBreak());
        return;
    }
    NewPage(false);
}
