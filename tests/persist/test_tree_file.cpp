// The tree file: byte layouts, round trips, links after reading, and the
// Open and Save flows with their failures.
#include "tree_file_fixture.h"

#include "model/unicode_text.h"
#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/byte_io.h"
#include "persist/object_list.h"
#include "persist/safe_save.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The tree's bytes; a tree read from readFrom takes its object lists from there.
Bytes TreeBytes(FamilyTree &tree, const Bytes *readFrom = nullptr) {
    // When readFrom is given, a reader over those bytes is passed as the source of object lists,
    // so records that point into that file can have their lists copied from it. Without it the
    // source is null, and the empty memory source is never used.
    MemorySink sink;
    StreamWriter out(sink);
    MemorySource source(readFrom ? *readFrom : Bytes());
    StreamReader in(source);
    EXPECT_TRUE(WriteTreeStream(out, tree, ObjectSources{readFrom ? &in : nullptr, nullptr}, nullptr, nullptr));
    return sink.Bytes();
}

// Returns ReadTree's status code. No progress or scratch store is involved, so this reads the
// bytes alone.
int ReadBytesInto(const Bytes &bytes, FamilyTree &tree) {
    MemorySource src(bytes);
    StreamReader in(src);
    return ReadTree(in, tree, nullptr, nullptr);
}

// Builds the file header in order: magic, six version bytes at offset 18, last person code (kind
// 0), last family code (kind 1), startup family, collection type word, then the collection header
// of count, capacity and growth. The defaults match what the writer emits for a small tree; the
// EmptyTree test checks this byte for byte.
Bytes Header(uint16_t lastPerson, uint16_t lastFamily, uint16_t startup, int16_t count,
             int16_t capacity = 10, int16_t growth = 5, Real48 version = kVersion302) {
    MemorySink sink;
    StreamWriter out(sink);
    out.Text(kTreeMagic);
    out.Real(version);
    out.Code(0, lastPerson);
    out.Code(1, lastFamily);
    out.U16(startup);
    out.U16(kTypeRecordCollection);
    out.Header({count, capacity, growth});
    out.Flush();
    return sink.Bytes();
}

// Small hand-written records for files that this program would not write.
void PersonRecord(StreamWriter &out, uint16_t number, uint8_t sex, const std::string &surname) {
    // Every optional field is left empty, so only the number, sex and surname vary. The field
    // order must match the reader's exactly: one field out of place shifts every record after it.
    out.U16(kTypePerson);
    out.Code(0, number);
    out.Text(surname);
    out.Text("");
    for (int i = 0; i < 4; ++i) {
        out.U16(0);
        out.Text("");
    }
    out.Text("");
    out.Text("");
    out.U8(sex);
    out.Text("");
    out.Point(false, 0, 0);
    out.U16(0);
    WriteEmptyObjectList(out);
}

// A present parent is written as a person code (kind 0). An absent one is written as kind 1 with
// number 0, which the layout test below sees as the bytes 01 00 00. parentPoints decides whether
// both parent points are present.
void FamilyRecord(StreamWriter &out, uint16_t number, uint16_t father, uint16_t mother,
                  std::vector<uint16_t> children, bool parentPoints = false) {
    out.U16(kTypeFamily);
    out.Code(1, number);
    for (int i = 0; i < 2; ++i) {
        out.U16(0);
        out.Text("");
    }
    out.Text("");
    out.Code(father ? 0 : 1, father);
    out.Code(mother ? 0 : 1, mother);
    out.Point(parentPoints, 10, 10);
    out.Point(parentPoints, 20, 10);
    out.Text("");
    out.Text("");
    out.Rect(false, 0, 0, 0, 0);
    out.U16(uint16_t(children.size()));
    for (uint16_t c : children) out.Code(0, c);
    WriteEmptyObjectList(out);
}

// Header, then the records written by fill, then a single 0 byte. The same closing byte follows
// the header of the writer's empty tree, as EmptyTree shows.
template <class Fill> Bytes File(const Bytes &header, Fill fill) {
    MemorySink sink;
    StreamWriter out(sink);
    out.Bytes(header.data(), header.size());
    fill(out);
    out.U8(0);
    out.Flush();
    return sink.Bytes();
}

// An empty tree is exactly the header with all counters 0 and the closing 0 byte.
TEST(TreeFileLayout, EmptyTree) {
    FamilyTree tree;
    Bytes expected = Header(0, 0, 0, 0);
    expected.push_back(0);
    EXPECT_EQ(TreeBytes(tree), expected);
    // Bytes 18 to 23 hold the version written for a new tree, compared here with a fixed six-byte
    // pattern.
    EXPECT_EQ(Bytes(expected.begin() + 18, expected.begin() + 24),
              (Bytes{0x82, 0x7B, 0x14, 0xAE, 0x47, 0x41}));
}

