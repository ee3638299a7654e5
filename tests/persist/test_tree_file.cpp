// The tree file: byte layouts, round trips, links after reading, and the
// Open and Save flows with their failures.
#include "tree_file_fixture.h"

#include "persist/byte_io.h"
#include "persist/object_list.h"
#include "persist/safe_save.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The tree's bytes; a tree read from readFrom takes its object lists from there.
Bytes TreeBytes(FamilyTree &tree, const Bytes *readFrom = nullptr) {
    MemorySink sink;
    StreamWriter out(sink);
    MemorySource source(readFrom ? *readFrom : Bytes());
    StreamReader in(source);
    EXPECT_TRUE(WriteTreeStream(out, tree, ObjectSources{readFrom ? &in : nullptr, nullptr}, nullptr, nullptr));
    return sink.Bytes();
}

int ReadBytesInto(const Bytes &bytes, FamilyTree &tree) {
    MemorySource src(bytes);
    StreamReader in(src);
    return ReadTree(in, tree, nullptr, nullptr);
}

Bytes Header(uint16_t lastPerson, uint16_t lastFamily, uint16_t startup, int16_t count,
             int16_t capacity = 10, int16_t growth = 5) {
    MemorySink sink;
    StreamWriter out(sink);
    out.Text(kTreeMagic);
    out.Real(kVersion302);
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

template <class Fill> Bytes File(const Bytes &header, Fill fill) {
    MemorySink sink;
    StreamWriter out(sink);
    out.Bytes(header.data(), header.size());
    fill(out);
    out.U8(0);
    out.Flush();
    return sink.Bytes();
}

TEST(TreeFileLayout, EmptyTree) {
    FamilyTree tree;
    Bytes expected = Header(0, 0, 0, 0);
    expected.push_back(0);
    EXPECT_EQ(TreeBytes(tree), expected);
    EXPECT_EQ(Bytes(expected.begin() + 18, expected.begin() + 24),
              (Bytes{0x82, 0x7B, 0x14, 0xAE, 0x47, 0x41}));
}

TEST(TreeFileLayout, FamilyWithoutParentsAndPersonWithoutObjects) {
    FamilyTree tree;
    Person *p = tree.AddPerson();
    p->SetNames("Ng", "");
    tree.AddFamily();
    Bytes bytes = TreeBytes(tree);

    Bytes expected = File(Header(1, 1, 0, 2), [](StreamWriter &out) {
        PersonRecord(out, 1, 1, "Ng");
        FamilyRecord(out, 1, 0, 0, {});
    });
    EXPECT_EQ(bytes, expected);

    // The family: code 01 01 00, two absent events and notes, then 01 00 00 twice,
    // two absent points and an absent rectangle of 0xFF bytes.
    size_t family = expected.size() - 1 - 8 - (2 + 3 + 4 + 4 + 2 + 3 + 3 + 4 + 4 + 2 + 2 + 8 + 2);
    EXPECT_EQ(Bytes(expected.begin() + long(family), expected.begin() + long(family) + 5),
              (Bytes{102, 0, 1, 1, 0}));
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

    Bytes again = TreeBytes(read, &first);
    auto mismatch = std::mismatch(again.begin(), again.end(), first.begin(), first.end());
    EXPECT_EQ(again.size(), first.size());
    EXPECT_TRUE(mismatch.first == again.end()) << "first difference at " << (mismatch.first - again.begin());
}

TEST(TreeFile, VersionIsKeptAndOldVersionsRefused) {
    FamilyTree tree;
    tree.AddPerson();
    Bytes bytes = TreeBytes(tree);
    std::copy(kVersion300.bytes, kVersion300.bytes + 6, bytes.begin() + 18);
    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(bytes, read), kTreeRead);
    EXPECT_EQ(TreeBytes(read, &bytes), bytes);  // still 3.0

    Real48 old = Real48::FromDouble(2.5);
    std::copy(old.bytes, old.bytes + 6, bytes.begin() + 18);
    FamilyTree refused;
    EXPECT_EQ(ReadBytesInto(bytes, refused), kTreeOldVersion);
    bytes[2] = 'X';
    EXPECT_EQ(ReadBytesInto(bytes, refused), kTreeWrongMagic);
}

