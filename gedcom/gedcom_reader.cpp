#include "gedcom/gedcom_reader.h"

#include "gedcom/gedcom_source.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLevelMax = 32767;

bool StartsWithTrlr(const std::string &tag) {
    if (tag.size() < 4) return false;
    const char *t = "TRLR";
    for (int i = 0; i < 4; ++i)
        if ((tag[std::size_t(i)] & ~0x20) != t[i]) return false;
    return true;
}

}  // namespace

void ParseGedcomLine(std::string_view text, GedcomNode &node) {
    node.tag.clear();
    node.xref.clear();
    node.value.clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ') ++i;
    };
    auto word = [&]() {
        std::size_t start = i;
        while (i < n && text[i] != ' ') ++i;
        return text.substr(start, i - start);
    };
    skipBlanks();
    std::string_view first = word();
    std::string_view tag = first;
    if (!first.empty() && first[0] == '@') {
        std::string_view inner = first.substr(1);
        std::size_t at = inner.find('@');
        if (at != std::string_view::npos) inner = inner.substr(0, at);
        // Whole: identifiers that share a long beginning must not meet.
        node.xref.assign(inner);
        skipBlanks();
        tag = word();
    }
    // Tags are short: only a long one is counted out by characters.
    node.tag.assign(tag.size() > kGedcomTagMax ? FirstChars(tag, kGedcomTagMax) : tag);
    // The value starts after the one blank that ends the tag; it is not trimmed.
    if (i < n) node.value.assign(text.substr(i + 1));
}

void GedcomReader::ReadLevel() {
    levelError_ = false;
    int c = source_.Next();
    // Indented lines are allowed, and blank lines are nothing.
    while (c == '\r' || c == '\n' || c == ' ' || c == '\t') c = source_.Next();
    if (c < 0) {
        level_ = -1;
        return;
    }
    int value = 0;
    bool digits = false, overflow = false;
    while (c >= '0' && c <= '9') {
        digits = true;
        value = value * 10 + (c - '0');
        if (value > kLevelMax) {
            overflow = true;
            value = kLevelMax;
        }
        c = source_.Next();
    }
    // The byte that ended the number (normally the blank) is consumed; an end
    // of file right after the digits leaves an empty line.
    if (!digits || overflow) {
        level_ = -1;
        levelError_ = true;
        return;
    }
    level_ = value;
}

void GedcomReader::ReadLine(GedcomNode *node) {
    // Lines of any length: what a field cannot hold is for the import to say.
    std::string &text = line_;
    text.clear();
    int c;
    for (;;) {
        // Plain characters in bulk, the rest (line ends, refills, decoding) one by one.
        const std::string_view plain = source_.TakePlain();
        // A decoded source (UTF-16) has no plain run, and no pointer to copy from.
        if (node && !plain.empty()) text.append(plain);
        c = source_.Next();
        if (c < 0 || c == '\r' || c == '\n') break;
        if (c < 32) continue;
        if (!node) continue;
        if (c < 0x80) text += char(c);
        else AppendUtf8(text, char32_t(c));
    }
    if (node) {
        // "@@" stands for one "@".
        std::size_t out = text.size();
        if (!leadingAtOnly_ && text.find('@') != std::string::npos) {
            out = 0;
            for (std::size_t in = 0; in < text.size(); ++in) {
                text[out++] = text[in];
                if (text[in] == '@' && in + 1 < text.size() && text[in + 1] == '@') ++in;
            }
        }
        ParseGedcomLine(std::string_view(text.data(), out), *node);
        if (leadingAtOnly_ && node->value.compare(0, 2, "@@") == 0) node->value.erase(0, 1);
        if (StartsWithTrlr(node->tag)) {
            trlr_ = true;  // nothing after it is read
            return;
        }
    }
    if (c < 0) {
        level_ = -1;
        levelError_ = false;
    } else {
        ReadLevel();
    }
    host_.LineRead(source_.Position());
}

GedcomReader::Outcome GedcomReader::ReadRecord(GedcomNode &record) {
    Outcome out;
    // Emptied, not replaced: a record read into the same node again grows
    // its list of lines without copying.
    record.Clear();
    trlr_ = false;
    ReadLine(&record);
    host_.RecordStarted(record);
    stack_.clear();
    stack_.push_back(&record);
    for (;;) {
        if (trlr_) {
            out.trlr = true;
            return out;
        }
        if (level_ < 0) {
            if (levelError_) {
                host_.LevelProblem("** Invalid level within or following this record.");
                out.levelError = true;
                return out;
            }
            if (!host_.ContinueOnNextVolume()) {
                out.trlr = out.trlrMissing = true;
                return out;
            }
            ReadLevel();
            continue;
        }
        if (level_ == 0) return out;
        while (int(stack_.size()) > level_) stack_.pop_back();
        if (level_ == int(stack_.size())) {
            GedcomNode &child = stack_.back()->children.emplace_back();
            ReadLine(&child);
            stack_.push_back(&child);
            continue;
        }
        host_.LevelProblem("** Invalid level number.");
        out.levelError = true;
        while (level_ > 0) ReadLine(nullptr);
        if (levelError_) host_.LevelProblem("** Invalid level within or following this record.");
        return out;
    }
}
