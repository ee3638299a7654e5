// The shared binary encoding: integers, texts, reals, points, framing of object lists.
#include "persist/byte_io.h"
#include "persist/object_list.h"
#include "persist/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The writer buffers its output, so Flush must come before the sink's bytes are complete. Lambdas
// without captures convert to the function pointer taken here.
std::vector<uint8_t> Written(void (*fill)(StreamWriter &)) {
    MemorySink sink;
    StreamWriter out(sink);
    fill(out);
    EXPECT_TRUE(out.Flush());
    return sink.Bytes();
}

TEST(Stream, EncodingsByteForByte) {
    using Bytes = std::vector<uint8_t>;
    // A text is a little-endian 16-bit length followed by its bytes, so "ab" is 2, 0, 'a', 'b'.
    EXPECT_EQ(Written([](StreamWriter &o) { o.Text("ab"); }), (Bytes{2, 0, 'a', 'b'}));
    EXPECT_EQ(Written([](StreamWriter &o) { o.Text(""); }), (Bytes{0, 0}));
    EXPECT_EQ(Written([](StreamWriter &o) { o.I32(-2); }), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    // Code writes one byte and then a 16-bit little-endian word: 0x0102 is stored as 2, 1.
    EXPECT_EQ(Written([](StreamWriter &o) { o.Code(1, 0x0102); }), (Bytes{1, 2, 1}));
    // An absent point is four 0xFF bytes whatever its coordinates. A present one stores two 16-bit
    // values: 300 becomes 0x2C, 1 and −1 becomes 0xFF, 0xFF.
    EXPECT_EQ(Written([](StreamWriter &o) { o.Point(false, 5, 5); }), (Bytes(4, 0xFF)));
    EXPECT_EQ(Written([](StreamWriter &o) { o.Point(true, 300, -1); }), (Bytes{0x2C, 1, 0xFF, 0xFF}));
    EXPECT_EQ(Written([](StreamWriter &o) { o.Rect(false, 1, 2, 3, 4); }), (Bytes(8, 0xFF)));
    EXPECT_EQ(Written([](StreamWriter &o) { o.Header({3, 10, 5}); }), (Bytes{3, 0, 10, 0, 5, 0}));
    // An empty list is the type word 50 followed by the header {0, 5, 1}.
    EXPECT_EQ(Written([](StreamWriter &o) { WriteEmptyObjectList(o); }),
              (Bytes{50, 0, 0, 0, 5, 0, 1, 0}));
}

TEST(Stream, Real48Versions) {
    struct Case {
        double value;
        Real48 bytes;
    } cases[] = {
        {3.02, kVersion302},
        {3.0, kVersion300},
        {0.0, Real48{}},
        {1.0, Real48{{0x81, 0, 0, 0, 0, 0}}},
        {-2.5, Real48{{0x82, 0, 0, 0, 0, 0xA0}}},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(Real48::FromDouble(c.value) == c.bytes) << c.value;
        // A tolerance of 1e-11 allows for 3.02 having no exact binary value.
        EXPECT_NEAR(c.bytes.ToDouble(), c.value, 1e-11);
    }
    EXPECT_LT(kVersion300.ToDouble(), kVersion302.ToDouble());
}

TEST(Stream, ReaderStopsAtTheEndAndStaysFailed) {
    // The text claims 5 bytes with only 2 left, so the read fails.
    MemorySource src({5, 0, 'a', 'b'});  // a text claiming 5 bytes with 2 left
    StreamReader in(src);
    EXPECT_EQ(in.Text(), "");
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.U16(), 0);  // every later read gives zero

    MemorySource src2({1, 2, 3});
    StreamReader in2(src2);
    EXPECT_EQ(in2.U16(), 0x0201);
    EXPECT_TRUE(in2.Ok());
    // Only one byte remains for a 4-byte read. The read gives 0 and sets the failed state.
    EXPECT_EQ(in2.U32(), 0u);
    EXPECT_FALSE(in2.Ok());

    // A huge count is refused before anything is allocated for it.
    MemorySource src3({0xFF, 0x7F, 0, 0, 0, 0});
    StreamReader in3(src3);
    CollectionHeader h = in3.Header();
    EXPECT_FALSE(in3.CanHold(uint64_t(h.count), 2));
}

