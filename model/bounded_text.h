// Appending that stops at a caller's maximum number of characters, so long
// texts are cut, never overrun and never inside a character.
#pragma once

#include "model/unicode_text.h"

#include <cstddef>
#include <string>
#include <string_view>

class BoundedText {
public:
    explicit BoundedText(std::size_t max) : max_(max) {}

    BoundedText &Append(std::string_view s) {
        // Bytes bound characters, so a text whose bytes fit needs no counting.
        if (text_.size() + s.size() <= max_) {
            text_.append(s);
            return *this;
        }
        const std::size_t chars = CharCount(text_);
        if (chars < max_) text_.append(FirstChars(s, max_ - chars));
        return *this;
    }
    void DropLast() { DropLastChar(text_); }
    const std::string &Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    std::size_t max_;
    std::string text_;
};

// Stored texts carry a 16-bit length in bytes, so nothing longer can be kept.
inline constexpr std::size_t kMaxStoredText = 65535;

inline std::string StoredText(std::string_view s) { return std::string(FitBytes(s, kMaxStoredText)); }
