/*
 * Buffers GEDCOM lines and writes them either to a SafeSave volume or to a string in memory,
 * checking free disk space before each line. Line cleans and encodes each text, then calls
 * Reserve, which weighs a running estimate of free bytes against the file system's own answer.
 * When the disk lacks room, NextVolume commits the current volume and asks the user for a blank
 * disk for the next one. Flush moves the buffer into the volume, and Close commits it; a volume
 * that was never committed is dropped.
 */
#include "gedcom/export_writer.h"

#include "gedcom/charsets.h"
#include "gedcom/gedcom_import.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"
#include "model/windows1252.h"
#include "persist/safe_save.h"

#include <filesystem>
#include <sys/statvfs.h>

namespace {

constexpr std::size_t kLineMax = 256;
// The file system is asked again at least this often, in case others write too.
constexpr std::uint64_t kRecheckBytes = 1 << 20;

std::uint64_t StatvfsFree(const std::string &directory) {
    struct statvfs st {};
    if (::statvfs(directory.c_str(), &st) != 0) return UINT64_MAX;  // unknown: do not stop
    // f_bavail counts the blocks free to unprivileged users, and multiplying by f_frsize turns
    // that into bytes.
    return std::uint64_t(st.f_bavail) * std::uint64_t(st.f_frsize);
}

}  // namespace

GedcomLineWriter::GedcomLineWriter(const std::string &path, UserPrompts &prompts,
                                   Progress &progress,
                                   std::function<std::uint64_t(const std::string &)> freeSpace)
    : path_(path), prompts_(prompts), progress_(progress), freeSpace_(std::move(freeSpace)) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, which stands for the working directory, so statvfs
    // always gets a path it can query.
    directory_ = dir.empty() ? "." : dir.string();
    if (!freeSpace_) freeSpace_ = StatvfsFree;
}

GedcomLineWriter::~GedcomLineWriter() = default;  // an unfinished volume is abandoned

bool GedcomLineWriter::Create() {
    if (memory_) return true;
    file_ = std::make_unique<SafeSave>();
    if (file_->Begin(path_)) return true;
    file_.reset();
    return false;
}

void GedcomLineWriter::Discard() {
    buffer_.clear();
    file_.reset();
}

std::uint64_t GedcomLineWriter::FreeSpace() {
    // Both counters start at 0, so the first call always rechecks. After that the estimate is
    // refreshed each mebibyte written, or whenever it would reach zero, which also keeps the
    // subtraction below from wrapping.
    if (sinceCheck_ >= knownFree_ || sinceCheck_ >= kRecheckBytes) Recheck();
    return knownFree_ - sinceCheck_;
}

void GedcomLineWriter::Recheck() {
    // What is still in the buffer is not on the disk yet.
    Flush();
    knownFree_ = freeSpace_(directory_);
    sinceCheck_ = 0;
}

bool GedcomLineWriter::Reserve(std::uint64_t n) {
    while (ok_) {
        if (FreeSpace() >= n) return true;
        // Ask the file system itself before giving up on this disk.
        Recheck();
        // If the estimate says 10 bytes but statvfs now reports 5000, a 33-byte line fits and no
        // disk is asked for. Only a short fresh answer changes the volume, and then the loop
        // repeats on the new disk.
        if (knownFree_ >= n) return true;
        if (!NextVolume()) return false;
    }
    return false;
}

bool GedcomLineWriter::NextVolume() {
    // The full volume is complete: it takes its name before the disk changes.
    if (!Close()) {
        ok_ = false;
        return false;
    }
    // volume_ starts at -1, so the first further volume is number 0, which GedcomVolumeName names
    // with ".G00".
    ++volume_;
    const std::string name = GedcomVolumeName(path_, volume_);
    // The prompt repeats until a file can be begun on the inserted disk or the user cancels;
    // cancelling clears ok_, which refuses every later line.
    for (;;) {
        PromptAnswer answer = prompts_.Ask("Insert blank disk for file " + name, "Disk full",
                                           PromptButtons::OkCancel, PromptAnswer::Ok);
        if (answer != PromptAnswer::Ok) {
            ok_ = false;
            return false;
        }
        file_ = std::make_unique<SafeSave>();
        if (file_->Begin(name)) break;
        file_.reset();
    }
    progress_.ShowStatusText("Writing file " + name);
    // The new disk's space is read afresh, since the old estimate described the previous disk.
    Recheck();
    return true;
}

