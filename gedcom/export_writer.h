// The export's output: lines with CR LF, the free-space check before each,
// and the change to a further volume when the disk is full. Each volume is
// written to a temporary file and takes its name only when it is complete,
// so an export that fails leaves the file of that name as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Family;
class Progress;
class SafeSave;
class UserPrompts;

class GedcomLineWriter {
public:
    GedcomLineWriter(const std::string &path, UserPrompts &prompts, Progress &progress,
                     std::function<std::uint64_t(const std::string &)> freeSpace);
    ~GedcomLineWriter();
    GedcomLineWriter(const GedcomLineWriter &) = delete;
    GedcomLineWriter &operator=(const GedcomLineWriter &) = delete;

    bool Create();
    // Lines are given in UTF-8 and written so with this set; otherwise in
    // Windows-1252, a character it lacks written as its nearest letter.
    void SetUtf8(bool utf8) { utf8_ = utf8; }
    // GEDCOM 7 knows no line length: lines are written whole.
    void SetWholeLines(bool whole) { wholeLines_ = whole; }
    // The lines go to memory instead of a file (a package's gedcom.ged).
    void SetMemory(std::string *memory) { memory_ = memory; }
    // A line; "@" is doubled unless the line carries a cross-reference.
    // False once the user refused a further disk or writing failed.
    bool Line(std::string_view text, bool hasXref = false);
    // Makes sure n bytes are free before a run of lines.
    bool Reserve(std::uint64_t n);
    // Puts the volume being written in place; false when it could not be
    // written whole, and then the file of its name is left as it was.
    bool Close();
    // Drops the volume being written (a cancelled export).
    void Discard();
    bool Ok() const { return ok_; }
    bool WriteFailed() const { return writeFailed_; }

    // A line written with characters replaced: as given, and as written (in UTF-8).
    struct Replaced {
        std::string given, written;
    };
    // The lines replaced since the last call.
    std::vector<Replaced> TakeReplaced() { return std::move(replaced_); }

private:
    bool Flush();
    bool NextVolume();
    std::uint64_t FreeSpace();
    void Recheck();

    std::string path_;
    UserPrompts &prompts_;
    Progress &progress_;
    std::function<std::uint64_t(const std::string &)> freeSpace_;
    std::string directory_;
    std::unique_ptr<SafeSave> file_;
    std::string buffer_;
    std::uint64_t knownFree_ = 0;   // free bytes at the last check, less what was written since
    std::uint64_t sinceCheck_ = 0;
    int volume_ = -1;
    bool ok_ = true;
    bool writeFailed_ = false;
    bool utf8_ = false;
    bool wholeLines_ = false;
    std::string *memory_ = nullptr;
    std::vector<Replaced> replaced_;
};

// A family's lines to its exported members, with the canvas points of the
// links when program data goes along; the same in every GEDCOM version.
void WriteFamilyMembers(GedcomLineWriter &out, const Family &family, bool programData);
