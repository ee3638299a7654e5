// Lines and records of a GEDCOM file: level numbers, the parts of a line,
// and a whole top-level record as a tree of nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GedcomSource;

struct GedcomNode {
    std::string tag;    // at most 15 characters; texts are UTF-8
    std::string xref;   // without its "@" delimiters, whole
    std::string value;  // the rest of the line, whole
    std::vector<GedcomNode> children;

    // Empty again, keeping the room the strings and the line list have taken.
    void Clear() {
        tag.clear();
        xref.clear();
        value.clear();
        children.clear();
    }
};

inline constexpr std::size_t kGedcomTagMax = 15;

// Splits one line's text (after the level number) into xref, tag and value.
void ParseGedcomLine(std::string_view text, GedcomNode &node);

// What the reader needs from the import while it reads.
class GedcomReaderHost {
public:
    virtual ~GedcomReaderHost() = default;
    virtual void LineRead(std::uint64_t position) = 0;
    // The level-0 line of a record has been read; messages that follow concern it.
    virtual void RecordStarted(const GedcomNode &record) = 0;
    virtual void LevelProblem(std::string_view message) = 0;
    // The file ended inside a record: open the next volume into the source,
    // or false when the user gave up.
    virtual bool ContinueOnNextVolume() = 0;
};

class GedcomReader {
public:
    GedcomReader(GedcomSource &source, GedcomReaderHost &host) : source_(source), host_(host) {}

    // Reads the next level number: -1 at the end of the file or when it cannot
    // be read (LevelError then tells which).
    void ReadLevel();
    int Level() const { return level_; }
    // GEDCOM 7: only a value's leading "@@" stands for "@".
    void SetLeadingAtOnly(bool on) { leadingAtOnly_ = on; }
    bool LevelError() const { return levelError_; }

    struct Outcome {
        bool levelError = false;   // the record is not to be handled
        bool trlr = false;         // the end of the data was reached
        bool trlrMissing = false;  // ... because the next volume was refused
    };
    // Reads the record whose level-0 number has just been read.
    Outcome ReadRecord(GedcomNode &record);

private:
    // The rest of the line into node (skipped when null), then the next level.
    void ReadLine(GedcomNode *node);

    GedcomSource &source_;
    GedcomReaderHost &host_;
    int level_ = -1;
    bool levelError_ = false;
    bool trlr_ = false;
    bool leadingAtOnly_ = false;
    std::vector<GedcomNode *> stack_;
    std::string line_;  // one line's text, its room kept from line to line
};