TEST(TreeFileLayout, FamilyWithoutParentsAndPersonWithoutObjects) {
    FamilyTree tree;
    Person *p = tree.AddPerson();
    p->SetNames("Ng", "");
    tree.AddFamily();
    Bytes bytes = TreeBytes(tree);

    // The person comes before the family in the collection. Both are number 1, so both last codes
    // are 1 and the count is 2.
    Bytes expected = File(Header(1, 1, 0, 2), [](StreamWriter &out) {
        PersonRecord(out, 1, 1, "Ng");
        FamilyRecord(out, 1, 0, 0, {});
    });
    EXPECT_EQ(bytes, expected);

    // The family: code 01 01 00, two absent events and notes, then 01 00 00 twice,
    // two absent points and an absent rectangle of 0xFF bytes.
    size_t family = expected.size() - 1 - 8 - (2 + 3 + 4 + 4 + 2 + 3 + 3 + 4 + 4 + 2 + 2 + 8 + 2);
    // Two bytes of type word 102, little-endian, then the family code kind 1, number 1.
    EXPECT_EQ(Bytes(expected.begin() + long(family), expected.begin() + long(family) + 5),
              (Bytes{102, 0, 1, 1, 0}));
    // The parent codes follow the type word (2), the code (3), the two event pairs (4 each) and
    // the empty notes text (2).
    size_t parents = family + 2 + 3 + 4 + 4 + 2;
    EXPECT_EQ(Bytes(expected.begin() + long(parents), expected.begin() + long(parents) + 6),
              (Bytes{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Bytes(expected.begin() + long(parents) + 6, expected.begin() + long(parents) + 14),
              Bytes(8, 0xFF));
    // The person's empty object list sits right before the family.
    EXPECT_EQ(Bytes(expected.begin() + long(family) - 8, expected.begin() + long(family)),
              (Bytes{50, 0, 0, 0, 5, 0, 1, 0}));
}

TEST(TreeFile, ReadBackGivesTheSameRecordsAndBytes) {
    ModelContext context = EnglishContext();
    FamilyTree tree;
    FillSampleTree(tree, context);
    Bytes first = TreeBytes(tree);

    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(first, read), kTreeRead);
    EXPECT_EQ(read.CheckInvariants(), "");
    EXPECT_EQ(read.RecordCount(), tree.RecordCount());
    // The startup family and both last codes come straight from the header, not from counting
    // records.
    EXPECT_EQ(read.startupFamily, 1);
    EXPECT_EQ(read.lastPersonCode.number, 4);
    EXPECT_EQ(read.lastFamilyCode.number, 2);

    Person *john = read.FindPerson(1);
    ASSERT_NE(john, nullptr);
    EXPECT_EQ(john->surname, "Smith");
    EXPECT_EQ(john->notes, "Weaver.\r\nMoved twice.");
    ASSERT_TRUE(john->birth.date);
    EXPECT_EQ(john->birth.date->DayNumber, MakeDate(context, "5 Jan 1850")->DayNumber);
    EXPECT_EQ(john->birth.date->Qualifier, 0);
    EXPECT_EQ(john->birth.place, "Leeds");
    ASSERT_TRUE(john->death.date && john->death.date->IsPhrase());
    EXPECT_STREQ(john->death.date->Phrase, "after the war");
    EXPECT_TRUE(john->death.date->DayUnknown && john->death.date->YearUnknown);
    ASSERT_EQ(john->aliases.size(), 1u);
    EXPECT_EQ(john->aliases[0]->surname, "Smyth");
    EXPECT_FALSE(john->aliases[0]->dateOfChange);
    Family *f1 = read.FindFamily(1);
    EXPECT_EQ(f1->father, john);
    EXPECT_EQ(f1->mother, read.FindPerson(2));
    ASSERT_EQ(f1->children.size(), 1u);
    EXPECT_EQ(f1->children[0], read.FindPerson(3));
    EXPECT_EQ(read.FindPerson(3)->parentFamily, f1);
    EXPECT_EQ(read.FindPerson(3)->childPoint, (CanvasPoint{120, 340}));
    EXPECT_EQ(f1->boxRect, (BoxRect{90, 280, 260, 360}));
    EXPECT_EQ(f1->boxNamesText, "Smith - Brown");
    EXPECT_EQ(read.FindPerson(2)->userField1, "Methodist");
    EXPECT_FALSE(read.FindFamily(2)->boxRect);

    // Written again with the first file as the source of object lists. The whole file must come
    // out byte for byte the same; on failure the message shows the first differing offset.
    Bytes again = TreeBytes(read, &first);
    auto mismatch = std::mismatch(again.begin(), again.end(), first.begin(), first.end());
    EXPECT_EQ(again.size(), first.size());
    EXPECT_TRUE(mismatch.first == again.end()) << "first difference at " << (mismatch.first - again.begin());
}

TEST(TreeFile, VersionIsKeptAndOldVersionsRefused) {
    FamilyTree tree;
    tree.AddPerson();
    Bytes bytes = TreeBytes(tree);
    // A version of 3.00 patched into the six version bytes still reads and is written back
    // unchanged. The writer keeps the version it read when the texts do not force another.
    std::copy(kVersion300.bytes, kVersion300.bytes + 6, bytes.begin() + 18);
    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(bytes, read), kTreeRead);
    EXPECT_EQ(TreeBytes(read, &bytes), bytes);  // still 3.0

    // A version of 2.5 is refused as old.
    Real48 old = Real48::FromDouble(2.5);
    std::copy(old.bytes, old.bytes + 6, bytes.begin() + 18);
    FamilyTree refused;
    EXPECT_EQ(ReadBytesInto(bytes, refused), kTreeOldVersion);
    // Now both the magic and the version are wrong, and the result is wrong-magic, so the magic is
    // checked before the version.
    bytes[2] = 'X';
    EXPECT_EQ(ReadBytesInto(bytes, refused), kTreeWrongMagic);
}

TEST(TreeFile, ParentsTakeTheirRoleFromSexAndMarriagesFollowFamilyCodes) {
    // Three persons and three families: six records, with the last codes at 3.
    Bytes bytes = File(Header(3, 3, 0, 6), [](StreamWriter &out) {
        PersonRecord(out, 1, 2, "Stored as father, female");
        PersonRecord(out, 2, 0, "Sex unknown");
        PersonRecord(out, 3, 1, "Married three times");
        // Families out of code order: the reader sorts them in.
        FamilyRecord(out, 3, 3, 0, {});
        FamilyRecord(out, 1, 1, 2, {});
        FamilyRecord(out, 2, 3, 0, {});
    });
    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(bytes, read), kTreeRead);
    EXPECT_EQ(read.CheckInvariants(), "");
    Family *f1 = read.FindFamily(1);
    // Person 1 has sex 2 and was written in the father slot, so the reader moves her to mother and
    // leaves father empty.
    EXPECT_EQ(f1->father, nullptr);
    EXPECT_EQ(f1->mother, read.FindPerson(1));
    // A person of sex 0 named as a parent is only listed.
    ASSERT_EQ(read.FindPerson(2)->marriages.size(), 1u);
    EXPECT_EQ(read.FindPerson(2)->marriages[0], f1);
    Person *p3 = read.FindPerson(3);
    ASSERT_EQ(p3->marriages.size(), 2u);
    // Person 3 is named as father in families 3 and 2, in that file order. The marriages come out
    // ordered by family code, 2 then 3.
    EXPECT_EQ(p3->marriages[0]->code.number, 2);
    EXPECT_EQ(p3->marriages[1]->code.number, 3);
}

