#include "object_list.h"

#include "model/unicode_text.h"
#include "stream.h"

#include <string>

namespace {

// Copies one item's bytes; the reader checks every length against the file.
struct Copier {
    StreamReader &in;
    StreamWriter *out;
    bool *fits;

    uint16_t U16() {
        uint16_t v = in.U16();
        if (out) out->U16(v);
        return v;
    }
    void Text() {
        // Texts read from Windows-1252 always fit it; only UTF-8 ones are looked at.
        const bool check = fits && *fits && in.Encoding() == TextEncoding::Utf8;
        if (out && out->Encoding() != in.Encoding()) {
            const std::string text = in.Text();
            if (!in.Ok()) return;
            if (check && !FitsWindows1252(text)) *fits = false;
            out->Text(text);
            return;
        }
        if (check) {
            const uint64_t at = in.Offset();
            const std::string text = in.Text();
            if (!in.Ok()) return;
            if (!FitsWindows1252(text)) *fits = false;
            if (!out) return;
            // Copied as stored, so a copy never changes a byte.
            in.Seek(at);
        }
        Raw(U16());
    }
    void Raw(uint64_t n) {
        if (!in.CanHold(n, 1)) return;
        if (!out) {
            in.Skip(n);
            return;
        }
        uint8_t chunk[4096];
        while (n > 0 && in.Ok()) {
            size_t part = n < sizeof chunk ? size_t(n) : sizeof chunk;
            in.Bytes(chunk, part);
            out->Bytes(chunk, part);
            n -= part;
        }
    }
};

}  // namespace

bool ReadObjectList(StreamReader &in, StreamWriter *copyTo, int *objectCount, bool *textsFit) {
    if (textsFit) *textsFit = true;
    Copier c{in, copyTo, textsFit};
    int count = 0;
    uint16_t type = c.U16();
    if (type == kTypeObjectList) {
        CollectionHeader h = in.Header();
        if (copyTo) copyTo->Header(h);
        // An item is at least its type word.
        if (!in.CanHold(uint64_t(h.count), 2)) return false;
        for (int i = 0; i < h.count && in.Ok(); ++i) {
            uint16_t itemType = c.U16();
            if (itemType == kTypeNone) continue;
            if (itemType != kTypeAttachedObject) {
                in.Fail();
                break;
            }
            c.Text();           // description
            c.Text();           // name
            c.Raw(1);           // print with notes
            uint32_t length = in.U32();
            if (copyTo) copyTo->U32(length);
            c.Raw(length);      // the object's own data
            ++count;
        }
    } else if (type != kTypeNone) {
        in.Fail();
    }
    if (objectCount) *objectCount = count;
    return in.Ok();
}

void WriteEmptyObjectList(StreamWriter &out) {
    out.U16(kTypeObjectList);
    out.Header(CollectionHeader{0, 5, 1});
}
