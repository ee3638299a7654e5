#include "printing/text_export.h"

#include "model/unicode_text.h"
#include "persist/safe_save.h"

#include <cmath>

namespace text_export {

std::string Paragraph(int indentChars, std::string_view text) {
    // A line break inside the text (a note's CR LF) starts the next line at
    // the same indent, as the printed page does, and with the file's own line end.
    const std::string indent(std::size_t(std::max(0, indentChars)), ' ');
    std::string lines;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) lines += indent;
        lines += line;
        lines += kLineEnd;
        if (end == std::string_view::npos) return lines;
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
}

std::size_t FittingPart(std::string_view text, std::size_t room) {
    // Byte lengths of the first room and room + 1 characters: the blank
    // that ends the line may be the character just past the room.
    const std::size_t fits = BytesOfChars(text, room);
    if (fits == text.size()) return fits;
    const std::size_t blank = text.substr(0, BytesOfChars(text, room + 1)).rfind(' ');
    if (blank != std::string_view::npos && blank > 0) return blank;
    return fits > 0 ? fits : BytesOfChars(text, 1);
}

std::string TabbedLine(int indentChars, std::span<const int> tabs, std::string_view text,
                       int lineWidth) {
    // Columns count characters: a field of Greek or Chinese letters pads as
    // many blanks as a Latin one of the same length.
    std::string line(std::size_t(std::max(0, indentChars)), ' ');
    std::size_t column = line.size();
    for (int stop : tabs) {
        const std::size_t tab = text.find('\t');
        if (tab == std::string_view::npos) break;
        const std::string_view field = text.substr(0, tab);
        const std::size_t chars = CharCount(field);
        line += field;
        const int pad = std::max(1, stop - int(chars) - 1);
        line.append(std::size_t(pad), ' ');
        column += chars + std::size_t(pad);
        text.remove_prefix(tab + 1);
    }
    // The last field wraps under its own start, so that the fields before
    // it stay free; a column with hardly any room left is not wrapped.
    constexpr std::size_t kLeastRoom = 10;
    const std::size_t room =
        std::size_t(std::max(0, lineWidth)) > column ? std::size_t(lineWidth) - column : 0;
    if (room < kLeastRoom) {
        line += text;
        line += kLineEnd;
        return line;
    }
    for (bool first = true;; first = false) {
        if (!first) {
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            if (text.empty()) break;
            line.append(column, ' ');
        }
        const std::size_t part = FittingPart(text, room);
        line += text.substr(0, part);
        line += kLineEnd;
        text.remove_prefix(part);
        if (text.empty()) break;
    }
    return line;
}

std::string TextAt(std::string_view text) {
    std::string line(text);
    line += kLineEnd;
    return line;
}

std::string BlankLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += kLineEnd;
    return lines;
}

std::string PageBreak() {
    std::string lines = kLineEnd;
    lines.append(std::size_t(kPageBreakWidth), '=');
    lines += kLineEnd;
    lines += kLineEnd;
    return lines;
}

int IndentChars(double inches) {
    // Bounded so that a wild value cannot ask for gigabytes of spaces.
    const double chars = std::round(inches * kCharsPerInch);
    if (!(chars > 0)) return 0;
    return chars > 1000 ? 1000 : int(chars);
}

}  // namespace text_export

TextExportFile::TextExportFile() = default;
TextExportFile::~TextExportFile() { Discard(); }

bool TextExportFile::Open(const std::string &target) {
    Discard();
    auto save = std::make_unique<SafeSave>();
    if (!save->Begin(target)) return false;
    save_ = std::move(save);
    target_ = target;
    failed_ = false;
    return true;
}

bool TextExportFile::IsOpen() const { return save_ != nullptr; }

void TextExportFile::Write(std::string_view bytes) {
    if (!save_ || failed_) return;
    buffer_ += bytes;
    if (buffer_.size() >= kFlushSize) Flush();
}

void TextExportFile::Flush() {
    // The file is UTF-8 throughout: a malformed sequence that reached a
    // report is written as U+FFFD rather than as a raw byte. Checked here,
    // a buffer at a time, rather than on each short line just built.
    if (!IsValidUtf8(buffer_)) buffer_ = ValidUtf8(buffer_);
    if (save_ && !failed_ && !buffer_.empty() &&
        !save_->Sink().Write(reinterpret_cast<const uint8_t *>(buffer_.data()), buffer_.size()))
        failed_ = true;
    buffer_.clear();
}

bool TextExportFile::Commit() {
    if (!save_) return false;
    Flush();
    const bool ok = !failed_ && save_->Commit();
    save_.reset();  // abandons the temporary file when the commit did not happen
    return ok;
}

void TextExportFile::Discard() {
    buffer_.clear();
    if (save_) save_->Abort();
    save_.reset();
}
