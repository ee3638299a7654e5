/*
 * Reads a profile file into a flat list of section, key and value entries, kept in file order.
 * Load reads the raw bytes and hands them to Parse, and GetString searches the list.
 */
#include "model/ini_file.h"

#include "model/unicode_text.h"
#include "model/windows1252.h"

#include <fstream>
#include <sstream>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The comparison covers ASCII letters only, so any other byte, including UTF-8 sequences, must
// match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

bool IniFile::Load(const std::string &path) {
    // The entries are cleared first, so a failed read leaves none from an earlier file and
    // IsLoaded returns false.
    entries_.clear();
    loaded_ = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    Parse(content.str());
    return true;
}

void IniFile::Parse(std::string_view content) {
    entries_.clear();
    loaded_ = true;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    // The file is UTF-8 when it reads as such; otherwise it is Windows-1252, as it always was.
    std::string converted;
    if (!IsValidUtf8(content)) {
        converted = Windows1252ToUtf8(content);
        content = converted;
    }
    std::string section;
    bool inSection = false;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        // Trim also removes '\r', so CRLF lines read the same as LF lines.
        std::string_view line = Trim(content.substr(0, end));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // A header without ']' is skipped, and the previous section stays current.
            if (close == std::string_view::npos) continue;
            section = std::string(Trim(line.substr(1, close - 1)));
            inSection = true;
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines before the first header belong to no section and are dropped.
        if (!inSection || eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        // For example, the line Name = "Smith  " gives the key Name and the value Smith followed
        // by two blanks.
        std::string_view value = Trim(line.substr(eq + 1));
        // A value in matching quotes keeps its inner blanks.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // Duplicate keys are all kept, and GetString takes the first one.
        if (!key.empty()) entries_.push_back({section, std::string(key), std::string(value)});
    }
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t maxLength) const {
    // The search is linear and ignores case in both names. The default is cut to maxLength in the
    // same way as a found value.
    for (const Entry &e : entries_)
        if (SameNoCase(e.section, section) && SameNoCase(e.key, key))
            return std::string(FirstChars(e.value, maxLength));
    return std::string(FirstChars(defaultValue, maxLength));
}
