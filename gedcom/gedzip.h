// A GEDZIP package (.gdz): a zip holding gedcom.ged and the media files it
// points to. Read into memory only; nothing is extracted to disk, and no
// entry whose path leaves the package is read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

// The path names a GEDZIP package (".gdz", any letter case).
bool IsGedzipPath(const std::string &path);

// Writes a package holding the entries (name in the package, bytes) through
// a safe save: the file at path is replaced whole or left as it was.
bool WriteGedzipPackage(const std::string &path,
                        const std::vector<std::pair<std::string_view, std::string_view>> &entries);

class GedzipPackage {
public:
    enum class OpenResult { Opened, CannotOpen, Damaged, NoGedcom, GedcomTooLarge };
    enum class ReadResult { Read, Missing, Refused, TooLarge, Damaged };

    GedzipPackage() = default;
    ~GedzipPackage();
    GedzipPackage(const GedzipPackage &) = delete;
    GedzipPackage &operator=(const GedzipPackage &) = delete;

    // Opens the package and reads its gedcom.ged; message says what failed.
    OpenResult Open(const std::string &path, std::string &message);
    const std::string &Gedcom() const { return gedcom_; }

    // Reads the entry named name (a path inside the package, UTF-8) when its
    // declared size is within limit; nothing past the limit is read.
    ReadResult Read(std::string_view name, std::uint64_t limit, std::string &bytes);

    // Entries refused at opening: paths leaving the package, links.
    const std::vector<std::string> &Refused() const { return refused_; }
    // The files of the package besides gedcom.ged, with whether one was read.
    const std::map<std::string, bool> &MediaEntries() const { return media_; }

    // The largest gedcom.ged read into memory.
    static constexpr std::uint64_t kMaxGedcomBytes = 512ull * 1024 * 1024;

private:
    ReadResult ReadIndex(std::uint64_t index, std::uint64_t limit, std::string &bytes);

    zip *archive_ = nullptr;
    std::string gedcom_;
    std::map<std::string, std::uint64_t> safe_;  // name -> entry index
    std::map<std::string, bool> media_;
    std::vector<std::string> refused_;
    std::vector<std::string> refusedNames_;  // links: named, never read
};
