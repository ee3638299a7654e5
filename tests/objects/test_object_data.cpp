// Attached objects as data: their byte layout, round trips through lists,
// the tree and scratch files, damaged data, and the size limit.
#include "../persist/tree_file_fixture.h"

#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

namespace {

// An embedded PNG whose name, MIME type and file name are 7, 9 and 9 characters long, which the
// byte offsets in the tests below count on.
AttachedObject Embedded(const std::string &description, const std::string &bytes) {
    AttachedObject o;
    o.description = description;
    o.name = "Object7";
    o.kind = uint8_t(ObjectKind::Embedded);
    o.mimeType = "image/png";
    o.fileName = "photo.png";
    o.bytes = bytes;
    return o;
}

// A linked PDF with the print flag cleared, holding a path instead of bytes.
AttachedObject Linked(const std::string &path) {
    AttachedObject o;
    o.description = "Census page";
    o.name = "Object8";
    o.printWithNotes = 0;
    o.kind = uint8_t(ObjectKind::Linked);
    o.mimeType = "application/pdf";
    o.fileName = "census.pdf";
    o.path = path;
    return o;
}

std::string AllBytes() {
    std::string s;
    // 70000 bytes is more than a 16-bit length can count; because 7 is odd, every byte value from
    // 0 to 255 turns up in each run of 256.
    for (int i = 0; i < 70000; ++i) s.push_back(char(i * 7));
    return s;
}

TEST(ObjectData, LayoutOfAnEmbeddedObject) {
    ObjectListData list;
    list.objects.push_back(Embedded("Ab", std::string("\x00\xff", 2)));
    // The total is 58 bytes, passed as a length because the data holds zero bytes; the object data
    // length 30 is 2 for version and kind, 11 and 11 for the two counted texts, and 4 + 2 for the
    // byte count and the bytes.
    const std::string expected(
        "\x32\x00" "\x01\x00\x05\x00\x01\x00"            // list type, count 1, capacity 5, growth 1
        "\x6e\x00"                                        // type 110
        "\x02\x00" "Ab" "\x07\x00" "Object7" "\x01"      // description, name, print flag
        "\x1e\x00\x00\x00"                                // object data length 30
        "\x01\x01"                                        // version 1, embedded
        "\x09\x00" "image/png" "\x09\x00" "photo.png"     // MIME type, file name
        "\x02\x00\x00\x00" "\x00\xff",                    // the bytes
        2 + 6 + 2 + 4 + 9 + 1 + 4 + 2 + 11 + 11 + 4 + 2);
    EXPECT_EQ(EncodeObjectList(list), expected);
}

TEST(ObjectData, ListsRoundTripByteForByte) {
    // later, at version 3 with laterFields, and unknown, of kind 77 with unknownData, check that
    // fields this code does not interpret are kept and written back unchanged.
    AttachedObject later = Embedded("From a later version", "abc");
    later.version = 3;
    later.laterFields = std::string("\x05\x00" "extra", 7);
    AttachedObject unknown;
    unknown.description = "Unknown kind";
    unknown.name = "Object9";
    unknown.kind = 77;
    unknown.unknownData = std::string("\x02\x4d" "whatever it holds", 19);
    unknown.version = 2;

    const std::vector<std::vector<AttachedObject>> cases = {
        {},
        {Embedded("Wedding photo", AllBytes())},
        {Linked("/home/ann/Census 1881 \xc3\xa9.pdf")},
        {Embedded("", ""), Linked(""), later, unknown},
        // Texts in memory are UTF-8 and stay so, whatever the script.
        {Embedded("Σπύρος 毛泽东", "x"), Embedded("Álvarez", "y")},
    };
    // Each case must decode to an equal list, capacity 9 and growth 2 included, and encode again
    // to the same bytes; each description must also be found verbatim in the bytes, so texts are
    // written as their UTF-8 bytes.
    for (const auto &objects : cases) {
        ObjectListData list;
        list.objects = objects;
        list.capacity = 9;
        list.growth = 2;
        const std::string bytes = EncodeObjectList(list);
        ObjectListData read;
        ASSERT_TRUE(DecodeObjectList(bytes, read)) << objects.size();
        EXPECT_EQ(read, list);
        EXPECT_EQ(EncodeObjectList(read), bytes);
        for (const AttachedObject &o : objects)
            EXPECT_NE(bytes.find(o.description), std::string::npos) << o.description;
    }
}

TEST(ObjectData, AbsentListAndNewNames) {
    ObjectListData list;
    // Two zero bytes decode as a list with no objects, while the empty string is refused in the
    // next test.
    ASSERT_TRUE(DecodeObjectList(std::string("\0\0", 2), list));
    EXPECT_TRUE(list.objects.empty());
    // Successive names are "Object" followed by a number one higher on each call, and they stay
    // within 15 characters.
    const std::string a = NextObjectName(), b = NextObjectName();
    ASSERT_EQ(a.rfind("Object", 0), 0u);
    EXPECT_EQ(std::stoul(b.substr(6)), std::stoul(a.substr(6)) + 1);
    EXPECT_LE(b.size(), 15u);
}

TEST(ObjectData, DamagedBytesAreRefused) {
    ObjectListData list;
    list.objects = {Embedded("Photo", "0123456789"), Linked("/tmp/a.pdf")};
    const std::string good = EncodeObjectList(list);
    // Every cut of a good list is damage, never a crash.
    for (size_t n = 0; n < good.size(); ++n) {
        ObjectListData read;
        EXPECT_FALSE(DecodeObjectList(good.substr(0, n), read)) << n;
    }
    // 27 = list type 2 + header 6 + item type 2 + "Photo" with its length word 7 + "Object7" with
    // its length word 9 + print flag 1.
    const size_t dataAt = 2 + 6 + 2 + 7 + 9 + 1;  // the first object's data length word
    // Overwrites in place, so every case keeps the length of good and damages just one field.
    auto patched = [&](size_t at, const std::string &with) {
        std::string s = good;
        s.replace(at, with.size(), with);
        return s;
    };
    // Offset 2 holds the count and offset 8 the first item type; a count of 9 claims more objects
    // than the two present, and dataAt + 4 + 2 + 11 + 11 steps past the data length word, version,
    // kind and the two texts to the embedded byte count.
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"wrong list type", patched(0, std::string("\x33\x00", 2))},
        {"wrong item type", patched(8, std::string("\x65\x00", 2))},
        {"negative count", patched(2, std::string("\xff\xff", 2))},
        {"count beyond the data", patched(2, std::string("\x09\x00", 2))},
        {"data length beyond the list", patched(dataAt, std::string("\xff\xff\x00\x00", 4))},
        {"version 0", patched(dataAt + 4, std::string("\x00", 1))},
        {"MIME length beyond the data", patched(dataAt + 6, std::string("\xff\x00", 2))},
        {"embedded size over the limit", patched(dataAt + 4 + 2 + 11 + 11, std::string("\x01\x00\x00\x05", 4))},
        {"bytes after the list", good + "x"},
    };
    for (const Case &c : cases) {
        ObjectListData read;
        EXPECT_FALSE(DecodeObjectList(c.bytes, read)) << c.what;
    }
}

