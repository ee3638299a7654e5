// Zip packages written with libzip for the tests of GEDZIP import, with the
// faults a hostile package may hold: names leaving it, links, sizes that lie.
#pragma once

#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool link = false;     // stored as a Unix symbolic link (bytes: its target)
    bool stored = false;   // not compressed, so its data can be spoiled in place
};

// Writes the entries to path; false when libzip refused.
inline bool WriteZip(const std::string &path, const std::vector<ZipEntry> &entries) {
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const ZipEntry &e : entries) {
        zip_source_t *source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (e.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        if (e.stored) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return zip_close(archive) == 0;
}

inline std::string FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets the uncompressed size that the local and central headers of the
// entry name declare; the data stays as it is.
inline bool DeclareSize(const std::string &path, const std::string &name, std::uint32_t size) {
    std::string bytes = FileBytes(path);
    int patched = 0;
    for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
        std::size_t field = std::string::npos;
        if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0) field = at - 30 + 22;
        else if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0) field = at - 46 + 24;
        if (field == std::string::npos) continue;
        for (int i = 0; i < 4; ++i) bytes[field + std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
        ++patched;
    }
    WriteFileBytes(path, bytes);
    return patched == 2;
}

// Changes one byte of a stored entry's data, found by its text.
inline bool Spoil(const std::string &path, const std::string &data) {
    std::string bytes = FileBytes(path);
    const std::size_t at = bytes.find(data);
    if (at == std::string::npos) return false;
    bytes[at] = char(bytes[at] ^ 0x55);
    WriteFileBytes(path, bytes);
    return true;
}