TEST(TreeFile, DamagedFiles) {
    ModelContext context = EnglishContext();
    FamilyTree sample;
    FillSampleTree(sample, context);
    const Bytes good = TreeBytes(sample);

    // Every truncation is a read error (or, inside the magic, not a tree file).
    for (size_t n = 0; n < good.size(); ++n) {
        FamilyTree read;
        int r = ReadBytesInto(Bytes(good.begin(), good.begin() + long(n)), read);
        EXPECT_TRUE(r == kTreeReadError || (n < 18 && r == kTreeWrongMagic)) << n << " bytes: " << r;
    }

    struct Case {
        const char *what;
        Bytes bytes;
        int result;
    };
    std::vector<Case> cases;
    // Record type 105 is unknown, so the read fails however many bytes follow it.
    cases.push_back({"unknown record type", File(Header(1, 0, 0, 1), [](StreamWriter &o) {
                         o.U16(105);
                         o.Zeros(40);
                     }),
                     kTreeReadError});
    // The header promises 3000 records but the file holds one.
    cases.push_back({"count beyond the end", File(Header(1, 0, 0, 3000), [](StreamWriter &o) {
                         PersonRecord(o, 1, 1, "A");
                     }),
                     kTreeReadError});
    // A count of -1 is refused rather than read as a large unsigned number.
    cases.push_back({"negative count", File(Header(1, 0, 0, -1), [](StreamWriter &) {}), kTreeReadError});
    cases.push_back({"same code twice", File(Header(1, 0, 0, 2), [](StreamWriter &o) {
                         PersonRecord(o, 1, 1, "A");
                         PersonRecord(o, 1, 1, "B");
                     }),
                     kTreeReadError});
    // A person record carrying a family-kind code is refused.
    cases.push_back({"person code of kind 1", File(Header(1, 0, 0, 1), [](StreamWriter &o) {
                         o.U16(kTypePerson);
                         o.Code(1, 1);
                         o.Zeros(60);
                     }),
                     kTreeReadError});
    // Sexes 0, 1 and 2 are read elsewhere in this file; 7 is refused.
    cases.push_back({"sex 7", File(Header(1, 0, 0, 1), [](StreamWriter &o) { PersonRecord(o, 1, 7, "A"); }),
                     kTreeReadError});
    cases.push_back({"wrong collection type", File(Header(0, 0, 0, 0), [](StreamWriter &) {}), kTreeRead});
    // Byte 33 is the high byte of the collection type word: 18 bytes before the version, 6 version
    // bytes, two 3-byte codes and the 2-byte startup family put that word at bytes 32 and 33.
    // Setting it to 50 turns a readable empty file into a read error.
    cases.back().bytes[33] = 50;
    cases.back().result = kTreeReadError;
    for (Case &c : cases) {
        FamilyTree read;
        EXPECT_EQ(ReadBytesInto(c.bytes, read), c.result) << c.what;
    }

    // Links to records the file does not hold are left out; counters cover every number read.
    Bytes dangling = File(Header(1, 1, 0, 2), [](StreamWriter &o) {
        // Person 5 lies past the header's last person code of 1.
        PersonRecord(o, 5, 1, "Numbered past the counter");
        // Family 1 names person 9, who does not exist, as father and person 5 as mother. It names
        // children 5 and 77, and 77 does not exist.
        FamilyRecord(o, 1, 9, 5, {5, 77}, true);
    });
    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(dangling, read), kTreeRead);
    EXPECT_EQ(read.CheckInvariants(), "");
    Family *f = read.FindFamily(1);
    // Person 5 has sex 1, so he moves from the mother slot to the empty father slot.
    EXPECT_EQ(f->father, read.FindPerson(5));  // sex 1 named as mother is the father
    EXPECT_EQ(f->mother, nullptr);
    // The point of the parent place left empty goes with it.
    EXPECT_TRUE(f->fatherPoint);
    EXPECT_FALSE(f->motherPoint);
    // Child 77 is dropped; child 5 stays.
    ASSERT_EQ(f->children.size(), 1u);
    // The counter is raised to the highest person number read, 5, so the next AddPerson gives 6
    // instead of reusing a number.
    EXPECT_EQ(read.lastPersonCode.number, 5);
    ASSERT_NE(read.AddPerson(), nullptr);  // allots P6, not a number in use
    EXPECT_EQ(read.lastPersonCode.number, 6);
}

// Each test gets a fresh temp folder with its own scratch objects file. SetUp installs that file
// as the tree's object store before anything runs. files is built from members declared above it,
// so their order must stay as it is.
class TreeFilesFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        tree.SetObjectsStore(&scratch);
    }
    // Returns the text of the i-th message told to the user, or an empty string when there were
    // fewer messages.
    std::string Told(size_t i = 0) const { return i < prompts.told.size() ? prompts.told[i].text : ""; }

    TempFolder folder;
    ScratchObjectsFile scratch;
    FamilyTree tree;
    ScriptedPrompts prompts;
    TestProgress progress;
    TreeFiles files{tree, scratch, prompts, progress};
    ModelContext context = EnglishContext();
};

// A .GED name or a GEDZIP package name asks for the export, a tree name
// for the tree alone.
TEST_F(TreeFilesFlow, TheNameSaysWhetherAGedcomExportFollows) {
    FillSampleTree(tree, context);
    const struct {
        const char *name;
        bool saved, exportGedcom;
    } cases[] = {{"family.tre", true, false}, {"family.ged", false, true},
                 {"family.GDZ", false, true}, {"family.gdz.txt", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of the expected value, so each case proves SaveTreeTo
        // set it. The extension is matched without regard to case (.GDZ). A name with anything
        // after .gdz is neither saved nor exported.
        bool exportGedcom = !c.exportGedcom;
        EXPECT_EQ(files.SaveTreeTo(folder / c.name, &exportGedcom), c.saved);
        EXPECT_EQ(exportGedcom, c.exportGedcom);
    }
}

TEST_F(TreeFilesFlow, SaveAsThenSaveThenOpen) {
    FillSampleTree(tree, context);
    tree.isChanged = true;
    const std::string path = folder / "family.tre";
    bool exportGedcom = true;
    ASSERT_TRUE(files.SaveTreeTo(path, &exportGedcom));
    EXPECT_FALSE(exportGedcom);
    EXPECT_EQ(tree.fileName, path);
    EXPECT_TRUE(tree.hasTreeFile);
    EXPECT_FALSE(tree.isChanged);
    // The progress caption holds only the first 48 characters of the path. The total is the record
    // count, 6.
    EXPECT_EQ(progress.text, "Saving tree " + path.substr(0, 48));
    EXPECT_EQ(progress.total, 6);
    // Every progress run that was started was also ended.
    EXPECT_EQ(progress.starts, progress.ends);
    EXPECT_TRUE(prompts.told.empty());
    Bytes saved = ReadBytes(path);

    // Every record now points at its list in the new file.
    tree.ForEach([&](TreeRecord &r) {
        EXPECT_FALSE(r.objectsInScratch);
        EXPECT_EQ(Bytes(saved.begin() + r.objectsPosition, saved.begin() + r.objectsPosition + 2),
                  (Bytes{50, 0}));
    });

    // A new file gets the usual permissions; saving again keeps the ones the user set.
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));
    fs::permissions(path, fs::perms(0600));

    // Saving again onto the same file reads the lists from it and writes the same bytes.
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    // Two files only: no temporary file is left after the replace.
    EXPECT_EQ(folder.Files().size(), 2u);  // the tree and the scratch file, no leftovers

    FamilyTree other;
    ScratchObjectsFile otherScratch;
    ASSERT_TRUE(otherScratch.Create(folder.path.string()));
    TreeFiles otherFiles(other, otherScratch, prompts, progress);
    bool importGedcom = true;
    // A tree name clears the import flag.
    ASSERT_EQ(otherFiles.OpenTreeFile(path, "Open File", &importGedcom), TreeFiles::OpenResult::Installed);
    EXPECT_FALSE(importGedcom);
    EXPECT_EQ(other.fileName, path);
    EXPECT_FALSE(other.isChanged);
    EXPECT_EQ(other.RecordCount(), 6u);
    // The total is the file size. The position ends one byte short, just before the closing 0
    // byte.
    EXPECT_EQ(progress.total, int64_t(saved.size()));
    EXPECT_EQ(progress.position, int64_t(saved.size()) - 1);  // after the last record
    // Unlike the save caption, the whole caption text is cut at 60 characters here.
    EXPECT_EQ(progress.text, ("Loading tree " + path).substr(0, 60));
    const std::string copy = folder / "copy.TRE";
    ASSERT_TRUE(otherFiles.SaveTreeTo(copy, nullptr));
    EXPECT_EQ(ReadBytes(copy), saved);
}

