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
        if (chars_ >= max_) return *this;
        const std::string_view taken = FirstChars(s, max_ - chars_);
        text_.append(taken);
        chars_ += CharCount(taken);
        return *this;
    }
    void DropLast() {
        if (text_.empty()) return;
        DropLastChar(text_);
        --chars_;
    }
    const std::string &Text() const { return text_; }
    std::string Take() {
        chars_ = 0;
        return std::move(text_);
    }

private:
    std::size_t max_;
    std::size_t chars_ = 0;
    std::string text_;
};

// Stored texts carry a 16-bit length in bytes, so nothing longer can be kept.
inline constexpr std::size_t kMaxStoredText = 65535;

inline std::string StoredText(std::string_view s) { return std::string(FitBytes(s, kMaxStoredText)); }