bool GedcomLineWriter::Line(std::string_view text, bool hasXref) {
    if (!ok_) return false;
    if (!wholeLines_) text = FirstChars(text, kLineMax);
    std::string line;
    line.reserve(text.size() + 2);
    for (char c : text) {
        // A line break inside a value would end the line for every reader.
        line += c == '\r' || c == '\n' ? ' ' : c;
        // "1 NOTE a@b" becomes "1 NOTE a@@b". Lines whose pointers must keep a single @ pass
        // hasXref.
        if (c == '@' && !hasXref) line += '@';
    }
    if (utf8_) {
        // A text that is no UTF-8 never makes the file none.
        if (!IsValidUtf8(line)) line = ValidUtf8(line);
    } else {
        std::string bytes;
        bytes.reserve(line.size() + 2);
        // When AppendWindows1252 reports replaced characters, the line as given and its bytes read
        // back as UTF-8 are kept for TakeReplaced.
        if (AppendWindows1252(line, bytes) > 0) replaced_.push_back({line, Windows1252ToUtf8(bytes)});
        line = std::move(bytes);
    }
    line += "\r\n";
    // "1 NOTE a@@b" plus CR LF is 13 bytes, so Reserve is asked for 33.
    if (!Reserve(line.size() + 20)) return false;
    buffer_ += line;
    sinceCheck_ += line.size();
    // The buffer goes out once it reaches 65536 bytes, and a failed write makes this line's result
    // false.
    if (buffer_.size() >= 1 << 16) return Flush();
    return true;
}

bool GedcomLineWriter::Flush() {
    // In memory mode each flush appends to the string and no file is touched, which is why Create
    // succeeds there without making one.
    if (memory_) {
        *memory_ += buffer_;
        buffer_.clear();
        return ok_;
    }
    // Without an open file the buffer is kept, not dropped.
    if (buffer_.empty() || !file_) return ok_;
    if (!file_->Sink().Write(reinterpret_cast<const std::uint8_t *>(buffer_.data()), buffer_.size())) {
        ok_ = false;
        writeFailed_ = true;
    }
    buffer_.clear();
    return ok_;
}

bool GedcomLineWriter::Close() {
    bool flushed = Flush();
    // Commit is tried only after a good flush, so a volume with a failed write is never put in
    // place.
    if (file_ && flushed && !file_->Commit()) {
        flushed = false;
        writeFailed_ = true;
    }
    file_.reset();  // abandons a volume that was not committed
    return flushed;
}

void WriteFamilyMembers(GedcomLineWriter &out, const Family &family, bool programData) {
    auto number = [](long n) { return std::to_string(n); };
    auto point = [&](const char *tag, const CanvasPoint &p) {
        return std::string("1 ") + tag + " " + number(p.x) + " " + number(p.y);
    };
    // Only persons marked for export appear. Their @I<number>@ pointers pass hasXref so the @
    // stays single, and the canvas points go along only with program data.
    if (family.father && family.father->exportMark) {
        out.Line("1 HUSB @I" + number(family.father->code.number) + "@", true);
        if (programData && family.fatherPoint) out.Line(point("_FBLOB", *family.fatherPoint));
    }
    if (family.mother && family.mother->exportMark) {
        out.Line("1 WIFE @I" + number(family.mother->code.number) + "@", true);
        if (programData && family.motherPoint) out.Line(point("_MBLOB", *family.motherPoint));
    }
    for (const Person *child : family.children)
        if (child->exportMark) out.Line("1 CHIL @I" + number(child->code.number) + "@", true);
}
