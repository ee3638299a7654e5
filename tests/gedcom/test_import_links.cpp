// Linking, the FAMS/FAMC fallback, importing into the open tree, further
// volumes, limits and stopping.
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/record_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

TEST(ImportLinks, FamilyRecordsLinkParentsByTheirSexAndChildrenOnce) {
    FamilyTree tree;
    // I1 is a woman named as HUSB, and I3 is listed as a child in both F1 and F2.
    ImportText(Gedcom({"0 @I1@ INDI", "1 SEX F", "0 @I2@ INDI", "1 SEX M", "0 @I3@ INDI",
                       "0 @F1@ FAM", "1 HUSB @I1@", "1 CHIL @I3@", "0 @F2@ FAM", "1 CHIL @I3@",
                       "1 HUSB @I2@"}),
               tree);
    Family *f1 = tree.FindFamily(1), *f2 = tree.FindFamily(2);
    // A HUSB who is a woman becomes the mother.
    EXPECT_EQ(f1->mother, tree.FindPerson(1));
    EXPECT_EQ(f1->father, nullptr);
    EXPECT_EQ(f2->father, tree.FindPerson(2));
    // A child already in a family stays there.
    EXPECT_EQ(tree.FindPerson(3)->parentFamily, f1);
    // F2's CHIL for I3 is dropped, since I3 already has F1.
    EXPECT_TRUE(f2->children.empty());
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportLinks, PersonsWithoutSexTakeTheirRoleAndNobodyIsPushedOut) {
    FamilyTree tree;
    // I1 and I2 have no SEX line, while I3 and I4 are both men.
    ImportText(Gedcom({"0 @I1@ INDI", "0 @I2@ INDI", "0 @I3@ INDI", "1 SEX M", "0 @I4@ INDI", "1 SEX M",
                       "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "0 @F2@ FAM", "1 HUSB @I3@",
                       "1 WIFE @I4@"}),
               tree);
    Family *f1 = tree.FindFamily(1), *f2 = tree.FindFamily(2);
    EXPECT_EQ(f1->father, tree.FindPerson(1));
    EXPECT_EQ(f1->mother, tree.FindPerson(2));
    // I2 had no SEX line, so this value was set by the import from its role in F1.
    EXPECT_EQ(tree.FindPerson(2)->sex, 2);
    // A male WIFE would take the father's place; the husband keeps it.
    EXPECT_EQ(f2->father, tree.FindPerson(3));
    EXPECT_EQ(f2->mother, nullptr);
    // The male WIFE is not linked to F2 in any way, not even as a spouse.
    EXPECT_TRUE(tree.FindPerson(4)->marriages.empty());
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportLinks, FamsAndFamcFillWhatTheFamilyRecordLacks) {
    FamilyTree tree;
    // F1 names only its WIFE. I1 and I4, both men, list F1 through FAMS, and I3 lists it through
    // FAMC. I5's FAMC points at F2, but F3 lists I5 as a child.
    ImportText(Gedcom({"0 @I1@ INDI", "1 SEX M", "1 FAMS @F1@", "0 @I2@ INDI", "1 SEX F",
                       "1 FAMS @F1@", "0 @I3@ INDI", "1 FAMC @F1@", "0 @I4@ INDI", "1 SEX M",
                       "1 FAMS @F1@", "0 @I5@ INDI", "1 FAMC @F2@", "0 @F1@ FAM", "1 WIFE @I2@",
                       "0 @F2@ FAM", "0 @F3@ FAM", "1 CHIL @I5@"}),
               tree);
    Family *f1 = tree.FindFamily(1);
    // The family record had no HUSB, so I1's FAMS fills the father's place.
    EXPECT_EQ(f1->father, tree.FindPerson(1));
    EXPECT_EQ(f1->mother, tree.FindPerson(2));
    // The family record had no CHIL, so the FAMC links I3 as a child.
    EXPECT_EQ(tree.FindPerson(3)->parentFamily, f1);
    // The place is taken by I1: I4 is not added.
    EXPECT_TRUE(tree.FindPerson(4)->marriages.empty());
    // The family record's CHIL wins over FAMC.
    EXPECT_EQ(tree.FindPerson(5)->parentFamily, tree.FindFamily(3));
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportLinks, CircularFilesStayConsistent) {
    FamilyTree tree;
    // Both spouses of F1 are also its children, and in F2 they swap roles. Only consistency is
    // checked, not which of these links survive.
    ImportText(Gedcom({"0 @I1@ INDI", "1 SEX M", "0 @I2@ INDI", "1 SEX F", "0 @F1@ FAM", "1 HUSB @I1@",
                       "1 WIFE @I2@", "1 CHIL @I1@", "1 CHIL @I2@", "0 @F2@ FAM", "1 HUSB @I2@",
                       "1 WIFE @I1@"}),
               tree);
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportOwnFiles, NumbersCanvasDataAndStartupFamily) {
    FamilyTree tree;
    // The SOUR names this program, so the xref numbers, the startup family and the canvas data
    // (_BLOB, _FBLOB, _MBLOB, _PCODE, _PNAME, _FRECT) are read.
    Imported r = ImportText("0 HEAD\n1 SOUR Tarvish V3.02\n1 _SFAM 12\n1 _SFAM 13\n"
                            "0 @I27@ INDI\n1 SEX M\n1 _BLOB 10 20\n0 @I5@ INDI\n1 SEX F\n1 _BLOB 1 2\n"
                            "0 @I0@ INDI\n0 @F12@ FAM\n1 HUSB @I5@\n1 _FBLOB 5 6\n1 _MBLOB 7 8\n"
                            "1 _PCODE F12\n1 _PNAME A = B\n1 _FRECT 1 2 300 400\n0 @F3@ FAM\n1 CHIL @I27@\n0 TRLR\n",
                            tree);
    // Of the two _SFAM lines, the startup family is 12, the first one.
    EXPECT_EQ(tree.startupFamily, 12);
    ASSERT_NE(tree.FindPerson(27), nullptr);
    ASSERT_NE(tree.FindPerson(5), nullptr);
    // I0 has no usable number and gets the next one.
    EXPECT_NE(tree.FindPerson(28), nullptr);
    // I27 and I5 keep their numbers, and I0 takes the next number after the highest, 27 + 1 = 28.
    EXPECT_EQ(tree.lastPersonCode.number, 28);
    Family *f12 = tree.FindFamily(12);
    ASSERT_NE(f12, nullptr);
    // HUSB @I5@ names a woman, so I5 becomes the mother, as in the first test of this file.
    EXPECT_EQ(f12->mother, tree.FindPerson(5));
    // The father point has no father; the mother point stays.
    EXPECT_FALSE(f12->fatherPoint);
    EXPECT_EQ(f12->motherPoint, (CanvasPoint{7, 8}));
    EXPECT_EQ(f12->boxRect, (BoxRect{1, 2, 300, 400}));
    EXPECT_EQ(f12->boxCodeText, "F12");
    EXPECT_EQ(f12->boxNamesText, "A = B");
    EXPECT_FALSE(f12->isUnplaced);
    // F3 had no _FRECT line, so it is left unplaced.
    EXPECT_TRUE(tree.FindFamily(3)->isUnplaced);
    EXPECT_EQ(tree.FindPerson(27)->childPoint, (CanvasPoint{10, 20}));
    // I5 is a child nowhere, so its _BLOB is dropped.
    EXPECT_FALSE(tree.FindPerson(5)->childPoint);  // not a child anywhere
    EXPECT_EQ(tree.CheckInvariants(), "");
    // The imported tree counts as changed, and it has no tree file yet.
    EXPECT_TRUE(tree.isChanged);
    EXPECT_FALSE(tree.hasTreeFile);
}

