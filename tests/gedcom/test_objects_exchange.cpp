// Attached objects through our own GEDCOM export and import: embedded and
// linked objects of people and families come back byte for byte, and are
// kept by a save and reopen of the imported tree.
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedzip.h"
#include "gedcom7_validator.h"
#include "gedcom_fixture.h"
#include "model/scratch_objects_file.h"
#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/safe_save.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Builds 768 bytes: every value from 0 to 255, in order, three times over. The object data
// therefore holds NUL, CR, LF and every high byte that a text conversion or a line split could
// alter.
std::string AllByteValues() {
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) bytes += char(b);
    return bytes;
}

// Fills an embedded object whose data travels inside the list. The name comes from NextObjectName
// on each call, and the plain GEDCOM round trip expects that same name back, because whole lists
// are compared.
AttachedObject Embedded(const std::string &description, const std::string &fileName,
                        const std::string &mime, const std::string &bytes, std::uint8_t print) {
    AttachedObject o;
    o.description = description;
    o.name = NextObjectName();
    o.printWithNotes = print;
    o.kind = std::uint8_t(ObjectKind::Embedded);
    o.mimeType = mime;
    o.fileName = fileName;
    o.bytes = bytes;
    return o;
}

// Fills a linked object. Only the description and path vary, the MIME type and file name are
// fixed, and no bytes are set, so the list holds the path and not the file's contents.
AttachedObject Linked(const std::string &description, const std::string &path) {
    AttachedObject o;
    o.description = description;
    o.name = NextObjectName();
    o.kind = std::uint8_t(ObjectKind::Linked);
    o.mimeType = "application/pdf";
    o.fileName = "census 1881.pdf";
    o.path = path;
    return o;
}

// A tree with the files around it that open and close object lists.
struct Files {
    // Creates the scratch file in the test temp folder before the tree is pointed at it, so lists
    // closed or imported later have a place to be written. A failing Create is reported but does
    // not stop the test.
    Files() {
        EXPECT_TRUE(scratch.Create(TestTempDir()));
        tree.SetObjectsStore(&scratch);
    }
    ScratchObjectsFile scratch;
    FamilyTree tree;
    ScriptedPrompts prompts;
    NoProgress progress;
    // Declared last because members are built in declaration order, and TreeFiles takes the four
    // members above it by reference.
    TreeFiles files{tree, scratch, prompts, progress};
};

// Writes the tree to a temp file of the given name and returns its path. It expects a result of 1
// and no message told, so any warning during the export fails the calling test.
std::string Export(Files &from, bool objects, const std::string &name, bool gedcom7 = false) {
    GedcomExportRequest request;
    request.path = TempPath(name);
    request.options.exportObjects = objects;
    request.options.gedcom7 = gedcom7;
    request.options.exportProgramData = true;
    // The export reads each record's stored list through this callback. It captures the Files by
    // reference, which holds because the request does not outlive this function.
    request.openObjects = [&from](const TreeRecord &record, std::string &bytes) {
        return from.files.OpenObjects(record, bytes);
    };
    EXPECT_EQ(ExportGedcom(request, from.tree, from.prompts, from.progress), 1);
    EXPECT_TRUE(from.prompts.told.empty());
    return request.path;
}

// Imports the file at path into the given Files and returns the import's result code. The log text
// goes to *log.
int ImportInto(Files &into, const std::string &path, std::string *log) {
    // Built once and shared by every import in this file. The request keeps only its address, so
    // it must outlive each call.
    static const ModelContext context = TestContext();
    GedcomImportRequest request;
    request.path = path;
    request.logText = log;
    request.context = &context;
    request.options.displayHeaderAndSubmitter = false;
    // Points the import at the destination's scratch file, where imported lists are stored;
    // OpenRecordObjects later reads them from there.
    request.scratch = &into.scratch;
    return ImportGedcom(request, into.tree, into.prompts, into.progress, nullptr);
}

// Reads a record's stored list and expects success. A record without objects comes back as an
// empty list, as Mary's does below.
ObjectListData Open(Files &f, const TreeRecord &record) {
    ObjectListData list;
    EXPECT_TRUE(OpenRecordObjects(f.files, f.prompts, record, list));
    return list;
}