TEST_F(TreeFilesFlow, OpenFailuresLeaveTheOpenTreeAlone) {
    FillSampleTree(tree, context);
    tree.isChanged = true;
    const std::string good = folder / "good.tre";
    ASSERT_TRUE(files.SaveTreeTo(good, nullptr));
    tree.isChanged = true;
    Bytes bytes = ReadBytes(good);

    Bytes wrongMagic = bytes;
    // Byte 4 lies in the magic; versions 2.0 and 5.0 give the old and the newer messages.
    wrongMagic[4] = 'x';
    Bytes old = bytes;
    Real48 v = Real48::FromDouble(2.0);
    std::copy(v.bytes, v.bytes + 6, old.begin() + 18);
    Bytes newer = bytes;
    Real48 five = Real48::FromDouble(5.0);
    std::copy(five.bytes, five.bytes + 6, newer.begin() + 18);
    WriteBytes(folder / "magic.tre", wrongMagic);
    WriteBytes(folder / "old.tre", old);
    WriteBytes(folder / "newer.tre", newer);
    WriteBytes(folder / "short.tre", Bytes(bytes.begin(), bytes.end() - 20));
    // The name ends in .ged but the content is checked as a tree file. The expected result is the
    // tree-file message with the import flag still set.
    WriteBytes(folder / "both.tre.ged", {'0', ' ', 'H'});

    struct Case {
        std::string path, message;
        bool importGedcom;
    } cases[] = {
        {folder / "notes.txt", "File must be a .TRE or a .GED type.", false},
        {folder / "missing.tre", "File error... Cannot open this file.", false},
        {folder / "magic.tre", "File error... Not a valid Tarvish tree file.", false},
        {folder / "old.tre",
         "This tree file has not been converted to the current version. Contact support for file "
         "conversion program.",
         false},
        {folder / "newer.tre", "This tree file was saved by a newer version of Tarvish and cannot be opened.", false},
        {folder / "short.tre", "File error.", false},
        {folder / "both.tre.ged", "File error... Not a valid Tarvish tree file.", true},
        {folder.path.string(), "File must be a .TRE or a .GED type.", false},
        {folder / "family.ged", "", true},
    };
    for (const Case &c : cases) {
        prompts.told.clear();
        bool importGedcom = false;
        EXPECT_EQ(files.OpenTreeFile(c.path, "Open File", &importGedcom), TreeFiles::OpenResult::NotOpened) << c.path;
        EXPECT_EQ(Told(), c.message) << c.path;
        if (!c.message.empty()) {
            EXPECT_EQ(prompts.told[0].caption, "Open File");
        }
        EXPECT_EQ(importGedcom, c.importGedcom) << c.path;
        // Each failure leaves the open tree's name, changed flag and records as they were.
        EXPECT_EQ(tree.fileName, good);
        EXPECT_TRUE(tree.isChanged);
        EXPECT_EQ(tree.RecordCount(), 6u);
    }
    EXPECT_EQ(progress.starts, progress.ends);

    // Cancel during the read: a status text, and the open tree stays.
    progress.cancelAfterSteps = progress.steps + 2;
    prompts.told.clear();
    EXPECT_EQ(files.OpenTreeFile(good, "Open File", nullptr), TreeFiles::OpenResult::Cancelled);
    EXPECT_TRUE(prompts.told.empty());
    ASSERT_EQ(progress.statusTexts.size(), 1u);
    EXPECT_EQ(progress.statusTexts[0], "Operation terminated by user");
    EXPECT_TRUE(tree.isChanged);
}

TEST_F(TreeFilesFlow, FailedOrCancelledSavesLeaveTheTargetUntouched) {
    FillSampleTree(tree, context);
    const std::string path = folder / "family.tre";
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    const Bytes before = ReadBytes(path);
    // 300 persons with 2000-character notes make the save long enough to cancel 100 steps in, and
    // large enough to pass the 64 KiB limit used below.
    for (int i = 0; i < 300; ++i) tree.AddPerson()->SetNotes(std::string(2000, 'n'));
    tree.isChanged = true;

    // Cancel half way.
    progress.cancelAfterSteps = progress.steps + 100;
    EXPECT_FALSE(files.SaveTreeTo(path, nullptr));
    EXPECT_EQ(progress.statusTexts.back(), "Operation terminated by user");
    EXPECT_TRUE(prompts.told.empty());
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(folder.Files().size(), 2u);
    EXPECT_TRUE(tree.isChanged);
    // -1 turns the scripted cancel off again.
    progress.cancelAfterSteps = -1;

    // The disk fills (a file-size limit stands in for it): both messages, nothing left behind.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = files.SaveTreeTo(path, nullptr);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    // The write error is told first, then the general save failure with its caption and icon.
    ASSERT_EQ(prompts.told.size(), 2u);
    EXPECT_EQ(Told(0), "Write error");
    EXPECT_EQ(Told(1), "Error: Cannot save this file.");
    EXPECT_EQ(prompts.told[1].caption, "Save File");
    EXPECT_EQ(prompts.told[1].icon, PromptIcon::Exclamation);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(folder.Files().size(), 2u);
    EXPECT_EQ(tree.fileName, path);
    EXPECT_TRUE(tree.isChanged);

    // A folder that does not exist: Save As fails with its caption.
    prompts.told.clear();
    // The target differs from the tree's file, so the caption is Save As. The tree keeps its old
    // name.
    EXPECT_FALSE(files.SaveTreeTo(folder / "no/such/folder.tre", nullptr));
    EXPECT_EQ(Told(), "Error: Cannot save this file.");
    EXPECT_EQ(prompts.told[0].caption, "Save As File");
    EXPECT_EQ(tree.fileName, path);
    EXPECT_EQ(progress.starts, progress.ends);
}

