// A read-only profile file: [sections] of key=value lines, looked up
// without regard to letter case, first occurrence winning.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // False when the file cannot be read; the file then holds nothing.
    bool Load(const std::string &path);
    void Parse(std::string_view content);
    bool IsLoaded() const { return loaded_; }

    // The value, or the default when the key or the section is missing;
    // at most maxLength characters of either.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t maxLength) const;

private:
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> entries_;
    bool loaded_ = false;
};
