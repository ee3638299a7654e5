// The text-file destination of reports: the lines each output primitive
// writes, and the file, which goes to a temporary file in the target's folder
// and takes the chosen name only when it is closed complete.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

class SafeSave;

namespace text_export {

// A Linux text file: UTF-8, lines ending in LF.
constexpr const char *kLineEnd = "\n";
constexpr int kCharsPerInch = 20;
constexpr int kPageBreakWidth = 75;
// A text page is as wide as its page-break line: the last field of a tabbed
// line wraps within it, under its own start.
constexpr int kLineWidth = kPageBreakWidth;

std::string Paragraph(int indentChars, std::string_view text);
std::string TabbedLine(int indentChars, std::span<const int> tabs, std::string_view text,
                       int lineWidth = kLineWidth);
// How many bytes of text go on a line of room characters: up to the last
// blank that lets it fit, or room characters of a word longer than the line.
// Widths count characters (code points), so a line never ends inside one.
std::size_t FittingPart(std::string_view text, std::size_t room);
std::string TextAt(std::string_view text);
std::string BlankLines(int count);
std::string PageBreak();
// Inches to leading spaces, 20 to the inch.
int IndentChars(double inches);

}  // namespace text_export

class TextExportFile {
public:
    TextExportFile();
    ~TextExportFile();  // an open file is discarded
    TextExportFile(const TextExportFile &) = delete;
    TextExportFile &operator=(const TextExportFile &) = delete;

    // False when no temporary file can be made in the target's folder.
    bool Open(const std::string &target);
    bool IsOpen() const;
    void Write(std::string_view bytes);
    bool WriteFailed() const { return failed_; }
    // Puts the complete file in place; false (and nothing under the target's
    // name) when anything could not be written.
    bool Commit();
    void Discard();
    const std::string &Target() const { return target_; }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;
    void Flush();

    std::unique_ptr<SafeSave> save_;
    std::string buffer_;
    std::string target_;
    bool failed_ = false;
};