TEST_F(TreeFilesFlow, LostTreeFileAsksBeforeLosingObjects) {
    FillSampleTree(tree, context);
    const std::string path = folder / "family.tre";
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    fs::remove(path);
    const std::string target = folder / "elsewhere.tre";

    // The tree's lists lie in the removed file. Answering No stops before the target is created.
    prompts.answers = {PromptAnswer::No};
    EXPECT_FALSE(files.SaveTreeTo(target, nullptr));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Access to " + path +
                                         " is required to perform Save or objects will be lost. Continue?");
    EXPECT_EQ(prompts.asked[0].defaultButton, PromptAnswer::No);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(folder.Files().size(), 1u);  // only the scratch file

    prompts.answers = {PromptAnswer::Yes};
    // Answering Yes saves anyway, and every list from the lost file is written as two zero bytes.
    ASSERT_TRUE(files.SaveTreeTo(target, nullptr));
    // The lists that lay in the lost file are written as absent.
    FamilyTree read;
    FileSource src;
    ASSERT_TRUE(src.Open(target));
    StreamReader in(src);
    ASSERT_EQ(ReadTree(in, read, nullptr, nullptr), kTreeRead);
    Bytes bytes = ReadBytes(target);
    read.ForEach([&](TreeRecord &r) {
        EXPECT_EQ(Bytes(bytes.begin() + r.objectsPosition, bytes.begin() + r.objectsPosition + 2), (Bytes{0, 0}));
    });
}