TEST(ObjectData, FilesOverTheLimitAreRefusedBeforeReading) {
    TempFolder folder;
    const std::string big = folder / "big.bin", small = folder / "notes.txt";
    {
        // The stream closes at the end of the statement, so the file is complete before it is
        // read.
        std::ofstream(small, std::ios::binary) << "Born in Leeds.\n";
    }
    {
        std::ofstream out(big, std::ios::binary);
    }
    fs::resize_file(big, kMaxEmbeddedBytes + 1);  // sparse: costs no disk

    AttachedObject o;
    // One byte over kMaxEmbeddedBytes is refused as too large and leaves o.bytes empty; a missing
    // path and a folder both give CannotRead.
    EXPECT_EQ(ReadFileToEmbed(big, o), EmbedResult::TooLarge);
    EXPECT_TRUE(o.bytes.empty());
    EXPECT_EQ(ReadFileToEmbed(folder / "missing", o), EmbedResult::CannotRead);
    EXPECT_EQ(ReadFileToEmbed(folder.path.string(), o), EmbedResult::CannotRead);
    // A file of exactly kMaxEmbeddedBytes is accepted, so the limit includes its own value.
    fs::resize_file(big, kMaxEmbeddedBytes);
    EXPECT_EQ(ReadFileToEmbed(big, o), EmbedResult::Read);
    EXPECT_EQ(o.bytes.size(), kMaxEmbeddedBytes);
    ASSERT_EQ(ReadFileToEmbed(small, o), EmbedResult::Read);
    EXPECT_EQ(o.bytes, "Born in Leeds.\n");
    // fileName takes the last part of the path.
    EXPECT_EQ(o.fileName, "notes.txt");
    EXPECT_TRUE(o.IsEmbedded());
}

// Members are built in declaration order, so folder, scratch, tree, prompts and progress exist
// before files takes references to them; SetUp creates the scratch file in the folder and hands it
// to the tree before the sample records are filled in.
class RecordObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        tree.SetObjectsStore(&scratch);
        FillSampleTree(tree, context);
    }
    TempFolder folder;
    ScratchObjectsFile scratch;
    FamilyTree tree;
    ScriptedPrompts prompts;
    TestProgress progress;
    TreeFiles files{tree, scratch, prompts, progress};
    ModelContext context = EnglishContext();
};

