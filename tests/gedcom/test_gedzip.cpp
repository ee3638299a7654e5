// GEDZIP packages: gedcom.ged read from the zip, the media files of persons
// and families attached as embedded objects, and everything else (missing,
// oversized, outside the package, links, URLs, damage) logged, never read.
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/scratch_objects_file.h"
#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/tree_file.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Package {
    // The scratch store is created in the test's temporary folder and attached to the tree before
    // any import. Members are built in declaration order, so `files` is built after the tree,
    // scratch, prompts and progress it uses.
    Package() {
        EXPECT_TRUE(scratch.Create(TestTempDir()));
        tree.SetObjectsStore(&scratch);
    }
    int Import(const std::string &path, std::uint64_t mediaLimit = 0) {
        // A static local: the context is built once and shared by every Package in the test run.
        static const ModelContext context = TestContext();
        GedcomImportRequest request;
        request.path = path;
        request.logText = &log;
        request.context = &context;
        // The import's report text is collected in `log`, and each test reads what it needs from
        // there.
        request.options.displayHeaderAndSubmitter = false;
        request.scratch = &scratch;
        request.mediaLimit = mediaLimit;
        return ImportGedcom(request, tree, prompts, progress, nullptr);
    }
    // A failed open is recorded by the EXPECT, but the list is still returned, so the caller's
    // size checks fail visibly.
    ObjectListData Objects(const TreeRecord &record) {
        ObjectListData list;
        EXPECT_TRUE(OpenRecordObjects(files, prompts, record, list));
        return list;
    }
    ScratchObjectsFile scratch;
    FamilyTree tree;
    ScriptedPrompts prompts;
    NoProgress progress;
    TreeFiles files{tree, scratch, prompts, progress};
    std::string log;
};

// A minimal GEDCOM 7.0 file with LF line ends around the given lines.
std::string Ged7(std::initializer_list<const char *> body) {
    return "0 HEAD\n1 GEDC\n2 VERS 7.0\n" + Lines(body) + "0 TRLR\n";
}

std::string Photo() {
    // Four fixed bytes followed by 600 bytes of i * 7 cut to char. The content differs from every
    // other entry, so a byte-for-byte comparison shows that the right file was attached.
    std::string bytes = "\xFF\xD8\xFF\xE0";
    for (int i = 0; i < 600; ++i) bytes += char(i * 7);
    return bytes;
}