TEST(Stream, LongWritesCrossTheBufferAndReadBack) {
    MemorySink sink;
    StreamWriter out(sink);
    std::string big(5000, 'x');
    for (int i = 0; i < 100; ++i) {
        out.U32(uint32_t(i));
        // Text lengths go up to 99 × 37 = 3663 bytes, crossing the writer's buffer many times.
        out.Text(big.substr(0, size_t(i) * 37));
    }
    ASSERT_TRUE(out.Flush());
    EXPECT_EQ(out.Offset(), sink.Bytes().size());
    MemorySource src(sink.Bytes());
    StreamReader in(src);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(in.U32(), uint32_t(i));
        EXPECT_EQ(in.Text(), big.substr(0, size_t(i) * 37));
    }
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
}

// Every small value placed across the end of the stream buffer, on both sides:
// the buffered fast paths must hand over to the slow ones without a byte lost.
TEST(Stream, SmallValuesAcrossTheBufferEnd) {
    // The lead runs from 9 bytes before the buffer size to 1 past it, 11 runs in all. Each value
    // therefore starts or ends on every byte near the boundary.
    for (size_t lead = kStreamBufferSize - 9; lead <= kStreamBufferSize + 1; ++lead) {
        MemorySink sink;
        StreamWriter out(sink);
        out.Zeros(lead);
        out.U8(0xA5);
        out.U16(0xBEEF);
        out.U32(0x01234567);
        out.Text("across");
        out.Code(1, 0x0203);
        ASSERT_TRUE(out.Flush());
        // The value bytes come to 1 + 2 + 4 + 8 + 3: the 6-character text takes 8 bytes and Code
        // takes 3.
        EXPECT_EQ(out.Offset(), lead + 1 + 2 + 4 + 8 + 3) << lead;
        ASSERT_EQ(sink.Bytes().size(), out.Offset()) << lead;

        MemorySource src(sink.Bytes());
        StreamReader in(src);
        std::vector<uint8_t> zeros(lead);
        ASSERT_TRUE(in.Bytes(zeros.data(), lead));  // read, not skipped, to fill the buffer as a reader does
        EXPECT_EQ(in.U8(), 0xA5) << lead;
        EXPECT_EQ(in.U16(), 0xBEEF) << lead;
        EXPECT_EQ(in.U32(), 0x01234567u) << lead;
        EXPECT_EQ(in.Text(), "across") << lead;
        // Code(1, 0x0203) reads back as a U8 followed by a U16.
        EXPECT_EQ(in.U8(), 1) << lead;
        EXPECT_EQ(in.U16(), 0x0203) << lead;
        EXPECT_TRUE(in.Ok()) << lead;
        EXPECT_EQ(in.Remaining(), 0u) << lead;
        EXPECT_EQ(in.U16(), 0) << lead;  // past the end: zero and failed
        EXPECT_FALSE(in.Ok()) << lead;
    }
}

TEST(Stream, WriteErrorsReachTheCaller) {
    // The sink fails after the given byte count. Each limit is below 3000, so Flush must report
    // the failure however much was already buffered.
    for (size_t failAfter : {0u, 10u, 1023u, 1024u, 1500u}) {
        MemorySink sink(failAfter);
        StreamWriter out(sink);
        out.Zeros(3000);
        EXPECT_FALSE(out.Flush()) << failAfter;
        EXPECT_FALSE(out.Ok());
    }
}

std::vector<uint8_t> ListWithObjects() {
    MemorySink sink;
    StreamWriter out(sink);
    out.U16(kTypeObjectList);
    out.Header({2, 5, 1});
    for (int i = 0; i < 2; ++i) {
        // Each object is a type word, two texts, a byte, a 32-bit data length and that many data
        // bytes.
        out.U16(kTypeAttachedObject);
        out.Text("A photo");
        out.Text("Object" + std::to_string(i + 1));
        out.U8(1);
        out.U32(3000);
        out.Zeros(3000);
    }
    out.Flush();
    return sink.Bytes();
}

