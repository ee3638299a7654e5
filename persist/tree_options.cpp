/*
 * Reads and writes the tree options as thirteen fixed-layout blocks followed by a startup file
 * text. ForEachBlock fixes the block order, and each block's Visit passes its fields in turn to
 * Writer, Reader or Counter, so writing, reading and sizing all follow one layout. Texts are kept
 * in fixed Windows-1252 buffers on file and in UTF-8 in memory. The constructor fills the text
 * styles from a table of defaults.
 */
#include "tree_options.h"

#include "model/unicode_text.h"
#include "model/windows1252.h"
#include "stream.h"

#include <algorithm>
#include <cstring>

#include <type_traits>

namespace {

// Picks out FixedText<N> fields so the visitors can treat them as byte buffers rather than as
// numbers.
template <class T> struct IsFixedText : std::false_type {};
template <size_t N> struct IsFixedText<FixedText<N>> : std::true_type {};

struct Writer {
    StreamWriter &out;
    template <class T> void operator()(const T &field) {
        if constexpr (IsFixedText<T>::value) {
            // A character Windows-1252 lacks is stored as "*"; the file keeps its layout.
            char bytes[T::kSize] = {};
            const std::string text = Utf8ToWindows1252(field.Get());
            // At most kSize-1 bytes are copied, so the last byte stays zero; with kSize 32, a
            // 40-byte text keeps 31 bytes and then a zero.
            std::memcpy(bytes, text.data(), std::min(text.size(), T::kSize - 1));
            out.Bytes(bytes, T::kSize);
        }
        else if constexpr (sizeof(T) == 1) out.U8(field);
        else if constexpr (sizeof(T) == 2) out.U16(uint16_t(field));
        else out.U32(uint32_t(field));
    }
};

// Must read the same sizes in the same order as Writer, or every later field and block is misread.
struct Reader {
    StreamReader &in;
    template <class T> void operator()(T &field) {
        if constexpr (IsFixedText<T>::value) {
            char bytes[T::kSize] = {};
            in.Bytes(bytes, T::kSize);
            // A damaged file may lack the terminator.
            field.Set(Windows1252ToUtf8(std::string_view(bytes, strnlen(bytes, T::kSize - 1))));
        } else if constexpr (sizeof(T) == 1) {
            field = in.U8();
        } else if constexpr (sizeof(T) == 2) {
            field = T(in.U16());
        } else {
            field = T(in.U32());
        }
    }
};

// Adds up each field's size on file: kSize for a text, sizeof for any other field.
struct Counter {
    size_t bytes = 0;
    template <class T> void operator()(const T &field) {
        if constexpr (IsFixedText<T>::value) bytes += T::kSize;
        else bytes += sizeof field;
    }
};

// Runs f over the thirteen blocks in file order.
template <class Options, class F> void ForEachBlock(Options &o, F &&f) {
    f(o.preferences), f(o.textSearch), f(o.details), f(o.index), f(o.treeLayout);
    f(o.pageSetup), f(o.chart), f(o.gedcomImport), f(o.gedcomExport), f(o.dateErrors);
    f(o.timelinePrint), f(o.census);
    for (auto &style : o.textStyles) f(style);
}

struct StyleDefault {
    const char *face;
    int16_t size;
    int16_t weight;
    uint8_t italic;
    uint32_t colour;
};

// One entry per text style, in textStyles order; the constructor copies entry i into style i.
const StyleDefault kStyleDefaults[kTextStyleCount] = {
    {"Arial", -18, 700, 0, 0},           {"Arial", -18, 700, 0, 0},
    {"Arial", -12, 700, 0, 0},           {"Times New Roman", -10, 700, 0, 0},
    {"Times New Roman", -10, 400, 0, 0}, {"Arial", -18, 700, 0, 0},
    {"Times New Roman", -9, 400, 0, 0},  {"Times New Roman", -8, 400, 0, 0},
    {"MS Sans Serif", -4, 400, 0, 0},    {"Arial Narrow", -8, 400, 0, 0},
    {"Arial Narrow", -8, 400, 0, 0},     {"Arial", -12, 700, 0, 0},
    {"Small Fonts", -7, 400, 0, 0},      {"Small Fonts", -7, 400, 0, 0x000080},
    {"Small Fonts", -7, 400, 0, 0x808080}, {"Small Fonts", -7, 400, 0, 0x800000},
    {"Arial", -8, 700, 0, 0},            {"Times New Roman", -10, 400, 0, 0},
    {"Times New Roman", -10, 400, 1, 0}, {"Arial", -18, 700, 0, 0},
};

}  // namespace

TreeOptions::TreeOptions() {
    for (int i = 0; i < kTextStyleCount; ++i) {
        const StyleDefault &d = kStyleDefaults[i];
        TextStyle &s = textStyles[i];
        s.lfFaceName.Set(d.face);
        s.pointSize = d.size;
        s.lfWeight = d.weight;
        s.lfItalic = d.italic;
        s.colour = d.colour;
        // The pitch-and-family byte is chosen by the face name alone.
        s.lfPitchAndFamily = std::string_view(d.face) == "Times New Roman" ? 0x12 : 0x22;
    }
}

void TreeOptions::Write(StreamWriter &out) const {
    // ForEachBlock passes each block by non-const reference, so the const Write works on a copy.
    TreeOptions copy = *this;  // the visitors take their blocks by reference
    ForEachBlock(copy, [&](auto &block) { block.Visit(Writer{out}); });
    // The startup file is cut to kStartupFileMax characters both here and in Read.
    out.Text(FirstChars(startupFile, kStartupFileMax));
}

bool TreeOptions::Read(StreamReader &in) {
    ForEachBlock(*this, [&](auto &block) { block.Visit(Reader{in}); });
    startupFile = std::string(FirstChars(in.Text(), kStartupFileMax));
    // Fields are assigned even after a failed read; only this final stream check reports the
    // failure.
    return in.Ok();
}

// Sizes a default TreeOptions: blocks 1 to 12 are single blocks, block 13 is all text styles
// summed, and any other number gives 0.
size_t TreeOptionsBlockSize(int block) {
    TreeOptions o;
    size_t sizes[13] = {};
    int i = 0;
    ForEachBlock(o, [&](auto &b) {
        Counter c;
        b.Visit(c);
        if (i < 12) sizes[i++] = c.bytes;
        else sizes[12] += c.bytes;
    });
    return block >= 1 && block <= 13 ? sizes[block - 1] : 0;
}
