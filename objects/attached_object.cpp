/*
 * Converts a record's list of attached objects between its byte form and AttachedObject values,
 * and reads a file from disk into an embedded object. DecodeObjectList reads the list header, then
 * reads each item's description, name, print flag and a length-prefixed data block.
 * DecodeObjectData splits that block into kind-specific fields, and the two encoders write the
 * same layout back. Object data of an unknown kind, and any bytes after the known fields, are kept
 * exactly as read so that writing reproduces them. ReadFileToEmbed checks the file's size before
 * reading it and once more afterwards.
 */
#include "objects/attached_object.h"

#include "persist/byte_io.h"
#include "persist/stream.h"

#include <algorithm>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<uint8_t> AsVector(const std::string &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string AsString(const MemorySink &sink) {
    return std::string(sink.Bytes().begin(), sink.Bytes().end());
}

std::string ReadBlock(StreamReader &in, uint64_t n) {
    // The length is checked against what the stream can hold before the string is allocated, so a
    // damaged length word gives an empty result instead of a huge allocation.
    if (!in.CanHold(n, 1)) return {};
    std::string s(size_t(n), '\0');
    in.Bytes(s.data(), s.size());
    // A short read gives an empty string; callers find the failure through in.Ok().
    return in.Ok() ? s : std::string();
}

// A 16-bit text that may be longer than the stream's own texts allow to be empty:
// the writer refuses what does not fit instead of cutting it.
void WriteShortText(StreamWriter &out, const std::string &text) {
    // Every caller passes at most 0xFFFF bytes (cut with substr, or checked with FitsShortText),
    // so this cast keeps the full length.
    out.U16(uint16_t(text.size()));
    out.Bytes(text.data(), text.size());
}

bool FitsShortText(const std::string &text) { return text.size() <= 0xFFFF; }

}  // namespace

bool DecodeObjectData(const std::string &data, AttachedObject &object) {
    MemorySource source(AsVector(data));
    StreamReader in(source);
    object.version = in.U8();
    object.kind = in.U8();
    // Version 0 counts as damaged data.
    if (!in.Ok() || object.version == 0) return false;
    // Every field is cleared first, so an object decoded into twice keeps nothing from the earlier
    // data.
    object.mimeType.clear();
    object.fileName.clear();
    object.bytes.clear();
    object.path.clear();
    object.unknownData.clear();
    object.laterFields.clear();
    if (!object.IsEmbedded() && !object.IsLinked()) {
        // A kind of a later version: carried along untouched.
        object.unknownData = data;
        return true;
    }
    // The fields are read in this order: MIME type, file name, then either the 32-bit content size
    // with the bytes or the 16-bit path, each with its length in front.
    object.mimeType = ReadBlock(in, in.U16());
    object.fileName = ReadBlock(in, in.U16());
    if (object.IsEmbedded()) {
        uint32_t size = in.U32();
        // The size limit is checked before ReadBlock allocates anything.
        if (size > kMaxEmbeddedBytes) return false;
        object.bytes = ReadBlock(in, size);
    } else {
        object.path = ReadBlock(in, in.U16());
    }
    if (!in.Ok()) return false;
    // Fields added by a later version follow; they are kept, not understood.
    object.laterFields = ReadBlock(in, in.Remaining());
    return in.Ok();
}

std::string EncodeObjectData(const AttachedObject &object) {
    if (!object.IsEmbedded() && !object.IsLinked()) return object.unknownData;
    MemorySink sink;
    StreamWriter out(sink);
    // A newer version's extra fields go back only with its own version byte.
    out.U8(object.laterFields.empty() ? kObjectDataVersion : object.version);
    out.U8(object.kind);
    // The MIME type and file name are cut to 65535 bytes, but a longer path is written as empty
    // rather than cut.
    WriteShortText(out, object.mimeType.substr(0, 0xFFFF));
    WriteShortText(out, object.fileName.substr(0, 0xFFFF));
    if (object.IsEmbedded()) {
        out.U32(uint32_t(object.bytes.size()));
        out.Bytes(object.bytes.data(), object.bytes.size());
    } else {
        WriteShortText(out, FitsShortText(object.path) ? object.path : std::string());
    }
    out.Bytes(object.laterFields.data(), object.laterFields.size());
    out.Flush();
    return AsString(sink);
}

