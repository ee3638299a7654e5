/*
 * Reads and writes GEDZIP packages through libzip. WriteGedzipPackage builds the zip in a memory
 * source, copies its bytes out after zip_close and hands them to SafeWriteFile.
 * GedzipPackage::Open opens the package read-only with consistency checks and sorts its entries
 * into refused names (paths that escape, or Unix links), folders, the first gedcom.ged (case
 * ignored) and other files keyed by name. It then reads gedcom.ged under kMaxGedcomBytes. Read
 * serves the other entries by name and marks in media_ those it read, and ReadIndex does the
 * bounded read that both use.
 */
#include "gedcom/gedzip.h"

#include "persist/safe_save.h"

#include <zip.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A name that stays inside the package: relative, no ".." part, no drive,
// nothing that a Windows program would take for a separator or a drive.
bool StaysInside(std::string_view name) {
    // A leading slash or backslash makes the name absolute.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // A second character ':' names a drive, as in "C:x".
    if (name.size() >= 2 && name[1] == ':') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t at = 0;
    // Running up to at == size also checks a trailing empty part. For "a\..\b" the parts are "a",
    // ".." and "b", and the second one refuses the name.
    while (at <= name.size()) {
        std::size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(at, end - at) == "..") return false;
        at = end + 1;
    }
    return true;
}

// An entry a Unix zip tool stored as a symbolic link.
bool IsLink(zip_t *archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // When the attributes cannot be read, the entry is not taken for a link.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // Unix zip tools keep st_mode in the high 16 bits of the external attributes.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

bool IsGedzipPath(const std::string &path) {
    // Only the last four characters are compared, so "family.GDZ" matches.
    return path.size() >= 4 && EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".gdz");
}

bool WriteGedzipPackage(const std::string &path,
                        const std::vector<std::pair<std::string_view, std::string_view>> &entries) {
    // Built in memory, then written as one file: no half package is ever seen.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer) return false;
    zip_error_init(&error);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return false;
    }
    // Without the extra reference, zip_close would free the buffer source along with the archive.
    // The final zip_source_free drops that reference.
    zip_source_keep(buffer);  // the bytes are read from it after the archive is closed
    bool ok = true;
    for (const auto &[name, bytes] : entries) {
        // With freep 0 the bytes are not owned by libzip, and the caller's data must stay alive
        // until zip_close reads it.
        zip_source_t *data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!data) {
            ok = false;
            break;
        }
        if (zip_file_add(archive, std::string(name).c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused stays with the caller.
            zip_source_free(data);
            ok = false;
            break;
        }
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        // zip_discard leaves the kept buffer behind, so it needs its own free.
        zip_source_free(buffer);
        return false;
    }
    std::string bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // After the close the buffer source holds the finished archive, which is read like any other
    // source.
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        bytes.resize(std::size_t(st.size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const zip_int64_t n = zip_source_read(buffer, bytes.data() + done, bytes.size() - done);
            // A short or failed read leaves done below the size, and ok is then false.
            if (n <= 0) break;
            done += std::size_t(n);
        }
        zip_source_close(buffer);
        ok = done == bytes.size();
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    return ok && SafeWriteFile(path, bytes);
}

GedzipPackage::~GedzipPackage() {
    if (archive_) zip_discard(archive_);
}

GedzipPackage::OpenResult GedzipPackage::Open(const std::string &path, std::string &message) {
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) {
        // Errors in reaching the file read as "cannot open". Any other libzip code, such as a bad
        // archive, is reported as damage with libzip's own text.
        if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN || error == ZIP_ER_READ) {
            message = "File error... Cannot open this file.";
            return OpenResult::CannotOpen;
        }
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        message = std::string("The GEDZIP package is damaged (") + zip_error_strerror(&detail) +
                  "). Nothing was imported.";
        zip_error_fini(&detail);
        return OpenResult::Damaged;
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    std::uint64_t gedcom = 0;
    bool haveGedcom = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw) continue;
        const std::string name(raw);
        // Every refused entry goes into refused_. Only links whose names stay inside also go into
        // refusedNames_, where Read finds them and returns Refused. An escaping name is never put
        // into safe_, so Read returns Missing for it.
        if (!StaysInside(name) || IsLink(archive_, zip_uint64_t(i))) {
            refused_.push_back(name);
            if (StaysInside(name)) refusedNames_.push_back(name);
            continue;
        }
        // StaysInside has ruled out an empty name, so back() is defined here.
        if (name.back() == '/') continue;  // a folder
        // A later gedcom.ged is treated as an ordinary file in safe_.
        if (!haveGedcom && EqualsIgnoringCase(name, "gedcom.ged")) {
            gedcom = zip_uint64_t(i);
            haveGedcom = true;
            continue;
        }
        // The first of two entries of one name is the one read.
        if (safe_.emplace(name, zip_uint64_t(i)).second) media_.emplace(name, false);
    }
    if (!haveGedcom) {
        message = "The GEDZIP package holds no gedcom.ged. Nothing was imported.";
        return OpenResult::NoGedcom;
    }
    // ReadIndex never returns Refused or Missing, so the default case covers Damaged.
    switch (ReadIndex(gedcom, kMaxGedcomBytes, gedcom_)) {
    case ReadResult::Read: return OpenResult::Opened;
    case ReadResult::TooLarge:
        message = "The gedcom.ged of the GEDZIP package is too large to read. Nothing was imported.";
        return OpenResult::GedcomTooLarge;
    default:
        message = "The gedcom.ged of the GEDZIP package is damaged. Nothing was imported.";
        return OpenResult::Damaged;
    }
}

GedzipPackage::ReadResult GedzipPackage::Read(std::string_view name, std::uint64_t limit,
                                              std::string &bytes) {
    if (std::find(refusedNames_.begin(), refusedNames_.end(), name) != refusedNames_.end())
        return ReadResult::Refused;
    auto found = safe_.find(std::string(name));
    if (found == safe_.end()) return ReadResult::Missing;
    const ReadResult result = ReadIndex(found->second, limit, bytes);
    // found->first is the stored key, so media_ is indexed by the very same string.
    if (result == ReadResult::Read) media_[found->first] = true;
    return result;
}

GedzipPackage::ReadResult GedzipPackage::ReadIndex(std::uint64_t index, std::uint64_t limit,
                                                   std::string &bytes) {
    bytes.clear();
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry whose size is unknown is treated as damaged.
    if (zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return ReadResult::Damaged;
    // The declared size is checked before a byte is read; the data is then
    // held to it, so a package that lies about its sizes cannot fill memory.
    if (st.size > limit) return ReadResult::TooLarge;
    // With a limit of 10, a declared size of 10 gets here, while 11 has already returned TooLarge.
    zip_file_t *file = zip_fopen_index(archive_, index, 0);
    if (!file) return ReadResult::Damaged;
    bytes.resize(std::size_t(st.size));
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, bytes.size() - done);
        // A zero before the declared size means the data ended early. A negative count is a read
        // error.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += std::size_t(n);
    }
    // The end must come where declared; reading on to it checks the CRC.
    char extra;
    if (ok && zip_fread(file, &extra, 1) != 0) ok = false;
    // A failing close also counts as damage.
    if (zip_fclose(file) != 0) ok = false;
    if (!ok) {
        bytes.clear();
        // The room is released as well, so that a damaged entry up to the limit does not stay held
        // in bytes.
        bytes.shrink_to_fit();
        return ReadResult::Damaged;
    }
    return ReadResult::Read;
}
