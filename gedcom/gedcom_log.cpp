/*
 * Writes the import's error log: lines gather in a pending buffer with CR LF ends and go out at 64
 * KiB or on close, either into a caller's string or through a SafeSave file that is committed only
 * if every write succeeded. BeginRecord names the current record, and the first RecordMessage
 * after it adds a blank line and a header built from that record's xref, tag and value. Written
 * tracks whether anything was logged.
 */
#include "gedcom/gedcom_log.h"

#include "gedcom/gedcom_reader.h"
#include "persist/safe_save.h"

GedcomLog::GedcomLog() = default;
GedcomLog::~GedcomLog() { Close(); }

bool GedcomLog::Create(const std::string &path) {
    Close();
    file_ = std::make_unique<SafeSave>();
    failed_ = !file_->Begin(path);
    // failed_ stays true so that Failed() reports it, and Close then has no file to commit.
    if (failed_) file_.reset();
    return !failed_;
}

void GedcomLog::Close() {
    Flush();
    if (file_ && !failed_ && !file_->Commit()) failed_ = true;
    file_.reset();  // a log not written whole is abandoned
}

void GedcomLog::Flush() {
    if (pending_.empty()) return;
    if (memory_) {
        memory_->append(pending_);
    } else if (file_ && !failed_ &&
               !file_->Sink().Write(reinterpret_cast<const unsigned char *>(pending_.data()),
                                    pending_.size())) {
        failed_ = true;
    }
    pending_.clear();
}

void GedcomLog::Line(std::string_view text) {
    pending_.append(text);
    pending_.append("\r\n");
    // 1 << 16 is 65536 bytes; a single longer line is still flushed whole.
    if (pending_.size() >= 1 << 16) Flush();
}

void GedcomLog::BeginRecord(const GedcomNode *record) {
    record_ = record;
    headerWritten_ = false;
}

void GedcomLog::RecordMessage(std::string_view text) {
    if (!headerWritten_ && record_) {
        headerWritten_ = true;
        written_ = true;
        Line("");
        std::string header = "Record = ";
        if (!record_->xref.empty()) header += "@" + record_->xref + "@ ";
        header += record_->tag;
        header += record_->value;
        Line(header);
    }
    Line(text);
}

void GedcomLog::Note(std::string_view text, bool setsWritten) {
    Line("");
    Line(text);
    if (setsWritten) written_ = true;
}
