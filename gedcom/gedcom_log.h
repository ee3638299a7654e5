// GEDERR.TXT: what the import could not use, line by line, each group after
// the header of the record it concerns. CR LF line ends. The file is written
// to a temporary file and takes its name when it is closed complete.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class SafeSave;
struct GedcomNode;

class GedcomLog {
public:
    GedcomLog();
    ~GedcomLog();
    GedcomLog(const GedcomLog &) = delete;
    GedcomLog &operator=(const GedcomLog &) = delete;

    // Starts the file; false when it cannot be created, and the import then
    // goes on without a log.
    bool Create(const std::string &path);
    // Collects the log in memory instead (tests, fuzzing).
    void CollectInto(std::string *text) { memory_ = text; }
    // Puts the complete file in place.
    void Close();
    // A file was asked for and could not be made or written whole.
    bool Failed() const { return failed_; }

    // The top-level record that following messages concern.
    void BeginRecord(const GedcomNode *record);
    // A message about the current record, after its header the first time.
    void RecordMessage(std::string_view text);
    // An empty line, then the text; no record header.
    void Note(std::string_view text, bool setsWritten);

    bool Written() const { return written_; }
    void ClearWritten() { written_ = false; }

private:
    void Line(std::string_view text);
    void Flush();

    std::unique_ptr<SafeSave> file_;
    std::string *memory_ = nullptr;
    std::string pending_;
    const GedcomNode *record_ = nullptr;
    bool headerWritten_ = false;
    bool written_ = false;
    bool failed_ = false;
};
