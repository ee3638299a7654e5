// The media files of a GEDZIP package: each OBJE of a person or family (a
// pointer to an OBJE record or the OBJE itself) whose FILE lies in the
// package becomes an embedded object of that record. A URL or a path outside
// the package is never fetched or opened; all that is not attached is logged.
#include "gedcom/importer.h"

#include "gedcom/gedzip.h"
#include "model/scratch_objects_file.h"
#include "model/user_prompts.h"
#include "model/unicode_text.h"
#include "objects/attached_object.h"

#include <algorithm>
#include <cctype>

namespace {

// What the objects dialog lets a description hold.
constexpr std::size_t kDescriptionLength = 99;

// Xrefs compare in ASCII capitals.
std::string UpperKey(std::string_view xref) {
    std::string key(xref);
    for (char &c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

std::string XrefOf(std::string_view value) {
    if (value.size() > 2 && value.front() == '@' && value.back() == '@')
        return std::string(value.substr(1, value.size() - 2));
    return {};
}

// "http:", "file:", "data:": a scheme of two or more letters before a colon.
bool IsUrl(std::string_view path) {
    const std::size_t colon = path.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = path[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return std::isalpha(static_cast<unsigned char>(path[0]));
}

bool LeavesPackage(std::string_view path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return true;
    if (path.size() >= 2 && path[1] == ':') return true;  // a drive
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(at, end - at) == "..") return true;
        at = end + 1;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A FILE is a URI reference: its %XX escapes stand for bytes of the name.
std::string Unescaped(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            const int hi = HexDigit(path[i + 1]), lo = HexDigit(path[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += path[i];
    }
    return out;
}

std::string LastPart(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The media type: FORM when it is one ("image/jpeg", as GEDCOM 7 writes
// it), otherwise from FORM or the name's extension ("jpg", as 5.5.1 does).
std::string MediaType(const std::string &form, const std::string &name) {
    if (form.find('/') != std::string::npos) return form;
    std::string ext = form;
    if (ext.empty()) {
        const std::size_t dot = name.find_last_of('.');
        if (dot != std::string::npos) ext = name.substr(dot + 1);
    }
    for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char *, const char *> kTypes[] = {
        {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},     {"png", "image/png"},
        {"gif", "image/gif"},        {"bmp", "image/bmp"},       {"tif", "image/tiff"},
        {"tiff", "image/tiff"},      {"webp", "image/webp"},     {"svg", "image/svg+xml"},
        {"pdf", "application/pdf"},  {"txt", "text/plain"},      {"htm", "text/html"},
        {"html", "text/html"},       {"rtf", "application/rtf"}, {"doc", "application/msword"},
        {"odt", "application/vnd.oasis.opendocument.text"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"mp3", "audio/mpeg"},       {"wav", "audio/x-wav"},     {"ogg", "audio/ogg"},
        {"mp4", "video/mp4"},        {"avi", "video/x-msvideo"}, {"mpg", "video/mpeg"},
    };
    for (const auto &[e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

std::string LimitText(std::uint64_t limit) {
    constexpr std::uint64_t kMb = 1024 * 1024;
    return limit % kMb == 0 ? std::to_string(limit / kMb) + " MB" : std::to_string(limit) + " bytes";
}

}  // namespace

void GedcomImporter::HandleMediaRecord(const GedcomNode &record) {
    auto [at, added] = mediaRecords_.try_emplace(UpperKey(record.xref));
    if (!added) {
        log_.RecordMessage("** Duplicate identifier... Media record ignored");
        UnusedBelow(record, 1);
        return;
    }
    at->second.node = record;
}

void GedcomImporter::LinkMedia(TreeRecord &record, const GedcomNode &header, const GedcomNode &obje) {
    MediaLink link{&record, GedcomNode(), obje};
    link.header.tag = header.tag;
    link.header.xref = header.xref;
    link.header.value = header.value;
    mediaLinks_.push_back(std::move(link));
}

void GedcomImporter::AttachFiles(const GedcomNode &obje, const GedcomNode *titleOwner,
                                 ObjectListData &list) {
    const std::uint64_t limit = request_.mediaLimit ? request_.mediaLimit : kMaxEmbeddedBytes;
    // 5.5.1 gives TITL and FORM beside FILE, 7.0 below it.
    std::string outerTitle, outerForm;
    // Our own export says whether the object is printed with the notes.
    std::uint8_t print = 1;
    for (const GedcomNode &c : obje.children) {
        if (TagIs(c.tag, "_PRINT")) print = c.value == "0" ? 0 : 1;
        if (TagIs(c.tag, "TITL") && outerTitle.empty()) outerTitle = OneLineText(c.value);
        if (TagIs(c.tag, "FORM") && outerForm.empty()) outerForm = c.value;
    }
    if (titleOwner)
        for (const GedcomNode &c : titleOwner->children)
            if (TagIs(c.tag, "TITL") && outerTitle.empty()) outerTitle = OneLineText(c.value);
    bool anyFile = false;
    for (const GedcomNode &file : obje.children) {
        if (TagIs(file.tag, "TITL")) continue;
        if (TagIs(file.tag, "_PRINT") && (file.value == "0" || file.value == "1")) {
            UnusedBelowLine(file);
            continue;
        }
        if (TagIs(file.tag, "FORM")) {
            UnusedBelowLine(file);
            continue;
        }
        if (!TagIs(file.tag, "FILE")) {
            Unused(file);
            continue;
        }
        anyFile = true;
        std::string title = outerTitle, form = outerForm;
        for (const GedcomNode &c : file.children) {
            if (TagIs(c.tag, "TITL")) {
                title = OneLineText(c.value);
                UnusedBelowLine(c);
            } else if (TagIs(c.tag, "FORM")) {
                form = c.value;
                UnusedBelowLine(c);
            } else {
                Unused(c);
            }
        }
        const std::string shown = OneLineText(file.value);
        // Values are UTF-8, as the package names its files.
        const std::string &path = file.value;
        if (IsUrl(path)) {
            log_.RecordMessage("** Media file " + shown + " is a URL: not fetched, not attached");
            continue;
        }
        std::string name = Unescaped(path);
        while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
        if (LeavesPackage(name)) {
            log_.RecordMessage("** Media file " + shown + " lies outside the package: not read, not attached");
            continue;
        }
        AttachedObject object;
        switch (package_->Read(name, limit, object.bytes)) {
        case GedzipPackage::ReadResult::Read: break;
        case GedzipPackage::ReadResult::Missing:
            log_.RecordMessage("** Media file " + shown + " is not in the package: not attached");
            continue;
        case GedzipPackage::ReadResult::Refused:
            log_.RecordMessage("** Media file " + shown + " is a link in the package: refused, not attached");
            continue;
        case GedzipPackage::ReadResult::TooLarge:
            log_.RecordMessage("** Media file " + shown + " is larger than " + LimitText(limit) +
                               ": not attached");
            continue;
        case GedzipPackage::ReadResult::Damaged:
            log_.RecordMessage("** Media file " + shown + " is damaged in the package: not attached");
            continue;
        }
        if (list.objects.size() >= 32767) {
            log_.RecordMessage("** Media file " + shown + ": the record holds no more objects, not attached");
            continue;
        }
        object.kind = std::uint8_t(ObjectKind::Embedded);
        object.fileName = LastPart(name);
        object.mimeType = MediaType(form, object.fileName);
        // The title when the file has one, as a user would describe it;
        // otherwise the file's own name.
        object.description = std::string(FirstChars(title.empty() ? ValidUtf8(object.fileName) : title, kDescriptionLength));
        object.name = NextObjectName();
        object.printWithNotes = print;
        list.objects.push_back(std::move(object));
    }
    if (!anyFile) log_.RecordMessage("** OBJE without FILE: nothing attached");
}

void GedcomImporter::AttachMedia() {
    // A record's OBJE lines follow one another: each record's list is made,
    // written and let go before the next, so only one record's media are held.
    std::size_t at = 0;
    while (at < mediaLinks_.size()) {
        TreeRecord *record = mediaLinks_[at].record;
        ObjectListData list;
        const GedcomNode &header = mediaLinks_[at].header;
        log_.BeginRecord(&header);
        for (; at < mediaLinks_.size() && mediaLinks_[at].record == record; ++at) {
            const GedcomNode &obje = mediaLinks_[at].obje;
            const std::string xref = XrefOf(obje.value);
            if (xref.empty()) {
                AttachFiles(obje, nullptr, list);
                continue;
            }
            auto found = mediaRecords_.find(UpperKey(xref));
            if (found == mediaRecords_.end()) {
                log_.RecordMessage("** OBJE @" + xref + "@ undefined: nothing attached");
                continue;
            }
            found->second.used = true;
            // The pointer's own sub-lines (a CROP, a TITL) are the link's.
            AttachFiles(found->second.node, &obje, list);
            for (const GedcomNode &c : obje.children)
                if (!TagIs(c.tag, "TITL")) Unused(c);
        }
        if (list.objects.empty()) continue;
        if (record->objectsInScratch || record->hasObjects) {
            log_.RecordMessage("** The record has objects of its own: " +
                               std::to_string(list.objects.size()) + " media files not attached");
            continue;
        }
        const std::string bytes = EncodeObjectList(list);
        const std::int32_t offset = request_.scratch ? request_.scratch->Append(bytes.data(), bytes.size()) : -1;
        if (offset < 0) {
            log_.RecordMessage("** " + std::to_string(list.objects.size()) +
                               " media files could not be kept: not attached");
            continue;
        }
        record->objectsInScratch = true;
        record->objectsPosition = offset;
        record->hasObjects = true;
    }
    mediaLinks_.clear();
    log_.BeginRecord(nullptr);
    for (auto &[key, media] : mediaRecords_) {
        if (media.used) continue;
        log_.BeginRecord(&media.node);
        log_.RecordMessage("** Media record pointed to by no person or family: not attached");
        UnusedBelow(media.node, 1);
    }
    log_.BeginRecord(nullptr);
    LogPackage();
}

void GedcomImporter::LogPackage() {
    for (const std::string &name : package_->Refused())
        log_.Note("** Package entry " + ValidUtf8(name) +
                      " refused: a link or a path leaving the package, not read",
                  true);
    for (const auto &[name, read] : package_->MediaEntries())
        if (!read)
            log_.Note("** Package file " + ValidUtf8(name) +
                          " is attached to no person or family",
                      true);
}