class ObjectsExchange : public ::testing::Test {
protected:
    // Builds three persons and one family. John gets two embedded objects and one linked, the
    // family one embedded, Mary an emptied list and Tom none. Tom is added third, so he is person
    // 3, which the tests use directly.
    void SetUp() override {
        john = source.tree.AddPerson();
        john->SetNames("SMITH", "John");
        mary = source.tree.AddPerson();
        mary->SetNames("JONES", "Mary");
        mary->SetSex(2);
        Person *plain = source.tree.AddPerson();
        plain->SetNames("SMITH", "Tom");
        family = source.tree.AddFamily();
        source.tree.LinkParent(john, family, kAppendPosition);
        source.tree.LinkParent(mary, family, kAppendPosition);

        // The image holds every byte value, the letter holds CR LF pairs, and the linked
        // description holds Greek and CJK letters, so both the data and the texts of the list must
        // pass unchanged.
        johnList.objects = {
            Embedded("Portrait \u00e9t\u00e9 1900", "portrait.png", "image/png", AllByteValues(), 1),
            Embedded("Letter", "letter.txt", "text/plain", "Dear Mary,\r\nAll is well.\r\n", 0),
            Linked("Census \u03a3\u03c0\u03cd\u03c1\u03bf\u03c2 \u6bdb", "/srv/scans/census 1881.pdf")};
        // 5000 bytes of one value make this list span many continuation lines on export.
        familyList.objects = {Embedded("Certificate", "marriage.pdf", "application/pdf",
                                       std::string(5000, '\x7F'), 1)};
        ASSERT_TRUE(CloseRecordObjects(source.files, *john, johnList));
        ASSERT_TRUE(CloseRecordObjects(source.files, *family, familyList));
        // A list emptied again is not written.
        ObjectListData emptied;
        ASSERT_TRUE(CloseRecordObjects(source.files, *mary, emptied));
    }
    Files source;
    Person *john = nullptr, *mary = nullptr;
    Family *family = nullptr;
    ObjectListData johnList, familyList;
};

