// Attached objects as data: a file kept in the tree (embedded) or a path to
// one (linked), with the description, name and print flag of the record
// around it. No Qt here, so the tree tools and the command line can read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ObjectKind : std::uint8_t { Embedded = 1, Linked = 2 };

// Files larger than this are refused before they are read.
inline constexpr std::uint64_t kMaxEmbeddedBytes = 64ull * 1024 * 1024;
inline constexpr const char *kObjectTooLargeText = "The file is too large to attach (limit 64 MB).";

// The object data version this program writes.
inline constexpr std::uint8_t kObjectDataVersion = 1;

struct AttachedObject {
    std::string description;          // UTF-8, as every record text
    std::string name;                 // "Object" + counter
    std::uint8_t printWithNotes = 1;
    // Data of a kind this program does not know is kept as read and written back.
    std::uint8_t kind = std::uint8_t(ObjectKind::Embedded);
    std::string mimeType;             // e.g. "image/png"
    std::string fileName;             // the original file name (file-system bytes), no folder
    std::string bytes;                // embedded: the file's contents
    std::string path;                 // linked: the path as given
    std::string unknownData;          // whole object data of an unknown kind
    std::string laterFields;          // bytes after the fields we know, from a newer version
    std::uint8_t version = kObjectDataVersion;

    bool IsEmbedded() const { return kind == std::uint8_t(ObjectKind::Embedded); }
    bool IsLinked() const { return kind == std::uint8_t(ObjectKind::Linked); }
    bool operator==(const AttachedObject &) const = default;
};

struct ObjectListData {
    std::vector<AttachedObject> objects;
    std::int16_t capacity = 5;
    std::int16_t growth = 1;
    bool operator==(const ObjectListData &) const = default;
};

// Reads a list as the scratch file holds it (type word first, texts UTF-8;
// type 0 gives an empty list). False when the bytes are damaged in any way.
bool DecodeObjectList(const std::string &listBytes, ObjectListData &list);
// The list's bytes, type word first, texts UTF-8.
std::string EncodeObjectList(const ObjectListData &list);

// The object data alone (after the print flag, without its length word).
bool DecodeObjectData(const std::string &data, AttachedObject &object);
std::string EncodeObjectData(const AttachedObject &object);

// A program-wide counter for new object names: "Object1", "Object2", ...
std::string NextObjectName();

enum class EmbedResult { Read, TooLarge, CannotRead };
// Reads the file at path into object.bytes, checking its size before reading
// a byte of it; sets fileName from the path's last part.
EmbedResult ReadFileToEmbed(const std::string &path, AttachedObject &object);