TEST(TreeFile, ParentsTakeTheirRoleFromSexAndMarriagesFollowFamilyCodes) {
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
    EXPECT_EQ(f1->father, nullptr);
    EXPECT_EQ(f1->mother, read.FindPerson(1));
    // A person of sex 0 named as a parent is only listed.
    ASSERT_EQ(read.FindPerson(2)->marriages.size(), 1u);
    EXPECT_EQ(read.FindPerson(2)->marriages[0], f1);
    Person *p3 = read.FindPerson(3);
    ASSERT_EQ(p3->marriages.size(), 2u);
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
    cases.push_back({"unknown record type", File(Header(1, 0, 0, 1), [](StreamWriter &o) {
                         o.U16(105);
                         o.Zeros(40);
                     }),
                     kTreeReadError});
    cases.push_back({"count beyond the end", File(Header(1, 0, 0, 3000), [](StreamWriter &o) {
                         PersonRecord(o, 1, 1, "A");
                     }),
                     kTreeReadError});
    cases.push_back({"negative count", File(Header(1, 0, 0, -1), [](StreamWriter &) {}), kTreeReadError});
    cases.push_back({"same code twice", File(Header(1, 0, 0, 2), [](StreamWriter &o) {
                         PersonRecord(o, 1, 1, "A");
                         PersonRecord(o, 1, 1, "B");
                     }),
                     kTreeReadError});
    cases.push_back({"person code of kind 1", File(Header(1, 0, 0, 1), [](StreamWriter &o) {
                         o.U16(kTypePerson);
                         o.Code(1, 1);
                         o.Zeros(60);
                     }),
                     kTreeReadError});
    cases.push_back({"sex 7", File(Header(1, 0, 0, 1), [](StreamWriter &o) { PersonRecord(o, 1, 7, "A"); }),
                     kTreeReadError});
    cases.push_back({"wrong collection type", File(Header(0, 0, 0, 0), [](StreamWriter &) {}), kTreeRead});
    cases.back().bytes[33] = 50;
    cases.back().result = kTreeReadError;
    for (Case &c : cases) {
        FamilyTree read;
        EXPECT_EQ(ReadBytesInto(c.bytes, read), c.result) << c.what;
    }

    // Links to records the file does not hold are left out; counters cover every number read.
    Bytes dangling = File(Header(1, 1, 0, 2), [](StreamWriter &o) {
        PersonRecord(o, 5, 1, "Numbered past the counter");
        FamilyRecord(o, 1, 9, 5, {5, 77}, true);
    });
    FamilyTree read;
    ASSERT_EQ(ReadBytesInto(dangling, read), kTreeRead);
    EXPECT_EQ(read.CheckInvariants(), "");
    Family *f = read.FindFamily(1);
    EXPECT_EQ(f->father, read.FindPerson(5));  // sex 1 named as mother is the father
    EXPECT_EQ(f->mother, nullptr);
    // The point of the parent place left empty goes with it.
    EXPECT_TRUE(f->fatherPoint);
    EXPECT_FALSE(f->motherPoint);
    ASSERT_EQ(f->children.size(), 1u);
    EXPECT_EQ(read.lastPersonCode.number, 5);
    ASSERT_NE(read.AddPerson(), nullptr);  // allots P6, not a number in use
    EXPECT_EQ(read.lastPersonCode.number, 6);
}

class TreeFilesFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        tree.SetObjectsStore(&scratch);
    }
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
    EXPECT_EQ(progress.text, "Saving tree " + path.substr(0, 48));
    EXPECT_EQ(progress.total, 6);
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
    EXPECT_EQ(folder.Files().size(), 2u);  // the tree and the scratch file, no leftovers

    FamilyTree other;
    ScratchObjectsFile otherScratch;
    ASSERT_TRUE(otherScratch.Create(folder.path.string()));
    TreeFiles otherFiles(other, otherScratch, prompts, progress);
    bool importGedcom = true;
    ASSERT_EQ(otherFiles.OpenTreeFile(path, "Open File", &importGedcom), TreeFiles::OpenResult::Installed);
    EXPECT_FALSE(importGedcom);
    EXPECT_EQ(other.fileName, path);
    EXPECT_FALSE(other.isChanged);
    EXPECT_EQ(other.RecordCount(), 6u);
    EXPECT_EQ(progress.total, int64_t(saved.size()));
    EXPECT_EQ(progress.position, int64_t(saved.size()) - 1);  // after the last record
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
    wrongMagic[4] = 'x';
    Bytes old = bytes;
    Real48 v = Real48::FromDouble(2.0);
    std::copy(v.bytes, v.bytes + 6, old.begin() + 18);
    WriteBytes(folder / "magic.tre", wrongMagic);
    WriteBytes(folder / "old.tre", old);
    WriteBytes(folder / "short.tre", Bytes(bytes.begin(), bytes.end() - 20));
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

    prompts.answers = {PromptAnswer::No};
    EXPECT_FALSE(files.SaveTreeTo(target, nullptr));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Access to " + path +
                                         " is required to perform Save or objects will be lost. Continue?");
    EXPECT_EQ(prompts.asked[0].defaultButton, PromptAnswer::No);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(folder.Files().size(), 1u);  // only the scratch file

    prompts.answers = {PromptAnswer::Yes};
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
    EXPECT_EQ(list, std::string("\x32\0\0\0\x05\0\x01\0", 8));

    MemorySink sink;
    StreamWriter out(sink);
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
    ASSERT_TRUE(files.CloseObjects(*p, withPhoto, 1));
    EXPECT_TRUE(p->hasObjects);
    EXPECT_TRUE(p->objectsInScratch);

    const std::string path = folder / "objects.tre";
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
    broken->objectsPosition = int32_t(ReadBytes(path).size()) + 10;
    prompts.told.clear();
    EXPECT_FALSE(readFiles.OpenObjects(*broken, list));
    EXPECT_EQ(Told(), "Disk error. Cannot read objects.");
    EXPECT_EQ(prompts.told[0].caption, "Open objects");
}

// Links are followed to the file they name, however they lead there; a loop,
// or a link to something that is no regular file, is refused untouched.
TEST(SafeSave, LinksAreFollowedAndSpecialFilesRefused) {
    TempFolder folder;
    fs::create_directories(folder.path / "sub" / "dir");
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
            EXPECT_EQ(save.ErrorNumber(), c.error);
            continue;
        }
        const uint8_t bytes[] = {'o', 'k'};
        ASSERT_TRUE(save.Sink().Write(bytes, 2));
        ASSERT_TRUE(save.Commit());
        EXPECT_EQ(ReadBytes(folder / c.written), Bytes({'o', 'k'}));
        EXPECT_TRUE(fs::is_symlink(folder / c.name));
    }
    EXPECT_TRUE(fs::is_fifo(folder / "sub/fifo"));
    EXPECT_TRUE(fs::is_directory(folder / "sub/dir"));
    for (const auto &e : fs::recursive_directory_iterator(folder.path))
        EXPECT_NE(e.path().filename().string().rfind("TVS", 0), 0u) << e.path();
}

}  // namespace
