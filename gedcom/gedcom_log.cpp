#include "gedcom/gedcom_log.h"

#include "gedcom/gedcom_reader.h"

GedcomLog::~GedcomLog() { Close(); }

bool GedcomLog::Create(const std::string &path) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void GedcomLog::Close() {
    Flush();
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void GedcomLog::Flush() {
    if (pending_.empty()) return;
    if (memory_) memory_->append(pending_);
    else if (file_) std::fwrite(pending_.data(), 1, pending_.size(), file_);
    pending_.clear();
}

void GedcomLog::Line(std::string_view text) {
    pending_.append(text);
    pending_.append("\r\n");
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