TEST_F(RecordObjects, MoveThroughScratchAndSurviveSaveAndReopen) {
    Person *john = tree.FindPerson(1);
    Family *family = tree.FindFamily(1);
    ObjectListData list;
    // A tree never saved: empty lists, and what is added goes to the scratch file.
    ASSERT_TRUE(OpenRecordObjects(files, prompts, *john, list));
    EXPECT_TRUE(list.objects.empty());
    list.objects = {Embedded("Wedding photo", AllBytes()), Linked("/srv/scans/census.pdf")};
    // objectsPosition only grows here, because each close writes the list anew after what the
    // scratch file already holds.
    const int32_t before = john->objectsPosition;
    ASSERT_TRUE(CloseRecordObjects(files, *john, list));
    EXPECT_TRUE(john->hasObjects);
    EXPECT_TRUE(john->objectsInScratch);
    EXPECT_GT(john->objectsPosition, before);

    // Opening and closing without changes appends a fresh copy.
    ObjectListData again;
    ASSERT_TRUE(OpenRecordObjects(files, prompts, *john, again));
    EXPECT_EQ(again, list);
    const int32_t first = john->objectsPosition;
    ASSERT_TRUE(CloseRecordObjects(files, *john, again));
    EXPECT_GT(john->objectsPosition, first);

    ObjectListData familyList;
    familyList.objects = {Embedded("Certificate", "%PDF-1.4 ...")};
    ASSERT_TRUE(CloseRecordObjects(files, *family, familyList));

    const std::string path = folder / "objects.tre";
    // The saved file is opened into a second tree with its own scratch file, so the lists must
    // come from the saved file.
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    FamilyTree read;
    ScratchObjectsFile readScratch;
    ASSERT_TRUE(readScratch.Create(folder.path.string()));
    read.SetObjectsStore(&readScratch);
    TreeFiles readFiles(read, readScratch, prompts, progress);
    ASSERT_EQ(readFiles.OpenTreeFile(path, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    EXPECT_TRUE(read.FindPerson(1)->hasObjects);
    EXPECT_TRUE(read.FindFamily(1)->hasObjects);
    // Person 2 was given no list, so its flag stays false after the round trip.
    EXPECT_FALSE(read.FindPerson(2)->hasObjects);
    ObjectListData readList;
    ASSERT_TRUE(OpenRecordObjects(readFiles, prompts, *read.FindPerson(1), readList));
    EXPECT_EQ(readList, list);
    // The bytes are compared as well, not only the decoded lists.
    EXPECT_EQ(EncodeObjectList(readList), EncodeObjectList(list));
    ASSERT_TRUE(OpenRecordObjects(readFiles, prompts, *read.FindFamily(1), readList));
    EXPECT_EQ(readList, familyList);
    // Deleting every object clears hasObjects.
    readList.objects.clear();
    ASSERT_TRUE(CloseRecordObjects(readFiles, *read.FindFamily(1), readList));
    EXPECT_FALSE(read.FindFamily(1)->hasObjects);
    // None of the steps above showed a message.
    EXPECT_TRUE(prompts.told.empty());
}

TEST_F(RecordObjects, DamagedObjectDataLeavesTheRestOfTheTreeUsable) {
    ObjectListData list;
    list.objects = {Embedded("Photo", "PNGDATA")};
    ASSERT_TRUE(CloseRecordObjects(files, *tree.FindPerson(1), list));
    // Both persons get the same one-object list, so John's and Mary's data differ only in where
    // they lie.
    ASSERT_TRUE(CloseRecordObjects(files, *tree.FindPerson(2), list));
    const std::string path = folder / "damaged.tre";
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));

    // Spoil the version byte of John's object data; the framing stays whole.
    std::vector<uint8_t> bytes = ReadBytes(path);
    // After the save, John's objectsPosition is read as an offset into the saved file; adding the
    // list type, header, item type, "Photo" and "Object7" with their length words, the print flag
    // and the data length word reaches the version byte.
    const size_t at = size_t(tree.FindPerson(1)->objectsPosition) + 2 + 6 + 2 + 2 + 5 + 2 + 7 + 1 + 4;
    ASSERT_EQ(bytes[at], kObjectDataVersion);
    bytes[at] = 0;
    WriteBytes(path, bytes);

    FamilyTree read;
    ScratchObjectsFile readScratch;
    ASSERT_TRUE(readScratch.Create(folder.path.string()));
    read.SetObjectsStore(&readScratch);
    TreeFiles readFiles(read, readScratch, prompts, progress);
    ASSERT_EQ(readFiles.OpenTreeFile(path, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    // Opening still installs every record; the spoiled data is found only when John's objects are
    // opened.
    EXPECT_EQ(read.RecordCount(), tree.RecordCount());
    EXPECT_EQ(read.FindPerson(1)->surname, "Smith");

    ObjectListData readList;
    // The failed open tells the user once and leaves readList without objects.
    EXPECT_FALSE(OpenRecordObjects(readFiles, prompts, *read.FindPerson(1), readList));
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0].text, "Disk error. Cannot read objects.");
    EXPECT_EQ(prompts.told[0].caption, "Open objects");
    EXPECT_EQ(prompts.told[0].icon, PromptIcon::Exclamation);
    EXPECT_TRUE(readList.objects.empty());
    // Mary's objects still open, and the tree still saves.
    ASSERT_TRUE(OpenRecordObjects(readFiles, prompts, *read.FindPerson(2), readList));
    EXPECT_EQ(readList, list);
    EXPECT_TRUE(readFiles.SaveTreeTo(folder / "again.tre", nullptr));
}

}  // namespace