TEST(ImportIntoOpenTree, RecordsAreRenumberedAndBoxCodesFollow) {
    FamilyTree tree;
    // The open tree already holds persons 1 to 4 and family 1.
    for (int i = 0; i < 4; ++i) tree.AddPerson();
    tree.AddFamily();
    tree.fileName = "open.tre";
    ImportOptions o;
    o.createNewTree = false;
    o.importIntoCurrentTree = true;
    // The SOUR names this program, so the file's _PCODE of "F1" would be taken.
    Imported r = ImportText("0 HEAD\n1 SOUR Tarvish\n0 @I5@ INDI\n1 NAME New /One/\n0 @F1@ FAM\n"
                            "1 HUSB @I5@\n1 _PCODE F1\n0 TRLR\n",
                            tree, o);
    // 4 + 1 existing records and 1 + 1 imported records give 7.
    EXPECT_EQ(tree.RecordCount(), 7u);
    Person *p = tree.FindPerson(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->surname, "ONE");
    Family *f = tree.FindFamily(2);
    ASSERT_NE(f, nullptr);
    // The file's box code "F1" is replaced by the text CodeText gives for the family's new code,
    // 2.
    EXPECT_EQ(f->boxCodeText, CodeText(f->code, false));
    EXPECT_EQ(f->father, p);
    // The open tree keeps its file name.
    EXPECT_EQ(tree.fileName, "open.tre");
    EXPECT_EQ(tree.lastPersonCode.number, 5);
    EXPECT_EQ(tree.lastFamilyCode.number, 2);
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportLimits, CountersAndTheOpenTreesRecordsAreRespected) {
    FamilyTree tree;
    // With the last person number at 16382, I1 gets 16383 and I2 gets none. The tree ends with
    // that person and F1.
    tree.lastPersonCode.number = 16382;
    ImportOptions o;
    o.createNewTree = false;
    o.importIntoCurrentTree = true;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "1 HUSB @I2@"}), tree, o);
    EXPECT_NE(tree.FindPerson(16383), nullptr);
    EXPECT_EQ(tree.RecordCount(), 2u);
    EXPECT_NE(r.log.find("\r\nRecord = @I2@ INDI\r\n** Cannot create any more... Person ignored\r\n"),
              std::string::npos);
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportLimits, AFullOpenTreeTakesNoMore) {
    FamilyTree tree;
    // The tree is filled to kMaxTreeRecords before the import.
    for (std::size_t i = 0; i < kMaxTreeRecords; ++i) tree.AddPerson();
    ImportOptions o;
    o.createNewTree = false;
    o.importIntoCurrentTree = true;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "0 @F1@ FAM", "1 CHIL @I1@"}), tree, o);
    EXPECT_EQ(tree.RecordCount(), kMaxTreeRecords);
    // The family is refused too, and the count stays at the limit.
    EXPECT_NE(r.log.find("** Cannot create any more... Family ignored"), std::string::npos);
}