TEST(Gedzip, PersonPhotoAndFamilyDocumentBecomeEmbeddedObjects) {
    const std::string photo = Photo();
    const std::string census(3000, '\0');
    const std::string path = TempPath("family.gdz");
    // The person's file is reached through the @O1@ record with a leading "./". The family's
    // inline OBJE names its file with %20 for a blank. Both must match their entries, while
    // spare.png is named by no record.
    ASSERT_TRUE(WriteZip(path, {{"gedcom.ged", Ged7({"0 @I1@ INDI", "1 NAME M\xC3\xA1ria /Lee/",
                                                     "1 OBJE @O1@", "0 @I2@ INDI", "1 NAME Tom /Lee/",
                                                     "0 @F1@ FAM", "1 WIFE @I1@", "1 HUSB @I2@",
                                                     // 5.5.1 form: FORM and TITL beside FILE
                                                     "1 OBJE", "2 FILE media/census%201881.pdf",
                                                     "2 FORM pdf", "0 @O1@ OBJE",
                                                     "1 FILE ./media/m\xC3\xA1ria.jpg",
                                                     "2 FORM image/jpeg", "3 MEDI PHOTO",
                                                     "2 TITL M\xC3\xA1ria aged five"})},
                                {"media/m\xC3\xA1ria.jpg", photo},
                                {"media/census 1881.pdf", census},
                                {"media/spare.png", "spare"}}));
    Package p;
    ASSERT_EQ(p.Import(path), kImportDone) << p.log;
    // No message was shown to the user.
    EXPECT_TRUE(p.prompts.told.empty());
    const Person *maria = p.tree.FindPerson(1);
    const Person *tom = p.tree.FindPerson(2);
    const Family *family = p.tree.FindFamily(1);
    ASSERT_TRUE(maria && tom && family);
    EXPECT_EQ(maria->firstNames, "M\u00e1ria");

    ASSERT_TRUE(maria->hasObjects);
    const ObjectListData mariaList = p.Objects(*maria);
    ASSERT_EQ(mariaList.objects.size(), 1u);
    const AttachedObject &portrait = mariaList.objects[0];
    EXPECT_TRUE(portrait.IsEmbedded());
    EXPECT_EQ(portrait.bytes, photo);
    // The description is taken from TITL, and fileName is the last part of the entry's path.
    EXPECT_EQ(portrait.description, "M\u00e1ria aged five");  // the title
    EXPECT_EQ(portrait.fileName, "m\xC3\xA1ria.jpg");         // the file system's
    EXPECT_EQ(portrait.mimeType, "image/jpeg");
    EXPECT_EQ(portrait.printWithNotes, 1);

    ASSERT_TRUE(family->hasObjects);
    const ObjectListData familyList = p.Objects(*family);
    ASSERT_EQ(familyList.objects.size(), 1u);
    EXPECT_EQ(familyList.objects[0].bytes, census);
    // Without a TITL, the description is the file's own name with the %20 unescaped.
    EXPECT_EQ(familyList.objects[0].description, "census 1881.pdf");  // no title: the name
    EXPECT_EQ(familyList.objects[0].mimeType, "application/pdf");
    EXPECT_FALSE(tom->hasObjects);

    // The media type's own sub-line and the file no one points to are named.
    EXPECT_NE(p.log.find("MEDI PHOTO"), std::string::npos) << p.log;
    EXPECT_NE(p.log.find("** Package file media/spare.png is attached to no person or family"),
              std::string::npos)
        << p.log;

    // The objects are kept by a save and a reopen.
    const std::string tre = TempPath("family.tre");
    // The second Package has its own scratch store, so the objects must have been written into the
    // tree file to come back.
    ASSERT_TRUE(p.files.WriteTree(tre, true));
    Package back;
    ASSERT_EQ(back.files.OpenTreeFile(tre, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    // The whole object lists compare equal, every field included.
    EXPECT_EQ(back.Objects(*back.tree.FindPerson(1)).objects, mariaList.objects);
    EXPECT_EQ(back.Objects(*back.tree.FindFamily(1)).objects, familyList.objects);
}

// File names in any script match the package's entries exactly, written
// plainly or %-escaped; a name no entry has is still only missing.
TEST(Gedzip, FileNamesInAnyScriptMatchTheirEntries) {
    const std::string path = TempPath("scripts.gdz");
    std::string accents;
    for (int i = 0; i < 120; ++i) accents += "\u00e9";
    // The Greek and Polish names are written plainly, and the third name is %-escaped UTF-8. The
    // entry Capek differs from person 4's name by its first letter, so that file is only missing,
    // not matched. Person 5 shares the Polish file, with a 120-letter title.
    ASSERT_TRUE(WriteZip(path, {{"gedcom.ged", Ged7({"0 @I1@ INDI", "1 OBJE", "2 FILE media/\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2.jpg",
                                                     "0 @I2@ INDI", "1 OBJE", "2 FILE media/%E6%AF%9B%E6%B3%BD%E4%B8%9C.png",
                                                     "0 @I3@ INDI", "1 OBJE", "2 FILE media/\u0141\u00f3d\u017a.png",
                                                     "0 @I4@ INDI", "1 OBJE", "2 FILE media/\u010capek.png",
                                                     "0 @I5@ INDI", "1 OBJE", "2 FILE media/\u0141\u00f3d\u017a.png",
                                                     ("2 TITL " + accents).c_str()})},
                                {"media/\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2.jpg", "greek"},
                                {"media/\u6bdb\u6cfd\u4e1c.png", "chinese"},
                                {"media/\u0141\u00f3d\u017a.png", "polish"},
                                {"media/Capek.png", "not the same name"}}));
    Package p;
    ASSERT_EQ(p.Import(path), kImportDone) << p.log;
    const char *expected[3][2] = {{"greek", "\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2.jpg"},
                                  {"chinese", "\u6bdb\u6cfd\u4e1c.png"},
                                  {"polish", "\u0141\u00f3d\u017a.png"}};
    for (int i = 0; i < 3; ++i) {
        const Person *person = p.tree.FindPerson(std::uint16_t(i + 1));
        ASSERT_TRUE(person && person->hasObjects) << expected[i][0] << p.log;
        const ObjectListData list = p.Objects(*person);
        ASSERT_EQ(list.objects.size(), 1u);
        EXPECT_EQ(list.objects[0].bytes, expected[i][0]);
        EXPECT_EQ(list.objects[0].fileName, expected[i][1]);
    }
    EXPECT_FALSE(p.tree.FindPerson(4)->hasObjects);
    // A description holds 99 characters, however many bytes they take.
    EXPECT_EQ(p.Objects(*p.tree.FindPerson(5)).objects.at(0).description, accents.substr(0, 2 * 99));
    EXPECT_NE(p.log.find("** Media file media/\u010capek.png is not in the package: not attached"),
              std::string::npos)
        << p.log;
    EXPECT_NE(p.log.find("** Package file media/Capek.png is attached to no person or family"),
              std::string::npos)
        << p.log;
}

// A file exactly at the limit is attached; one byte more is not.
TEST(Gedzip, MediaLimitHoldsToTheByte) {
    const std::string path = TempPath("limit.gdz");
    ASSERT_TRUE(WriteZip(path, {{"gedcom.ged", Ged7({"0 @I1@ INDI", "1 OBJE", "2 FILE at.bin",
                                                     "0 @I2@ INDI", "1 OBJE", "2 FILE over.bin"})},
                                {"at.bin", std::string(100, 'a')},
                                {"over.bin", std::string(101, 'o')}}));
    Package p;
    // With a limit of 100, the 100-byte file is attached and the 101-byte file is not.
    ASSERT_EQ(p.Import(path, 100), kImportDone);
    ASSERT_TRUE(p.tree.FindPerson(1)->hasObjects);
    EXPECT_EQ(p.Objects(*p.tree.FindPerson(1)).objects.at(0).bytes, std::string(100, 'a'));
    EXPECT_FALSE(p.tree.FindPerson(2)->hasObjects);
    EXPECT_NE(p.log.find("** Media file over.bin is larger than 100 bytes: not attached"), std::string::npos)
        << p.log;
}

// Each package holds a person whose one media file cannot be attached; the
// log names it, and where the package holds an entry it must not read, that too.
struct Unattached {
    const char *name;
    // The FILE value is spliced into the same one-person file in every case.
    const char *file;                 // the FILE line's value
    std::vector<ZipEntry> entries;    // besides gedcom.ged
    const char *logged;
    // Left null where the package holds no entry that must be refused.
    const char *alsoLogged = nullptr;
    // A change made to the written zip. The data stay the same; only the entry's recorded size or
    // stored bytes are altered.
    enum Fault { None, DeclaredSmaller, DeclaredOver64Mb, SpoiledData } fault = None;
};

TEST(Gedzip, MediaThatCannotBeAttachedIsLogged) {
    const Unattached cases[] = {
        {"missing", "media/gone.jpg", {{"media/here.jpg", "here"}},
         "** Media file media/gone.jpg is not in the package: not attached"},
        {"url", "https://example.com/a.jpg", {},
         "** Media file https://example.com/a.jpg is a URL: not fetched, not attached"},
        {"file url", "file:///etc/passwd", {},
         "** Media file file:///etc/passwd is a URL: not fetched, not attached"},
        {"parent path", "../evil.jpg", {{"../evil.jpg", "evil"}},
         "** Media file ../evil.jpg lies outside the package: not read, not attached",
         "** Package entry ../evil.jpg refused: a link or a path leaving the package, not read"},
        {"escaped parent path", "media/%2E%2E/%2E%2E/evil.jpg", {},
         "** Media file media/%2E%2E/%2E%2E/evil.jpg lies outside the package: not read, not attached"},
        {"absolute path", "/etc/hostname", {{"/etc/hostname", "abs"}},
         "** Media file /etc/hostname lies outside the package: not read, not attached",
         "** Package entry /etc/hostname refused: a link or a path leaving the package, not read"},
        {"drive path", "C:\\photos\\a.jpg", {},
         "** Media file C:\\photos\\a.jpg lies outside the package: not read, not attached"},
        {"link entry", "media/link.jpg", {{"media/link.jpg", "/etc/passwd", true}},
         "** Media file media/link.jpg is a link in the package: refused, not attached",
         "** Package entry media/link.jpg refused: a link or a path leaving the package, not read"},
        {"size declared smaller than the data", "media/bomb.jpg",
         {{"media/bomb.jpg", std::string(100000, 'z')}},
         "** Media file media/bomb.jpg is damaged in the package: not attached", nullptr,
         Unattached::DeclaredSmaller},
        {"size declared over 64 MB", "media/huge.jpg", {{"media/huge.jpg", "small"}},
         "** Media file media/huge.jpg is larger than 64 MB: not attached", nullptr,
         Unattached::DeclaredOver64Mb},
        {"data not matching its checksum", "media/bad.jpg",
         {{"media/bad.jpg", "GOODDATA-GOODDATA", false, true}},
         "** Media file media/bad.jpg is damaged in the package: not attached", nullptr,
         Unattached::SpoiledData},
    };
    for (const Unattached &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Ged7({"0 @I1@ INDI", "1 NAME Ann /Lee/", "1 OBJE", "2 FILE"});
        // "2 FILE\n" is 7 characters long, and it is replaced by the line with this case's value.
        text.replace(text.find("2 FILE\n"), 7, std::string("2 FILE ") + c.file + "\n");
        std::vector<ZipEntry> entries = {{"gedcom.ged", text}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        const std::string path = TempPath("unattached.gdz");
        ASSERT_TRUE(WriteZip(path, entries));
        if (c.fault == Unattached::DeclaredSmaller) {
            // The entry claims 10 bytes but holds 100000, so reading it must stop and report
            // damage.
            ASSERT_TRUE(DeclareSize(path, "media/bomb.jpg", 10));
        }
        if (c.fault == Unattached::DeclaredOver64Mb) {
            // The entry claims one byte more than the embedding limit, which the message names as
            // 64 MB, while the real data are only five bytes.
            ASSERT_TRUE(DeclareSize(path, "media/huge.jpg", std::uint32_t(kMaxEmbeddedBytes + 1)));
        }
        if (c.fault == Unattached::SpoiledData) {
            // The stored bytes are altered after writing, which gives the checksum mismatch this
            // case is named for.
            ASSERT_TRUE(Spoil(path, "GOODDATA-GOODDATA"));
        }
        Package p;
        ASSERT_EQ(p.Import(path), kImportDone) << p.log;
        ASSERT_TRUE(p.tree.FindPerson(1));
        EXPECT_FALSE(p.tree.FindPerson(1)->hasObjects);
        // Each message must directly follow the person's "Record = @I1@ INDI" line in the CR LF
        // log.
        EXPECT_NE(p.log.find("Record = @I1@ INDI\r\n" + std::string(c.logged) + "\r\n"), std::string::npos)
            << p.log;
        if (c.alsoLogged) {
            EXPECT_NE(p.log.find(c.alsoLogged), std::string::npos) << p.log;
        }
    }
}

TEST(Gedzip, MediaRecordOfNoPersonOrFamilyIsLogged) {
    const std::string path = TempPath("loose.gdz");
    ASSERT_TRUE(WriteZip(path, {{"gedcom.ged", Ged7({"0 @I1@ INDI", "0 @O9@ OBJE", "1 FILE a.jpg",
                                                     "0 @I2@ INDI", "1 OBJE @O7@"})},
                                {"a.jpg", "a"}}));
    Package p;
    ASSERT_EQ(p.Import(path), kImportDone);
    // An OBJE record that no person or family points to is logged with its FILE line shown below
    // it. A pointer to an undefined @O7@ is logged under I2, and a.jpg stays unattached.
    EXPECT_NE(p.log.find("Record = @O9@ OBJE\r\n** Media record pointed to by no person or family: "
                         "not attached\r\n   +1 FILE a.jpg"),
              std::string::npos)
        << p.log;
    EXPECT_NE(p.log.find("Record = @I2@ INDI\r\n** OBJE @O7@ undefined: nothing attached"), std::string::npos)
        << p.log;
    EXPECT_NE(p.log.find("** Package file a.jpg is attached to no person or family"), std::string::npos);
}

// A package that cannot be read is told, and nothing of it is imported.
TEST(Gedzip, DamagedPackageOrOneWithoutGedcomImportsNothing) {
    const std::string good = TempPath("good.gdz");
    ASSERT_TRUE(WriteZip(good, {{"gedcom.ged", Ged7({"0 @I1@ INDI", "1 NAME Ann /Lee/"})}}));
    const std::string whole = FileBytes(good);
    struct Case {
        const char *name;
        std::string bytes;
        const char *told;
    } cases[] = {
        {"not a zip", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n",
         "The GEDZIP package is damaged (Not a zip archive). Nothing was imported."},
        {"cut short", whole.substr(0, whole.size() - 30), "The GEDZIP package is damaged ("},
        {"no gedcom.ged", "", "The GEDZIP package holds no gedcom.ged. Nothing was imported."},
        {"gedcom.ged spoiled", "", "The gedcom.ged of the GEDZIP package is damaged. Nothing was imported."},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath("bad.gdz");
        if (std::string(c.name) == "no gedcom.ged") {
            ASSERT_TRUE(WriteZip(path, {{"family.ged", Ged7({"0 @I1@ INDI"})}, {"a.jpg", "a"}}));
        } else if (std::string(c.name) == "gedcom.ged spoiled") {
            ASSERT_TRUE(WriteZip(path, {{"gedcom.ged", Ged7({"0 @I1@ INDI", "1 NAME Ann /Lee/"}), false, true}}));
            ASSERT_TRUE(Spoil(path, "Ann /Lee/"));
        } else {
            // The first two cases write raw bytes: a plain GEDCOM text and the cut zip.
            WriteFileBytes(path, c.bytes);
        }
        Package p;
        // A person added before the import must still be the tree's only record afterwards.
        p.tree.AddPerson()->SetNames("KEPT", "Open");  // the open tree stays as it was
        EXPECT_EQ(p.Import(path), kImportNotGedcom);
        ASSERT_EQ(p.prompts.told.size(), 1u);
        // Each message starts with the caption, then "|", then the text. Matching only the start
        // allows for the cut-short case, whose reason in brackets varies.
        EXPECT_EQ(p.prompts.told[0].rfind(std::string(kImportCaption) + "|" + c.told, 0), 0u)
            << p.prompts.told[0];
        EXPECT_EQ(p.tree.RecordCount(), 1u);
        // A package that cannot be read leaves the log empty as well as the tree.
        EXPECT_TRUE(p.log.empty());
    }
    Package p;
    // A path that does not exist gives kImportCannotOpen, not kImportNotGedcom.
    EXPECT_EQ(p.Import(TempPath("absent.gdz")), kImportCannotOpen);
}

}  // namespace