TEST_F(TreeFilesFlow, ObjectListsTravelFromScratchIntoTheTreeFile) {
    FillSampleTree(tree, context);
    Person *p = tree.FindPerson(2);
    std::string list;
    ASSERT_TRUE(files.OpenObjects(*p, list));
    // A person without objects opens as the 8-byte empty list.
    EXPECT_EQ(list, std::string("\x32\0\0\0\x05\0\x01\0", 8));

    MemorySink sink;
    StreamWriter out(sink);
    // A hand-built list of one object: the type word, a header with count 1, description, name, a
    // one-byte flag, a 32-bit length, and 5000 payload bytes.
    out.U16(kTypeObjectList);
    out.Header({1, 5, 1});
    out.U16(kTypeAttachedObject);
    out.Text("Wedding photo");
    out.Text("Object1");
    out.U8(1);
    out.U32(5000);
    for (int i = 0; i < 5000; ++i) out.U8(uint8_t(i));
    out.Flush();
    std::string withPhoto(sink.Bytes().begin(), sink.Bytes().end());
    // Closing puts the list in the scratch file and marks the record both as having objects and as
    // holding them in scratch.
    ASSERT_TRUE(files.CloseObjects(*p, withPhoto, 1));
    EXPECT_TRUE(p->hasObjects);
    EXPECT_TRUE(p->objectsInScratch);

    const std::string path = folder / "objects.tre";
    // Saving moves the list into the tree file. Reopening it afterwards must give the same bytes.
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_FALSE(p->objectsInScratch);
    ASSERT_TRUE(files.OpenObjects(*p, list));
    EXPECT_EQ(list, withPhoto);

    FamilyTree read;
    ScratchObjectsFile readScratch;
    ASSERT_TRUE(readScratch.Create(folder.path.string()));
    TreeFiles readFiles(read, readScratch, prompts, progress);
    ASSERT_EQ(readFiles.OpenTreeFile(path, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    EXPECT_TRUE(read.FindPerson(2)->hasObjects);
    EXPECT_FALSE(read.FindPerson(1)->hasObjects);
    ASSERT_TRUE(readFiles.OpenObjects(*read.FindPerson(2), list));
    EXPECT_EQ(list, withPhoto);

    // An unreadable list is told about and not opened.
    TreeRecord *broken = read.FindPerson(1);
    // The position is placed past the end of the file, so the read fails with a message and the
    // list is not opened.
    broken->objectsPosition = int32_t(ReadBytes(path).size()) + 10;
    prompts.told.clear();
    EXPECT_FALSE(readFiles.OpenObjects(*broken, list));
    EXPECT_EQ(Told(), "Disk error. Cannot read objects.");
    EXPECT_EQ(prompts.told[0].caption, "Open objects");
}

// Texts beyond Windows-1252 ------------------------------------------------

const char *const kScripts[] = {"Łukasiewicz", "Dvořák", "Čapek", "Erdős", "Σπύρος Παπαδόπουλος",
                                "Пётр Чайковский", "דוד בן־גוריון", "毛泽东", "Álvarez"};

// The version is the six bytes at offset 18 of the header.
Real48 VersionOf(const Bytes &file) {
    Real48 v;
    std::copy(file.begin() + 18, file.begin() + 24, v.bytes);
    return v;
}

// Searches for the raw bytes, so an encoding shows up exactly as it is stored.
bool Holds(const Bytes &file, const std::string &text) {
    const Bytes bytes(text.begin(), text.end());
    return std::search(file.begin(), file.end(), bytes.begin(), bytes.end()) != file.end();
}

// Sets all three parts unknown, copies the phrase with its terminator into a malloc buffer, and
// passes that buffer to AdoptPhrase.
std::unique_ptr<DateValue> PhraseDate(const std::string &phrase) {
    auto date = std::make_unique<DateValue>();
    date->DayUnknown = date->MonthUnknown = date->YearUnknown = 1;
    char *text = static_cast<char *>(std::malloc(phrase.size() + 1));
    std::memcpy(text, phrase.c_str(), phrase.size() + 1);
    date->AdoptPhrase(text);
    return date;
}

// Gives an empty string when there is no date or the date has no phrase.
std::string PhraseOf(const Event &event) {
    return event.date && event.date->Phrase ? event.date->Phrase : "";
}

// Every text a record keeps decides the version alone: one that Windows-1252
// holds keeps 3.02 (and is stored as its bytes), one it does not makes 4.0.
TEST(TreeFileUnicode, EveryTextDecidesTheVersion) {
    using Set = std::function<void(FamilyTree &, const std::string &)>;
    using Get = std::function<std::string(FamilyTree &)>;
    // Person 1 and family 1 come from the sample tree.
    auto person = [](FamilyTree &t) { return t.FindPerson(1); };
    auto family = [](FamilyTree &t) { return t.FindFamily(1); };
    const struct Place {
        const char *what;
        Set set;
        Get get;
    } places[] = {
        {"surname", [&](FamilyTree &t, const std::string &s) { person(t)->SetNames(s, "John"); },
         [&](FamilyTree &t) { return person(t)->surname; }},
        {"first names", [&](FamilyTree &t, const std::string &s) { person(t)->SetNames("Smith", s); },
         [&](FamilyTree &t) { return person(t)->firstNames; }},
        {"burial place", [&](FamilyTree &t, const std::string &s) { person(t)->SetEvent(4, nullptr, s); },
         [&](FamilyTree &t) { return person(t)->burial.place; }},
        {"baptism phrase", [&](FamilyTree &t, const std::string &s) { person(t)->SetEvent(2, PhraseDate(s).get(), ""); },
         [&](FamilyTree &t) { return PhraseOf(person(t)->baptism); }},
        {"user field 2", [&](FamilyTree &t, const std::string &s) { person(t)->SetUserField(2, s); },
         [&](FamilyTree &t) { return person(t)->userField2; }},
        {"person notes", [&](FamilyTree &t, const std::string &s) { person(t)->SetNotes(s); },
         [&](FamilyTree &t) { return person(t)->notes; }},
        {"alias surname", [&](FamilyTree &t, const std::string &s) { person(t)->AddAlias(s, "", nullptr); },
         [&](FamilyTree &t) { return person(t)->aliases.back()->surname; }},
        {"alias first names", [&](FamilyTree &t, const std::string &s) { person(t)->AddAlias("", s, nullptr); },
         [&](FamilyTree &t) { return person(t)->aliases.back()->firstNames; }},
        {"alias date phrase",
         [&](FamilyTree &t, const std::string &s) { person(t)->AddAlias("X", "", PhraseDate(s).get()); },
         [&](FamilyTree &t) { return std::string(person(t)->aliases.back()->dateOfChange->Phrase); }},
        {"divorce place", [&](FamilyTree &t, const std::string &s) { family(t)->SetEvent(2, nullptr, s); },
         [&](FamilyTree &t) { return family(t)->divorce.place; }},
        {"marriage phrase", [&](FamilyTree &t, const std::string &s) { family(t)->SetEvent(1, PhraseDate(s).get(), ""); },
         [&](FamilyTree &t) { return PhraseOf(family(t)->marriage); }},
        {"family notes", [&](FamilyTree &t, const std::string &s) { family(t)->SetNotes(s); },
         [&](FamilyTree &t) { return family(t)->notes; }},
        {"box code", [&](FamilyTree &t, const std::string &s) { family(t)->SetBoxCodeText(s); },
         [&](FamilyTree &t) { return family(t)->boxCodeText; }},
        {"box names", [&](FamilyTree &t, const std::string &s) { family(t)->SetBoxNamesText(s); },
         [&](FamilyTree &t) { return family(t)->boxNamesText; }},
    };
    const ModelContext context = EnglishContext();
    // Á and € both exist in Windows-1252 and are stored as the single bytes C1 and 80, so the
    // version stays 3.02. ő does not exist there, so it is stored as its UTF-8 bytes C5 91 and the
    // version becomes 4.0.
    const struct {
        std::string text, stored;
        Real48 version;
    } texts[] = {
        {"\u00C1lvarez \u20AC", "\xC1lvarez \x80", kVersion302},
        {"Erd\u0151s", "Erd\xC5\x91s", kVersion400},
    };
    // Each of the 14 places is tried alone with each text, on a fresh sample tree.
    for (const Place &place : places) {
        for (const auto &text : texts) {
            SCOPED_TRACE(std::string(place.what) + ": " + text.text);
            FamilyTree tree;
            FillSampleTree(tree, context);
            place.set(tree, text.text);
            const Bytes file = TreeBytes(tree);
            EXPECT_TRUE(VersionOf(file) == text.version);
            EXPECT_TRUE(Holds(file, text.stored));
            {
                // Save writes Windows-1252 straight away and learns from the
                // writer that it must start again: the same file in the end.
                TempFolder folder;
                ScratchObjectsFile scratch;
                ASSERT_TRUE(scratch.Create(folder.path.string()));
                ScriptedPrompts prompts;
                prompts.answers = {PromptAnswer::Ok};
                TestProgress progress;
                TreeFiles files(tree, scratch, prompts, progress);
                // Ok answers the single question that a 4.0 save asks. The saved file must equal
                // the bytes from TreeBytes.
                ASSERT_TRUE(files.SaveTreeTo(folder / "saved.tre", nullptr));
                EXPECT_EQ(ReadBytes(folder / "saved.tre"), file);
                EXPECT_EQ(prompts.asked.size(), text.version == kVersion400 ? 1u : 0u);
                EXPECT_EQ(folder.Files().size(), 2u);  // no temporary file left behind
            }
            FamilyTree read;
            ASSERT_EQ(ReadBytesInto(file, read), kTreeRead);
            EXPECT_EQ(place.get(read), text.text);
            // Read back, the tree writes the same file again.
            EXPECT_EQ(TreeBytes(read, &file), file);
        }
    }
}

// Names in many scripts at once, in every text of a person.
TEST(TreeFileUnicode, ScriptsComeBackAsTheyWere) {
    FamilyTree tree;
    std::string all;
    for (const char *name : kScripts) {
        Person *p = tree.AddPerson();
        p->SetNames(name, name);
        p->SetEvent(1, PhraseDate(name).get(), name);
        p->SetNotes(std::string(name) + "\r\n" + name);
        p->AddAlias(name, name, nullptr);
        all += name;
    }
    tree.AddFamily()->SetBoxNamesText(all);
    const Bytes file = TreeBytes(tree);
    EXPECT_TRUE(VersionOf(file) == kVersion400);
    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(file, read), kTreeRead);
    // Reading a 4.0 file records the version and marks it as agreed, so the next save of this tree
    // asks nothing.
    EXPECT_EQ(read.version, 4.0);
    EXPECT_TRUE(read.newerVersionAgreed);
    for (uint16_t n = 1; n <= std::size(kScripts); ++n) {
        const Person *p = read.FindPerson(n);
        const std::string name = kScripts[n - 1];
        EXPECT_EQ(p->surname, name);
        EXPECT_EQ(p->firstNames, name);
        EXPECT_EQ(p->birth.place, name);
        EXPECT_EQ(PhraseOf(p->birth), name);
        EXPECT_EQ(p->notes, name + "\r\n" + name);
        EXPECT_EQ(p->aliases[0]->surname, name);
    }
    EXPECT_EQ(read.FindFamily(1)->boxNamesText, all);
    EXPECT_EQ(TreeBytes(read, &file), file);
}

// A 4.0 tree whose texts all fit again is written as a new tree would be.
TEST(TreeFileUnicode, ATreeThatFitsAgainGoesBackToTheCurrentVersion) {
    const ModelContext context = EnglishContext();
    FamilyTree plain;
    FillSampleTree(plain, context);
    const Bytes plainFile = TreeBytes(plain);

    FamilyTree tree;
    FillSampleTree(tree, context);
    tree.FindPerson(1)->SetNames("\u0141ukasiewicz", "John");
    const Bytes unicodeFile = TreeBytes(tree);
    ASSERT_TRUE(VersionOf(unicodeFile) == kVersion400);

    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(unicodeFile, read), kTreeRead);
    read.FindPerson(1)->SetNames("Smith", "John");
    // Once the only text outside Windows-1252 is replaced, the writer goes back to 3.02, and the
    // bytes equal those of a tree that never held it.
    EXPECT_EQ(TreeBytes(read, &unicodeFile), plainFile);
}