// Exports with objects and imports into a fresh tree. It then checks every record and list,
// including records without objects, saves and reopens the tree, and exports once more.
TEST_F(ObjectsExchange, EmbeddedAndLinkedObjectsComeBackByteForByte) {
    const std::string path = Export(source, true, "objects.ged");
    const std::string text = ReadAll(path);
    // With objects exported, each list is written as a level-1 _OBJS value.
    EXPECT_NE(text.find("1 _OBJS "), std::string::npos);

    Files back;
    std::string log;
    ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
    EXPECT_TRUE(back.prompts.told.empty());
    // Equal record counts mean no record was added or lost because of the objects.
    ASSERT_EQ(back.tree.RecordCount(), source.tree.RecordCount());
    const Person *readJohn = back.tree.FindPerson(john->code.number);
    const Person *readMary = back.tree.FindPerson(mary->code.number);
    const Family *readFamily = back.tree.FindFamily(family->code.number);
    ASSERT_TRUE(readJohn && readMary && readFamily);
    EXPECT_TRUE(readJohn->hasObjects);
    EXPECT_TRUE(readFamily->hasObjects);
    EXPECT_FALSE(readMary->hasObjects);
    // Person 3 is Tom, who never had a list.
    EXPECT_FALSE(back.tree.FindPerson(3)->hasObjects);

    const ObjectListData johnBack = Open(back, *readJohn);
    EXPECT_EQ(johnBack, johnList);
    // Besides field-by-field equality, the encoded bytes of the lists must match, so nothing the
    // comparison skips can differ.
    EXPECT_EQ(EncodeObjectList(johnBack), EncodeObjectList(johnList));
    EXPECT_EQ(Open(back, *readFamily), familyList);
    EXPECT_TRUE(Open(back, *readMary).objects.empty());

    // The imported lists live in the scratch file; a save takes them along,
    // in the file version that keeps the Greek description (asked once).
    const std::string tre = TempPath("imported.tre");
    back.prompts.answers = {PromptAnswer::Ok};
    ASSERT_TRUE(back.files.SaveTreeTo(tre, nullptr));
    EXPECT_EQ(back.prompts.asked.size(), 1u);
    Files reopened;
    // A fresh Files opens the saved tree; OpenResult::Installed is the only result accepted, and
    // both lists must then equal the originals.
    ASSERT_EQ(reopened.files.OpenTreeFile(tre, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    EXPECT_EQ(Open(reopened, *reopened.tree.FindPerson(john->code.number)), johnList);
    EXPECT_EQ(Open(reopened, *reopened.tree.FindFamily(family->code.number)), familyList);
    EXPECT_TRUE(reopened.prompts.told.empty());

    // Exported again from the imported tree, the file is the same.
    EXPECT_EQ(ReadAll(Export(back, true, "objects.ged")), text);
}

// An object list as our exports write it in hex: type, header, one object
// with its description, name, print flag and data.
std::string ListBytes(const std::string &description, const std::string &name) {
    // Every number in the list is written as 16 bits, low byte first; the leading values are used
    // as they stand.
    std::string b;
    // Writes the low byte of v and then v shifted right by 8, so a value above 65535 does not fit;
    // the texts passed here stay short.
    auto u16 = [&b](std::size_t v) { b += char(v & 0xFF), b += char(v >> 8); };
    u16(50), u16(1), u16(5), u16(1);
    u16(110);
    // The lengths are byte counts of the text as given. The same description in Windows-1252 and
    // in UTF-8 therefore gets different length fields: "Portr\xE4t \x80" is 9 bytes, its UTF-8
    // counterpart in the first case below is 12.
    u16(description.size());
    b += description;
    u16(name.size());
    b += name;
    b += '\x01';
    // The explicit length 7 is needed because the literal holds NUL bytes, and a std::string built
    // from a bare char pointer would stop at the first of them.
    b += std::string("\x03\0\0\0xyz", 7);
    return b;
}

// Turns raw list bytes into the text lines an export writes. Each line takes 24 bytes, written as
// two uppercase hex digits and a blank; the first line is tagged "1 _OBJS " and the rest "2 CONT
// ". A 50-byte list gives lines of 24, 24 and 2 bytes.
std::string AsObjsLines(const std::string &list) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string lines;
    for (std::size_t at = 0; at < list.size(); at += 24) {
        lines += at == 0 ? "1 _OBJS " : "2 CONT ";
        for (std::size_t i = at; i < list.size() && i < at + 24; ++i) {
            // The cast to unsigned char keeps bytes above 0x7F from becoming negative and indexing
            // kHex out of range after the shift.
            const auto b = static_cast<unsigned char>(list[i]);
            lines += kHex[b >> 4];
            lines += kHex[b & 15];
            // Every byte, including the last of a line, is followed by a blank, so each line ends
            // in a space before its newline.
            lines += ' ';
        }
        lines += "\n";
    }
    return lines;
}

// Lists of older exports hold Windows-1252 texts: they come in as UTF-8, as
// every list in memory; a list already in UTF-8 comes in as it is.
TEST(ObjectsInOlderFiles, Windows1252TextsOfAListBecomeUtf8) {
    // Each case pairs the list as it stands in the file with the list expected in memory after the
    // import.
    struct Case {
        std::string inFile, kept;
    } cases[] = {
        {ListBytes("Portr\xE4t \x80", "Object1"), ListBytes("Portr\u00e4t \u20ac", "Object1")},
        {ListBytes("Portr\u00e4t \u03a3", "Object1"), ListBytes("Portr\u00e4t \u03a3", "Object1")},
        {ListBytes("plain", "Obj\xE9"), ListBytes("plain", "Obj\u00e9")},
    };
    // All cases reuse one file name; each pass rewrites the file and imports it into a fresh
    // Files.
    for (const Case &c : cases) {
        const std::string path = TempPath("older objects.ged");
        // The binary stream writes the LF line ends unchanged. The temporary stream is flushed and
        // closed at the end of this statement, before the import reads the file.
        std::ofstream(path, std::ios::binary)
            << "0 HEAD\n1 SOUR TARVISH\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME A /B/\n" + AsObjsLines(c.inFile) + "0 TRLR\n";
        Files back;
        std::string log;
        ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
        // An empty log means the conversion was not reported as a loss.
        EXPECT_EQ(log, "");
        const Person *person = back.tree.FindPerson(1);
        ASSERT_TRUE(person && person->hasObjects);
        std::string bytes;
        ASSERT_TRUE(back.files.OpenObjects(*person, bytes));
        // The whole stored list, length fields included, must equal the expected bytes, so the
        // import has to rewrite the lengths as well as the texts.
        EXPECT_EQ(bytes, c.kept);
    }
}

// GEDCOM 7.0 carries the object lists as program data under a declared tag.
TEST_F(ObjectsExchange, InGedcom7TheListsComeBackByteForByte) {
    const std::string path = Export(source, true, "objects7.ged", true);
    const std::string text = ReadAll(path);
    // The header declares _OBJS with a URI on a level-2 TAG line, and each list is still written
    // as a level-1 _OBJS value.
    EXPECT_NE(text.find("2 TAG _OBJS https://"), std::string::npos);
    EXPECT_NE(text.find("1 _OBJS "), std::string::npos);
    Files back;
    std::string log;
    ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
    // No SubTag entry in the log means the import took the declared _OBJS as a known tag and did
    // not report it as unused.
    EXPECT_EQ(log.find("SubTag"), std::string::npos) << log;
    const Person *readJohn = back.tree.FindPerson(john->code.number);
    const Family *readFamily = back.tree.FindFamily(family->code.number);
    ASSERT_TRUE(readJohn && readFamily);
    EXPECT_EQ(Open(back, *readJohn), johnList);
    EXPECT_EQ(Open(back, *readFamily), familyList);
    EXPECT_FALSE(back.tree.FindPerson(mary->code.number)->hasObjects);
}

TEST_F(ObjectsExchange, WithoutTheOptionNoObjectsAreWritten) {
    const std::string path = Export(source, false, "no objects.ged");
    // Neither _OBJS lines nor any continuation lines appear, and John imports without objects.
    EXPECT_EQ(ReadAll(path).find("1 _OBJS"), std::string::npos);
    EXPECT_EQ(ReadAll(path).find("2 CONT "), std::string::npos);
    Files back;
    std::string log;
    ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
    EXPECT_FALSE(back.tree.FindPerson(john->code.number)->hasObjects);
    EXPECT_TRUE(Open(back, *back.tree.FindPerson(john->code.number)).objects.empty());
}

TEST_F(ObjectsExchange, ACutObjectsValueAttachesNothingAndTheRestImports) {
    std::string text = ReadAll(Export(source, true, "cut.ged"));
    // Drop the last continuation line of John's objects (the next record follows them).
    const std::size_t start = text.find("1 _OBJS ");
    // start is the first list in the file.
    ASSERT_NE(start, std::string::npos);
    // end is the CR LF before the next level-0 line, which closes the record that holds the list.
    const std::size_t end = text.find("\r\n0 ", start);
    ASSERT_NE(end, std::string::npos);
    // Searching backwards from just before end finds the last continuation line of that record.
    // The check below makes sure the match is not a line that lies before the list.
    const std::size_t lastCont = text.rfind("\r\n2 CONT ", end - 1);
    ASSERT_GT(lastCont, start);
    // Erasing from that line's leading CR LF up to end removes the whole line but keeps one CR LF
    // before the next record. The file stays well formed and only the value is short.
    text.erase(lastCont, end - lastCont);
    const std::string path = TempPath("cut edited.ged");
    std::ofstream(path, std::ios::binary) << text;

    Files back;
    std::string log;
    // The shortened value must not make the import fail. All records still arrive, John without
    // any list, and the family's list, stored under its own record, is unchanged.
    ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
    ASSERT_EQ(back.tree.RecordCount(), source.tree.RecordCount());
    const Person *readJohn = back.tree.FindPerson(john->code.number);
    EXPECT_EQ(readJohn->surname, "SMITH");
    EXPECT_FALSE(readJohn->hasObjects);
    EXPECT_TRUE(Open(back, *readJohn).objects.empty());
    EXPECT_EQ(Open(back, *back.tree.FindFamily(family->code.number)), familyList);
}

// The fields a package carries; the object names are new ones, as for
// every file the user attaches.
void ExpectSameObjects(const ObjectListData &back, const ObjectListData &sent) {
    // Compares the lists element by element in order. Names are left out because a package import
    // gives new ones. Every object must come back embedded, including linked ones, because the
    // package carries their files.
    ASSERT_EQ(back.objects.size(), sent.objects.size());
    for (std::size_t i = 0; i < sent.objects.size(); ++i) {
        const AttachedObject &b = back.objects[i], &s = sent.objects[i];
        // Labels any failure with the description of the object being checked.
        SCOPED_TRACE(s.description);
        EXPECT_TRUE(b.IsEmbedded());
        EXPECT_EQ(b.description, s.description);
        EXPECT_EQ(b.printWithNotes, s.printWithNotes);
        EXPECT_EQ(b.mimeType, s.mimeType);
        EXPECT_EQ(b.fileName, s.fileName);
        EXPECT_EQ(b.bytes, s.bytes);
    }
}

// The result code and the messages of one package export.
struct PackageExport {
    int result = 0;
    std::vector<std::string> told;
};

// Exports with objects to path, GEDCOM 7.0 by default, and returns the result and the messages
// instead of asserting on them, so tests can check failures. Its own ScriptedPrompts keeps earlier
// messages of the Files out of told.
PackageExport ExportPackage(Files &from, const std::string &path, bool gedcom7 = true) {
    GedcomExportRequest request;
    request.path = path;
    request.options.exportObjects = true;
    request.options.gedcom7 = gedcom7;
    request.options.exportProgramData = true;
    request.openObjects = [&from](const TreeRecord &record, std::string &bytes) {
        return from.files.OpenObjects(record, bytes);
    };
    ScriptedPrompts prompts;
    PackageExport out;
    out.result = ExportGedcom(request, from.tree, prompts, from.progress);
    out.told = prompts.told;
    return out;
}

// A 7.0 export to a .gdz name writes a package: gedcom.ged, valid by the
// grammar, and the objects' files (linked ones read in); our import reads
// it back to the same records and objects.
TEST_F(ObjectsExchange, AGedzipPackageComesBackToTheSameObjects) {
    // The linked object now points at a real file holding a short text and every byte value. The
    // package must read this file in, and the import must give these bytes back as embedded data.
    const std::string linkedBytes = "%PDF-1.4 census\n" + AllByteValues();
    const std::string linkedPath = TempPath("census 1881.pdf");
    std::ofstream(linkedPath, std::ios::binary) << linkedBytes;
    johnList.objects[2].path = linkedPath;
    // Closing again stores John's list with the new path in place of the list from SetUp.
    ASSERT_TRUE(CloseRecordObjects(source.files, *john, johnList));
    // A file name no folder can come from.
    familyList.objects[0].fileName = "../odd/na\\me%.pdf";
    // Stores the family's list again with the awkward file name.
    ASSERT_TRUE(CloseRecordObjects(source.files, *family, familyList));

    const std::string path = TempPath("objects.gdz");
    const PackageExport written = ExportPackage(source, path);
    ASSERT_EQ(written.result, 1);
    EXPECT_TRUE(written.told.empty());

    GedzipPackage package;
    std::string message;
    ASSERT_EQ(package.Open(path, message), GedzipPackage::OpenResult::Opened) << message;
    const std::string &gedcom = package.Gedcom();
    // John's record points to object record O1. O1 carries the portrait's path under media, its
    // MIME type and its UTF-8 title, in CR LF lines.
    EXPECT_NE(gedcom.find("1 OBJE @O1@"), std::string::npos);
    EXPECT_NE(gedcom.find("0 @O1@ OBJE\r\n1 FILE media/1/portrait.png\r\n2 FORM image/png\r\n2 TITL Portrait \xC3\xA9t\xC3\xA9 1900"),
              std::string::npos);
    // The family's object is the fourth. Slashes and the backslash become underscores, and the
    // percent sign is written as %25 in the FILE line.
    EXPECT_NE(gedcom.find("1 FILE media/4/.._odd_na_me%25.pdf"), std::string::npos) << gedcom;
    // A package carries objects as OBJE records and media files, not as _OBJS values.
    EXPECT_EQ(gedcom.find("\n1 _OBJS "), std::string::npos);
    // Four media entries: John's three objects, including the linked one read in, and the family's
    // one.
    EXPECT_EQ(package.MediaEntries().size(), 4u);
    EXPECT_TRUE(package.Refused().empty());
    // The grammar check runs only where a grammar folder is set. faults.front() is streamed only
    // when the expectation fails, so the list is not empty at that point.
    if (!Gedcom7GrammarFolder().empty()) {
        Gedcom7Grammar grammar;
        ASSERT_TRUE(grammar.Load(Gedcom7GrammarFolder()));
        const std::vector<std::string> faults = grammar.Check(gedcom);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }

    Files back;
    std::string log;
    ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
    EXPECT_TRUE(back.prompts.told.empty());
    // Lines starting with "** " mark problems in the import log.
    EXPECT_EQ(log.find("** "), std::string::npos) << log;
    ASSERT_EQ(back.tree.RecordCount(), source.tree.RecordCount());
    const Person *readJohn = back.tree.FindPerson(john->code.number);
    const Family *readFamily = back.tree.FindFamily(family->code.number);
    ASSERT_TRUE(readJohn && readFamily);
    // The expected list takes the linked file's bytes, which the package delivered as embedded
    // data.
    ObjectListData expected = johnList;
    expected.objects[2].bytes = linkedBytes;
    ExpectSameObjects(Open(back, *readJohn), expected);
    // On import the %25 is read back as a percent sign, while the underscores stay.
    familyList.objects[0].fileName = ".._odd_na_me%.pdf";
    ExpectSameObjects(Open(back, *readFamily), familyList);
    // Mary and Tom get no objects and Tom keeps his first names, so records without objects pass
    // through the package too.
    EXPECT_FALSE(back.tree.FindPerson(mary->code.number)->hasObjects);
    EXPECT_FALSE(back.tree.FindPerson(3)->hasObjects);
    EXPECT_EQ(back.tree.FindPerson(3)->firstNames, "Tom");
}

// A linked file that cannot be read is left out and named; the rest is written.
TEST_F(ObjectsExchange, AnUnreadableLinkedFileIsLeftOutOfThePackageAndTold) {
    // The linked path from SetUp is not created in this test, so the export cannot read that file.
    const std::string path = TempPath("unread.gdz");
    const PackageExport written = ExportPackage(source, path);
    ASSERT_EQ(written.result, 1);
    // Exactly one message is told, naming the unreadable path, and the export still returns 1.
    ASSERT_EQ(written.told.size(), 1u);
    EXPECT_NE(written.told[0].find("/srv/scans/census 1881.pdf"), std::string::npos);
    Files back;
    std::string log;
    ASSERT_EQ(ImportInto(back, path, &log), kImportDone);
    // Only John's linked object, the last of his list, is missing after the import.
    ObjectListData expected = johnList;
    expected.objects.pop_back();
    ExpectSameObjects(Open(back, *back.tree.FindPerson(john->code.number)), expected);
}

// A package that cannot be written leaves nothing behind and says so; a .gdz
// name with 5.5.1 is refused before anything is written.
TEST_F(ObjectsExchange, APackageThatCannotBeWrittenLeavesNothing) {
    // Three ways to fail: the path is an existing folder, the path's folders do not exist, or the
    // format is 5.5.1.
    struct Case {
        const char *name;
        bool folder, gedcom7;
    } cases[] = {{"folder.gdz", true, true}, {"missing/sub/x.gdz", false, true}, {"old.gdz", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        // Only the folder case creates something at the path beforehand.
        if (c.folder) std::filesystem::create_directories(path);
        const std::string folder = FolderOf(path);
        // Counts the entries of the enclosing folder before the export, or 0 if the folder is
        // missing, so any file left behind shows up as a changed count.
        const auto before = std::filesystem::exists(folder)
                                ? std::distance(std::filesystem::directory_iterator(folder), {})
                                : 0;
        const PackageExport written = ExportPackage(source, path, c.gedcom7);
        EXPECT_EQ(written.result, 0);
        ASSERT_EQ(written.told.size(), 1u);
        // A failed 7.0 package reports a write error. A 5.5.1 export to a .gdz name is refused
        // with a message naming GEDCOM 7.0.
        EXPECT_NE(written.told[0].find(c.gedcom7 ? "Write error" : "GEDCOM 7.0"), std::string::npos);
        // The folder case keeps its folder; no other case leaves anything at the path.
        EXPECT_EQ(std::filesystem::is_directory(path), c.folder);
        if (!c.folder) {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        // Comparing the folder's entry count also catches files left behind under other names.
        if (std::filesystem::exists(folder)) {
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), before);
        }
    }
}

}  // namespace
