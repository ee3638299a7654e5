// The output primitives of the print engine, in each destination.
#include "printing/print_job.h"

#include "guicommon/qt_text.h"
#include "model/unicode_text.h"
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

QString LeftToRightLine(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x0590) continue;
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO:
        case QChar::DirRLI:
            return u'\u200e' + text;
        default:
            break;
        }
    }
    return text;
}

void PrintJob::DrawAt(int x, int y, const QString &text) {
    if (!painter_ || !painter_->isActive()) return;
    if (!preview_ && !EnsurePrinterPage()) return;
    MarkContent();
    painter_->drawText(ToPrintable(x, y + ascent_), LeftToRightLine(text));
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

namespace {

bool HasRightToLeft(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        switch (QChar::direction(NextCodePoint(text, at))) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace

void PrintJob::OutputWord(std::string &word, int &x, int rightLimit) {
    if (word.empty()) return;
    const QString text = FromCore(word);
    word.clear();
    const int width = metrics_->horizontalAdvance(text);
    if (x + width > rightLimit) {
        DrawRun();
        AdvanceLines(1);
        x = marginLeft_ + wrapIndent_;
    }
    if (joinRun_) {
        if (run_.isEmpty()) runX_ = x;
        run_ += text;
    } else {
        DrawAt(x, currentY_, text);
    }
    x += width;
}

void PrintJob::DrawRun() {
    // A trailing blank would stand at the left end of a right-to-left line.
    while (run_.endsWith(u' ')) run_.chop(1);
    if (!run_.isEmpty()) DrawAt(runX_, currentY_, run_);
    run_.clear();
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
    joinRun_ = HasRightToLeft(text);
    std::string word;
    // A word keeps at most kWordMax characters; the bytes that continue a
    // character follow its first byte, so none is cut in two.
    int wordChars = 0;
    bool taking = false;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte & 0xC0) == 0x80) {
            if (taking) word += ch;
        } else if (byte == ' ') {
            word += ' ';
            OutputWord(word, x, rightLimit);
            wordChars = 0;
            taking = false;
        } else if (byte == '\n') {
            OutputWord(word, x, rightLimit);
            DrawRun();
            wordChars = 0;
            taking = false;
            AdvanceLines(1);
            x = marginLeft_ + wrapIndent_;
        } else if (byte < '!') {
            taking = false;  // carriage returns, tabs and other controls print as if absent
        } else if ((taking = wordChars < kWordMax)) {
            word += ch;
            ++wordChars;
        }
    }
    OutputWord(word, x, rightLimit);
    DrawRun();
    joinRun_ = false;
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
                // Characters beyond the Basic Multilingual Plane take two
                // code units: the cut comes before such a pair, not inside it
                // (after it when it is the first character).
                if (part < text.size() && text[part].isLowSurrogate()) part += part > 1 ? -1 : 1;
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