bool DecodeObjectList(const std::string &listBytes, ObjectListData &list) {
    // The list is reset first, so type 0 gives no objects with the default capacity 5 and growth
    // 1.
    list = ObjectListData{};
    MemorySource source(AsVector(listBytes));
    StreamReader in(source);
    in.SetTextEncoding(TextEncoding::Utf8);
    uint16_t type = in.U16();
    if (!in.Ok()) return false;
    if (type == kTypeNone) return true;
    if (type != kTypeObjectList) return false;
    CollectionHeader h = in.Header();
    // Each item is at least its type word.
    if (h.count < 0 || !in.CanHold(uint64_t(h.count), 2)) return false;
    list.capacity = h.capacity;
    list.growth = h.growth;
    for (int i = 0; i < h.count && in.Ok(); ++i) {
        uint16_t itemType = in.U16();
        // An empty slot is skipped and adds no object.
        if (itemType == kTypeNone) continue;
        if (itemType != kTypeAttachedObject) return false;
        AttachedObject object;
        object.description = in.Text();
        object.name = in.Text();
        object.printWithNotes = in.U8() ? 1 : 0;
        uint32_t length = in.U32();
        // The data block may be at most the embedded limit plus a fixed margin, and this is
        // checked before the block is read.
        if (!in.Ok() || length > kMaxEmbeddedBytes + 0x40000) return false;
        std::string data = ReadBlock(in, length);
        if (!in.Ok() || !DecodeObjectData(data, object)) return false;
        list.objects.push_back(std::move(object));
    }
    // Bytes left over after the last item mark the list as damaged.
    return in.Ok() && in.Remaining() == 0;
}

std::string EncodeObjectList(const ObjectListData &list) {
    MemorySink sink;
    StreamWriter out(sink);
    out.SetTextEncoding(TextEncoding::Utf8);
    out.U16(kTypeObjectList);
    auto count = int16_t(list.objects.size());
    // Capacity is never written below the count, and growth is at least 1: seven objects with
    // capacity 5 and growth 0 are written as {7, 7, 1}.
    CollectionHeader h{count, std::max<int16_t>(list.capacity, count),
                       list.growth > 0 ? list.growth : int16_t(1)};
    out.Header(h);
    for (const AttachedObject &object : list.objects) {
        out.U16(kTypeAttachedObject);
        out.Text(object.description);
        out.Text(object.name);
        out.U8(object.printWithNotes ? 1 : 0);
        std::string data = EncodeObjectData(object);
        out.U32(uint32_t(data.size()));
        out.Bytes(data.data(), data.size());
    }
    out.Flush();
    return AsString(sink);
}

// The counter is shared by the whole run and starts at Object1.
std::string NextObjectName() {
    static unsigned counter = 0;
    // Within 15 characters for any counter a run can reach.
    return "Object" + std::to_string(++counter);
}

EmbedResult ReadFileToEmbed(const std::string &path, AttachedObject &object) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return EmbedResult::CannotRead;
    struct stat st {};
    EmbedResult result = EmbedResult::Read;
    std::string bytes;
    // Anything other than a regular file, such as a directory or a device, is refused as
    // unreadable.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = EmbedResult::CannotRead;
    } else if (uint64_t(st.st_size) > kMaxEmbeddedBytes) {
        result = EmbedResult::TooLarge;
    } else {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            // An interrupted read is retried. End of file or another error stops the loop, and
            // only the bytes already read are kept.
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        // A file that grew meanwhile is still held to the limit.
        char extra;
        // Only a file that was exactly at the limit is probed for one more byte; a smaller file
        // that grew is read just up to its size when fstat ran.
        if (done == bytes.size() && bytes.size() == kMaxEmbeddedBytes && ::read(fd, &extra, 1) > 0)
            result = EmbedResult::TooLarge;
        bytes.resize(done);
    }
    ::close(fd);
    // On failure the object is left untouched.
    if (result != EmbedResult::Read) return result;
    object.kind = uint8_t(ObjectKind::Embedded);
    object.bytes = std::move(bytes);
    object.path.clear();
    // The file name is the part after the last '/': "/tmp/a.png" gives "a.png", and a path without
    // '/' is used whole.
    size_t slash = path.find_last_of('/');
    object.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return EmbedResult::Read;
}