// A list with one object whose description and name are stored as given, and
// whose data holds bytes that look like text but are not.
std::vector<uint8_t> ListWithTexts(const std::string &description, const std::string &name) {
    MemorySink sink;
    StreamWriter out(sink);
    out.U16(kTypeObjectList);
    out.Header({1, 5, 1});
    out.U16(kTypeAttachedObject);
    // The length and bytes are written by hand, in the same layout Text uses, so the stream stores
    // exactly the given bytes.
    out.U16(uint16_t(description.size()));
    out.Bytes(description.data(), description.size());
    out.U16(uint16_t(name.size()));
    out.Bytes(name.data(), name.size());
    out.U8(1);
    out.U32(4);
    out.Bytes("\xC1\xE9\xCE\xA3", 4);
    out.Flush();
    return sink.Bytes();
}

// Between streams that store texts alike a list is copied as it is; between
// Windows-1252 and UTF-8 its descriptions and names are converted, nothing else.
TEST(Stream, ObjectListTextsAreConvertedBetweenEncodings) {
    const auto W = TextEncoding::Windows1252;
    const auto U = TextEncoding::Utf8;
    const struct Case {
        TextEncoding from, to;
        std::string description, name, copiedDescription, copiedName;
        bool fits;
    } cases[] = {
        {W, U, "Caf\xE9 \x80", "Obj\xE9", "Caf\xC3\xA9 \xE2\x82\xAC", "Obj\xC3\xA9", true},
        {U, W, "Caf\xC3\xA9 \xE2\x82\xAC", "Obj", "Caf\xE9 \x80", "Obj", true},
        {W, W, "Caf\xE9", "Obj", "Caf\xE9", "Obj", true},
        {U, U, "\xCE\xA3\xCF\x80", "Obj", "\xCE\xA3\xCF\x80", "Obj", false},
        // Bytes that are not UTF-8 stay as they are when nothing is converted.
        {U, U, "Caf\xE9", "Obj", "Caf\xE9", "Obj", false},
        {U, U, "Plain", "\xE6\xAF\x9B", "Plain", "\xE6\xAF\x9B", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copiedDescription);
        const std::vector<uint8_t> list = ListWithTexts(c.description, c.name);
        MemorySource source(list);
        StreamReader in(source);
        in.SetTextEncoding(c.from);
        MemorySink sink;
        StreamWriter out(sink);
        out.SetTextEncoding(c.to);
        int count = 0;
        // It starts opposite to the expected value, so the test shows ReadObjectList wrote the
        // flag.
        bool fits = !c.fits;
        ASSERT_TRUE(ReadObjectList(in, &out, &count, &fits));
        out.Flush();
        EXPECT_EQ(count, 1);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(in.Remaining(), 0u);
        // The expected copy is built with the same four data bytes, so only the texts may differ
        // between input and copy.
        EXPECT_EQ(sink.Bytes(), ListWithTexts(c.copiedDescription, c.copiedName));
    }
}

TEST(Stream, ObjectListsAreFramedAndCopiedExactly) {
    std::vector<uint8_t> list = ListWithObjects();
    list.push_back(0xAB);  // what follows the list is left alone
    MemorySource src(list);
    StreamReader in(src);
    MemorySink copy;
    StreamWriter out(copy);
    // Starting at −1 shows the count was written.
    int count = -1;
    ASSERT_TRUE(ReadObjectList(in, &out, &count));
    out.Flush();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(in.U8(), 0xAB);
    list.pop_back();
    EXPECT_EQ(copy.Bytes(), list);

    struct Damage {
        const char *what;
        size_t offset;
        uint8_t value;
    } damages[] = {
        {"unknown list type", 0, 51},
        {"unknown item type", 8, 7},
        {"object length beyond the end", 8 + 2 + 9 + 9 + 1 + 3, 0x7F},
        {"count beyond the end", 3, 0x40},
        {"negative count", 3, 0x80},
    };
    for (const Damage &d : damages) {
        std::vector<uint8_t> bad = ListWithObjects();
        bad[d.offset] = d.value;
        MemorySource s(bad);
        StreamReader r(s);
        EXPECT_FALSE(ReadObjectList(r, nullptr, &count)) << d.what;
    }
    // A zero type word is taken as no list at all, with a count of 0.
    MemorySource none({0, 0});
    StreamReader r(none);
    EXPECT_TRUE(ReadObjectList(r, nullptr, &count));
    EXPECT_EQ(count, 0);
}

}  // namespace