class CancelAfter : public NoProgress {
public:
    explicit CancelAfter(int records) : left_(records) {}
    // This answers no to the first `records` calls and yes after that. With 2, the third call sees
    // left_ at -1.
    bool CancelRequested() override { return --left_ < 0; }

private:
    int left_;
};

TEST(ImportStopping, ACancelLeavesTheOpenTreeUnchanged) {
    FamilyTree tree;
    tree.AddPerson();
    tree.fileName = "kept.tre";
    const std::string text = Gedcom({"0 @I1@ INDI", "0 @I2@ INDI", "0 @I3@ INDI"});
    // request.bytes points into text, so text must outlive ImportGedcom.
    std::string_view bytes(text);
    std::string log;
    GedcomImportRequest request;
    request.path = "x.ged";
    request.bytes = &bytes;
    request.logText = &log;
    ScriptedPrompts prompts;
    CancelAfter progress(2);
    // The cancel comes after part of the file was read, yet the open tree keeps its one person and
    // its file name.
    EXPECT_EQ(ImportGedcom(request, tree, prompts, progress, nullptr), kImportStopped);
    EXPECT_EQ(tree.RecordCount(), 1u);
    EXPECT_EQ(tree.fileName, "kept.tre");
}

TEST(ImportVolumes, FurtherVolumesAreAskedForAndRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TestTempDir()) / "gedcom_volumes";
    fs::create_directories(dir);
    auto write = [](const fs::path &p, const char *text) {
        std::FILE *f = std::fopen(p.string().c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
    };
    // The first volume has no TRLR and ends in the middle of I1's BIRT. The second volume goes on
    // with that event's PLAC.
    write(dir / "tree.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Split/\n1 BIRT\n");
    write(dir / "tree.g00", "2 PLAC Rome\n0 @I2@ INDI\n");
    FamilyTree tree;
    GedcomImportRequest request;
    request.path = (dir / "tree.ged").string();
    std::string log;
    request.logText = &log;
    request.options.displayHeaderAndSubmitter = false;
    ScriptedPrompts prompts;
    // Ok for tree.g00, which exists, Ok for tree.g01, which does not, and then Cancel when the
    // request for g01 is repeated.
    prompts.answers = {PromptAnswer::Ok, PromptAnswer::Ok, PromptAnswer::Cancel};
    NoProgress progress;
    ASSERT_EQ(ImportGedcom(request, tree, prompts, progress, nullptr), kImportDone);
    ASSERT_EQ(prompts.asked.size(), 3u);
    // The next volume is named by GedcomVolumeName, starting at 00.
    EXPECT_EQ(prompts.asked[0], "Insert disk with file " + (dir / "tree.g00").string());
    // tree.g01 is missing: asked again until Cancel.
    EXPECT_EQ(prompts.asked[1], "Insert disk with file " + (dir / "tree.g01").string());
    EXPECT_EQ(prompts.asked[2], prompts.asked[1]);
    ASSERT_NE(tree.FindPerson(1), nullptr);
    // The PLAC from the second file lands under the BIRT from the first, so a record carries on
    // across volumes.
    EXPECT_EQ(tree.FindPerson(1)->birth.place, "Rome");
    EXPECT_NE(tree.FindPerson(2), nullptr);  // the record cut by the missing volume
    // Without a TRLR, the log marks the file as ended early.
    EXPECT_NE(log.find("************ TRLR not found ************"), std::string::npos);
}

