// Appending that stops at a caller's maximum, so long texts are cut, never overrun.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class BoundedText {
public:
    explicit BoundedText(std::size_t max) : max_(max) {}

    BoundedText &Append(std::string_view s) {
        if (text_.size() < max_) text_.append(s.substr(0, max_ - text_.size()));
        return *this;
    }
    void DropLast() {
        if (!text_.empty()) text_.pop_back();
    }
    const std::string &Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    std::size_t max_;
    std::string text_;
};

// Stored texts carry a 16-bit length, so nothing longer can be kept.
inline constexpr std::size_t kMaxStoredText = 65535;

inline std::string StoredText(std::string_view s) {
    return std::string(s.substr(0, kMaxStoredText));
}