// Version 4 reads its texts as UTF-8, whatever bytes they hold; earlier ones as
// Windows-1252; 5 and later are not read at all.
TEST(TreeFileUnicode, TheVersionSaysHowTextsAreRead) {
    // As 3.02 each byte is one Windows-1252 character: FF becomes ÿ, C3 becomes Ã, CE becomes Î
    // and A3 becomes £. As 4.0, FF is not UTF-8 and C3 followed by | is cut short, so each becomes
    // U+FFFD, while CE A3 forms Σ.
    const std::string stored = "Ab\xFF\xC3|\xCE\xA3";
    const struct {
        double version;
        int result;
        const char *surname;
    } cases[] = {
        {3.02, kTreeRead, "Ab\u00FF\u00C3|\u00CE\u00A3"},
        {4.0, kTreeRead, "Ab\uFFFD\uFFFD|\u03A3"},
        {4.5, kTreeRead, "Ab\uFFFD\uFFFD|\u03A3"},
        {5.0, kTreeNewerVersion, nullptr},
        {7.25, kTreeNewerVersion, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // The surname is written as a 2-byte length followed by raw bytes, so no conversion on the
        // writing side touches it. The remaining fields are zeros or empty.
        const Bytes file = File(Header(1, 0, 0, 1, 10, 5, Real48::FromDouble(c.version)), [&](StreamWriter &o) {
            o.U16(kTypePerson);
            o.Code(0, 1);
            o.U16(uint16_t(stored.size()));
            o.Bytes(stored.data(), stored.size());
            o.Zeros(2 + 4 * 4 + 2 + 2);
            o.U8(1);
            o.Zeros(2);
            o.Point(false, 0, 0);
            o.U16(0);
            WriteEmptyObjectList(o);
        });
        FamilyTree read;
        ASSERT_EQ(ReadBytesInto(file, read), c.result);
        // Files of version 5.0 or later are refused, so there is nothing more to check.
        if (!c.surname) continue;
        EXPECT_EQ(read.FindPerson(1)->surname, c.surname);
        EXPECT_TRUE(IsValidUtf8(read.FindPerson(1)->surname));
        // What was read is written back in a version that keeps it.
        const Bytes again = TreeBytes(read, &file);
        FamilyTree reread;
        ASSERT_EQ(ReadBytesInto(again, reread), kTreeRead);
        EXPECT_EQ(reread.FindPerson(1)->surname, c.surname);
    }
}

// The question comes once per tree, before anything is written.
TEST_F(TreeFilesFlow, TheNewerVersionIsSavedOnlyAfterTheUserAgreed) {
    FillSampleTree(tree, context);
    const std::string path = folder / "family.tre";
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_TRUE(prompts.asked.empty());
    const Bytes before = ReadBytes(path);

    tree.FindPerson(2)->SetNames("\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2", "Mary");
    tree.isChanged = true;
    // Cancel writes nothing. The file, the changed flag and the tree's version stay as they were.
    prompts.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(files.SaveTreeTo(path, nullptr));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              "This tree now holds characters that older versions of Tarvish cannot store. It will be saved in "
              "a newer file version that they cannot open.");
    EXPECT_EQ(prompts.asked[0].caption, "Save File");
    EXPECT_EQ(prompts.asked[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(folder.Files().size(), 2u);
    EXPECT_TRUE(tree.isChanged);
    EXPECT_EQ(tree.version, kNewTreeVersion);
    EXPECT_TRUE(prompts.told.empty());

    // Cancelled, it asks again; agreed, never again for this tree.
    prompts.answers = {PromptAnswer::Ok};
    // After Ok the file is 4.0. Saving again, or to another name, asks no more.
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_TRUE(VersionOf(ReadBytes(path)) == kVersion400);
    EXPECT_EQ(tree.version, 4.0);
    EXPECT_FALSE(tree.isChanged);
    const std::string copy = folder / "copy.tre";
    ASSERT_TRUE(files.SaveTreeTo(copy, nullptr));
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(path));

    // The texts fit again: the current version, no question.
    tree.FindPerson(2)->SetNames("Brown", "Mary Ann");
    // With all texts back in Windows-1252 the file equals the first save, without a question.
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(prompts.asked.size(), 2u);

    // A tree read from a 4.0 file is not asked about.
    FamilyTree other;
    ScratchObjectsFile otherScratch;
    ASSERT_TRUE(otherScratch.Create(folder.path.string()));
    TreeFiles otherFiles(other, otherScratch, prompts, progress);
    // A tree opened from a 4.0 file counts as agreed.
    ASSERT_EQ(otherFiles.OpenTreeFile(copy, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    ASSERT_TRUE(otherFiles.SaveTreeTo(folder / "again.tre", nullptr));
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(ReadBytes(folder / "again.tre"), ReadBytes(copy));

    // A new tree is a tree of its own: asked again, with the caption of Save As.
    tree.NewTree();
    tree.fileName = "Untitled";
    tree.hasTreeFile = false;
    tree.AddPerson()->SetNames("\u6BDB", "\u6CFD\u4E1C");
    prompts.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(files.SaveTreeTo(folder / "new.tre", nullptr));
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[2].caption, "Save As File");
    EXPECT_FALSE(fs::exists(folder / "new.tre"));
    EXPECT_EQ(tree.fileName, "Untitled");
}

ObjectListData OneObject(const std::string &description) {
    ObjectListData list;
    AttachedObject object;
    object.description = description;
    object.name = "Object1";
    object.mimeType = "text/plain";
    // The file name is kept as raw bytes. The 3.02 file below still holds them as UTF-8.
    object.fileName = "caf\xC3\xA9.txt";  // file-system bytes, never converted
    object.bytes = "notes";
    list.objects.push_back(object);
    return list;
}

std::string DescriptionIn(TreeFiles &files, ScriptedPrompts &prompts, const TreeRecord &record) {
    ObjectListData list;
    // Returns "(none)" when the list cannot be opened or holds no object.
    if (!OpenRecordObjects(files, prompts, record, list) || list.objects.empty()) return "(none)";
    return list.objects[0].description;
}

// Object lists keep UTF-8 in memory and in the scratch file, Windows-1252 in a
// 3.02 file and UTF-8 in a 4.0 one; a description beyond Windows-1252 makes
// the tree 4.0 wherever its list lies.
TEST_F(TreeFilesFlow, ObjectTextsTakeTheEncodingOfTheFileTheyLieIn) {
    FillSampleTree(tree, context);
    const std::string accented = "\u00C1lvarez wedding", greek = "\u03A3\u03C0\u03CD\u03C1\u03BF\u03C2";
    ASSERT_TRUE(CloseRecordObjects(files, *tree.FindPerson(2), OneObject(accented)));
    const std::string path = folder / "objects.tre";
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    const Bytes first = ReadBytes(path);
    EXPECT_TRUE(VersionOf(first) == kVersion302);
    // In a 3.02 file Á is stored as the single byte C1.
    EXPECT_TRUE(Holds(first, "\xC1lvarez wedding"));
    EXPECT_TRUE(Holds(first, "caf\xC3\xA9.txt"));
    EXPECT_EQ(DescriptionIn(files, prompts, *tree.FindPerson(2)), accented);

    // Into the scratch file and back into a 3.02 file: the same bytes.
    std::string list;
    ASSERT_TRUE(files.OpenObjects(*tree.FindPerson(2), list));
    // In the scratch file the list is the UTF-8 encoding of the same data.
    EXPECT_EQ(list, EncodeObjectList(OneObject(accented)));
    ASSERT_TRUE(files.CloseObjects(*tree.FindPerson(2), list, 1));
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_EQ(ReadBytes(path), first);

    // A Greek description in the scratch file: 4.0, after the question.
    ASSERT_TRUE(CloseRecordObjects(files, *tree.FindPerson(1), OneObject(greek)));
    prompts.answers = {PromptAnswer::Ok};
    ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    EXPECT_EQ(prompts.asked.size(), 1u);
    const Bytes second = ReadBytes(path);
    EXPECT_TRUE(VersionOf(second) == kVersion400);
    // Á is converted from C1 to the UTF-8 bytes C3 81 when its list is copied from the 3.02 file
    // into the 4.0 one.
    EXPECT_TRUE(Holds(second, "\xC3\x81lvarez wedding"));  // converted on its way from the 3.02 file
    EXPECT_TRUE(Holds(second, greek));

    // Read back, the Greek list lies in the 4.0 file: saving keeps 4.0.
    FamilyTree read;
    ScratchObjectsFile readScratch;
    ASSERT_TRUE(readScratch.Create(folder.path.string()));
    TreeFiles readFiles(read, readScratch, prompts, progress);
    ASSERT_EQ(readFiles.OpenTreeFile(path, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    EXPECT_EQ(DescriptionIn(readFiles, prompts, *read.FindPerson(1)), greek);
    EXPECT_EQ(DescriptionIn(readFiles, prompts, *read.FindPerson(2)), accented);
    ASSERT_TRUE(readFiles.SaveTreeTo(folder / "copy.tre", nullptr));
    EXPECT_EQ(ReadBytes(folder / "copy.tre"), second);

    // Without the Greek object the lists go back to Windows-1252.
    ASSERT_TRUE(CloseRecordObjects(readFiles, *read.FindPerson(1), ObjectListData{}));
    ASSERT_TRUE(readFiles.SaveTreeTo(folder / "copy.tre", nullptr));
    const Bytes third = ReadBytes(folder / "copy.tre");
    EXPECT_TRUE(VersionOf(third) == kVersion302);
    EXPECT_TRUE(Holds(third, "\xC1lvarez wedding"));
    EXPECT_EQ(DescriptionIn(readFiles, prompts, *read.FindPerson(2)), accented);
    EXPECT_EQ(prompts.asked.size(), 1u);
}

// Links are followed to the file they name, however they lead there; a loop,
// or a link to something that is no regular file, is refused untouched.
TEST(SafeSave, LinksAreFollowedAndSpecialFilesRefused) {
    TempFolder folder;
    fs::create_directories(folder.path / "sub" / "dir");
    // The folder holds a fifo, a pair of links pointing at each other, a link to a folder, an
    // absolute link to the fifo, and a relative chain to_up → sub/up → ../made.bin.
    ASSERT_EQ(::mkfifo((folder / "sub/fifo").c_str(), 0600), 0);
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    fs::create_symlink("sub/dir", folder / "to_dir");
    fs::create_symlink(folder.path / "sub" / "fifo", folder / "to_fifo");  // absolute
    fs::create_symlink("../made.bin", folder / "sub/up");
    fs::create_symlink("sub/up", folder / "to_up");
    struct Case {
        const char *name;
        int error;  // 0: written
        const char *written;
    } cases[] = {
        {"loop1", ELOOP, nullptr},
        {"to_dir", EISDIR, nullptr},
        {"to_fifo", EINVAL, nullptr},
        {"sub/dir", EISDIR, nullptr},
        {"to_up", 0, "made.bin"},  // a relative link is taken from its own folder
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SafeSave save;
        const bool begun = save.Begin(folder / c.name);
        EXPECT_EQ(begun, c.error == 0);
        if (!begun) {
            // A refused Begin reports the errno of the cause: a loop, a folder, or something that
            // is not a regular file.
            EXPECT_EQ(save.ErrorNumber(), c.error);
            continue;
        }
        const uint8_t bytes[] = {'o', 'k'};
        ASSERT_TRUE(save.Sink().Write(bytes, 2));
        ASSERT_TRUE(save.Commit());
        EXPECT_EQ(ReadBytes(folder / c.written), Bytes({'o', 'k'}));
        // The write goes to the file the link names; the link itself stays a link.
        EXPECT_TRUE(fs::is_symlink(folder / c.name));
    }
    // The refused targets are left as they were.
    EXPECT_TRUE(fs::is_fifo(folder / "sub/fifo"));
    EXPECT_TRUE(fs::is_directory(folder / "sub/dir"));
    // No file whose name starts with TVS is left anywhere in the folder tree, whether Begin was
    // refused or Commit succeeded.
    for (const auto &e : fs::recursive_directory_iterator(folder.path))
        EXPECT_NE(e.path().filename().string().rfind("TVS", 0), 0u) << e.path();
}

}  // namespace