TEST(ImportVolumes, VolumeNamesKeepThePathsCase) {
    EXPECT_EQ(GedcomVolumeName("/Home/Tree.GED", 0), "/Home/Tree.G00");
    EXPECT_EQ(GedcomVolumeName("/home/tree.ged", 11), "/home/tree.g11");
    // The name is cut at its first dot, and the letter takes the case of that extension's first
    // letter. "a.Ged.ged" with 2 gives "a.G02".
    EXPECT_EQ(GedcomVolumeName("a.Ged.ged", 2), "a.G02");
}

}  // namespace

// The xref table: keys alike in their number but not in their text stay
// apart, letter case does not, and a file far larger than its first guess
// grows the table without losing a link.
TEST(ImportXrefs, KeysSharingANumberStayApartAndCaseIsIgnored) {
    FamilyTree tree;
    // I1, I01 and I001 share the number 1 but are three persons. @i1@ and @i001@ differ from their
    // targets only in case, while @I0001@ and @X1@ match nothing.
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 SEX M", "0 @I01@ INDI", "1 SEX F",
                                    "0 @I001@ INDI", "0 @F1@ FAM", "1 HUSB @i1@", "1 WIFE @I01@",
                                    "1 CHIL @i001@", "1 CHIL @I0001@", "1 CHIL @X1@"}),
                            tree);
    ASSERT_EQ(r.result, kImportDone);
    Family *f = tree.FindFamily(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->father, tree.FindPerson(1));
    EXPECT_EQ(f->mother, tree.FindPerson(2));
    // Only @i001@ links as a child. The other two CHIL lines are logged as undefined.
    ASSERT_EQ(f->children.size(), 1u);
    EXPECT_EQ(f->children[0], tree.FindPerson(3));
    EXPECT_NE(r.log.find("** Reference undefined : @I0001@"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("** Reference undefined : @X1@"), std::string::npos) << r.log;
    EXPECT_EQ(tree.CheckInvariants(), "");
}

TEST(ImportXrefs, ManyRecordsReferredToBeforeTheyComeAllLink) {
    // 1500 families and 3000 persons, 4500 records in all.
    constexpr int kFamilies = 1500;
    std::string text = "0 HEAD\n1 CHAR ANSI\n";
    // Persons first, each pointing at a family still to come, under xrefs
    // that are not in order.
    for (int i = 1; i <= 2 * kFamilies; ++i) {
        // 7919 shares no factor with 3000, so n runs through 1 to 3000 exactly once, out of order.
        // With i = 1, 7919 % 3000 = 1919 and n = 1920, a woman pointing at FAM960.
        const int n = (i * 7919) % (2 * kFamilies) + 1;
        text += "0 @P" + std::to_string(n) + "@ INDI\n1 SEX " + (n % 2 ? "M" : "F") +
                "\n1 FAMS @FAM" + std::to_string((n + 1) / 2) + "@\n";
    }
    // All families come after all persons and name no members. Every link therefore rests on a
    // FAMS that was read before its family existed.
    for (int f = 1; f <= kFamilies; ++f) text += "0 @FAM" + std::to_string(f) + "@ FAM\n";
    text += "0 TRLR\n";
    FamilyTree tree;
    Imported r = ImportText(text, tree);
    ASSERT_EQ(r.result, kImportDone);
    ASSERT_EQ(tree.RecordCount(), std::size_t(3 * kFamilies));
    std::size_t couples = 0;
    tree.ForEach([&](const TreeRecord &record) {
        if (!record.IsFamily()) return;
        const Family &f = static_cast<const Family &>(record);
        // Persons 2k-1 and 2k should be the father and mother of FAMk. A family counts only when
        // both places are filled and each spouse has exactly that one marriage.
        if (f.father && f.mother && f.father->marriages.size() == 1 &&
            f.mother->marriages.size() == 1)
            ++couples;
    });
    EXPECT_EQ(couples, std::size_t(kFamilies));
    // Only the start of the log is shown on failure, to keep the output short.
    EXPECT_EQ(r.log.find("undefined"), std::string::npos) << r.log.substr(0, 300);
    EXPECT_EQ(tree.CheckInvariants(), "");
}
