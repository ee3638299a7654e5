// Single records: construction, setters, ownership and the object list of a new record.
#include "model/records.h"
#include "model/scratch_objects_file.h"

#include "model_fixture.h"

#include <fstream>
#include <iterator>

namespace {

// Reads the whole file in binary so zero bytes and line ends are kept. A file that cannot be
// opened yields an empty string.
std::string FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// These are the bytes one new record writes as its empty object list. The length 8 is given
// explicitly because the bytes contain zeros, at which a plain C-string constructor would stop.
const std::string kEmptyList("\x32\x00\x00\x00\x05\x00\x01\x00", 8);

struct RecordsTest : ::testing::Test {
    ModelContext context = EnglishContext();
};

// Construction sets only the code, sex and surname; all four events start without a value.
TEST_F(RecordsTest, NewPersonHasOnlyItsCodeSexAndSurname) {
    Person p(RecordCode{PersonKind, 5}, 2, "Jones", nullptr);
    EXPECT_EQ(p.code, (RecordCode{PersonKind, 5}));
    EXPECT_EQ(p.sex, 2);
    EXPECT_EQ(p.surname, "Jones");
    EXPECT_TRUE(p.firstNames.empty());
    EXPECT_TRUE(p.aliases.empty());
    EXPECT_TRUE(p.marriages.empty());
    EXPECT_EQ(p.parentFamily, nullptr);
    EXPECT_FALSE(p.childPoint);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(p.EventAt(n)->HasValue());
}

TEST_F(RecordsTest, NewFamilyIsUnplacedAndUnselected) {
    Family f(RecordCode{FamilyKind, 9}, nullptr);
    EXPECT_TRUE(f.isUnplaced);
    EXPECT_FALSE(f.isSelected);
    EXPECT_EQ(f.father, nullptr);
    EXPECT_EQ(f.mother, nullptr);
    EXPECT_FALSE(f.boxRect);
    EXPECT_EQ(f.ChildCount(), 0u);
}

// IsPerson and IsFamily follow the class, not the kind stored in the code: a Person built with
// FamilyKind still reports being a person.
TEST_F(RecordsTest, RecordKindFollowsTheClass) {
    Person p(RecordCode{FamilyKind, 5}, 1, "", nullptr);
    Family f(RecordCode{PersonKind, 5}, nullptr);
    EXPECT_TRUE(p.IsPerson());
    EXPECT_TRUE(f.IsFamily());
}

// Each record built with a scratch file appends one 8-byte empty list and remembers where it
// starts. The person lands at 0, and the family after it at 8.
TEST_F(RecordsTest, NewRecordsWriteAnEmptyObjectListToTheScratchFile) {
    ScratchObjectsFile scratch;
    ASSERT_TRUE(scratch.Create());
    // The file name (the part after the last '/') must start with "TVO".
    EXPECT_EQ(scratch.Path().rfind("TVO"), scratch.Path().find_last_of('/') + 1);
    Person p(RecordCode{PersonKind, 1}, 1, "", &scratch);
    Family f(RecordCode{FamilyKind, 1}, &scratch);
    EXPECT_TRUE(p.objectsInScratch);
    EXPECT_EQ(p.objectsPosition, 0);
    EXPECT_TRUE(f.objectsInScratch);
    EXPECT_EQ(f.objectsPosition, 8);
    EXPECT_FALSE(p.hasObjects);
    EXPECT_EQ(FileBytes(scratch.Path()), kEmptyList + kEmptyList);

    // A default-constructed Person has no scratch file, holds position -1 and writes nothing, so
    // the file stays at 16 bytes.
    Person blank;
    EXPECT_FALSE(blank.objectsInScratch);
    EXPECT_EQ(blank.objectsPosition, -1);
    EXPECT_EQ(FileBytes(scratch.Path()).size(), 16u);

    // Empty truncates the file, so the next record starts again at position 0.
    ASSERT_TRUE(scratch.Empty());
    EXPECT_EQ(FileBytes(scratch.Path()), "");
    Person q(RecordCode{PersonKind, 2}, 1, "", &scratch);
    EXPECT_EQ(q.objectsPosition, 0);
}

// Destroying the ScratchObjectsFile deletes its file from disk.
TEST_F(RecordsTest, ScratchFileIsDeletedWithItsObject) {
    std::string path;
    {
        ScratchObjectsFile scratch;
        ASSERT_TRUE(scratch.Create());
        path = scratch.Path();
        EXPECT_TRUE(std::ifstream(path).good());
    }
    EXPECT_FALSE(std::ifstream(path).good());
}

// A scratch file that was never created leaves the record at position -1, and Create fails when
// the folder does not exist.
TEST_F(RecordsTest, UnwritableScratchFileLeavesNoPosition) {
    ScratchObjectsFile scratch;  // never created
    Person p(RecordCode{PersonKind, 1}, 1, "", &scratch);
    EXPECT_EQ(p.objectsPosition, -1);
    EXPECT_FALSE(scratch.Create("/nonexistent/dir"));
}

// SetEvent keeps its own copy of the date. A second call reuses that same object and overwrites
// it, with a phrase copy that has lost its apostrophe. An empty place replaces the old place. A
// null date frees the stored date, yet a place alone still counts as a value.
TEST_F(RecordsTest, SetEventReusesOrDestroysTheDate) {
    Person p(RecordCode{PersonKind, 1}, 1, "", nullptr);
    auto d1 = MakeDate(context, "5 Jan 1900");
    auto d2 = MakeDate(context, "'sometime");
    ASSERT_TRUE(p.SetEvent(1, d1.get(), "Leeds"));
    DateValue *held = p.birth.date.get();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, d1.get());  // a copy, not the caller's object
    EXPECT_EQ(held->DayNumber, d1->DayNumber);

    ASSERT_TRUE(p.SetEvent(1, d2.get(), ""));
    EXPECT_EQ(p.birth.date.get(), held);  // reused and overwritten
    ASSERT_NE(held->Phrase, nullptr);
    EXPECT_NE(held->Phrase, d2->Phrase);
    EXPECT_STREQ(held->Phrase, "sometime");
    EXPECT_TRUE(p.birth.place.empty());

    ASSERT_TRUE(p.SetEvent(1, nullptr, "York"));
    EXPECT_EQ(p.birth.date, nullptr);
    EXPECT_EQ(p.birth.place, "York");
    EXPECT_TRUE(p.birth.HasValue());
}

// Valid event numbers are 1 to 4 for a person and 1 to 2 for a family. Others return false and
// change nothing, and setting the divorce leaves the marriage untouched.
TEST_F(RecordsTest, EventNumbersOutOfRangeDoNothing) {
    Person p(RecordCode{PersonKind, 1}, 1, "", nullptr);
    Family f(RecordCode{FamilyKind, 1}, nullptr);
    auto d = MakeDate(context, "5 Jan 1900");
    const int personBad[] = {0, 5, -1};
    const int familyBad[] = {0, 3};
    for (int n : personBad) EXPECT_FALSE(p.SetEvent(n, d.get(), "x")) << n;
    for (int n : familyBad) EXPECT_FALSE(f.SetEvent(n, d.get(), "x")) << n;
    EXPECT_TRUE(p.SetEvent(4, d.get(), "x"));
    EXPECT_TRUE(p.burial.HasValue());
    EXPECT_TRUE(f.SetEvent(2, d.get(), "x"));
    EXPECT_TRUE(f.divorce.HasValue());
    EXPECT_FALSE(f.marriage.HasValue());
}

TEST_F(RecordsTest, EventsInTheirNumberOrder) {
    Person p(RecordCode{PersonKind, 1}, 1, "", nullptr);
    EXPECT_EQ(p.EventAt(1), &p.birth);
    EXPECT_EQ(p.EventAt(2), &p.baptism);
    EXPECT_EQ(p.EventAt(3), &p.death);
    EXPECT_EQ(p.EventAt(4), &p.burial);
    Family f(RecordCode{FamilyKind, 1}, nullptr);
    EXPECT_EQ(f.EventAt(1), &f.marriage);
    EXPECT_EQ(f.EventAt(2), &f.divorce);
}

// Only fields 1 and 2 are stored; setting 0 or 3 is ignored, and UserField(3) returns null.
TEST_F(RecordsTest, UserFieldsOneAndTwoOnly) {
    Person p(RecordCode{PersonKind, 1}, 1, "", nullptr);
    p.SetUserField(1, "a");
    p.SetUserField(2, "b");
    p.SetUserField(3, "c");
    p.SetUserField(0, "d");
    EXPECT_EQ(p.userField1, "a");
    EXPECT_EQ(p.userField2, "b");
    EXPECT_EQ(p.UserField(3), nullptr);
}

// AddAlias appends in call order and copies the date. Out-of-range AliasAt returns null and
// RemoveAliasAt returns false. Removing index 0 moves the next alias down to 0.
TEST_F(RecordsTest, AliasesKeepTheirOrderAndOwnTheirDates) {
    Person p(RecordCode{PersonKind, 1}, 2, "Smith", nullptr);
    auto d = MakeDate(context, "1 Jun 1920");
    Alias *a = p.AddAlias("Brown", "Mary", d.get());
    Alias *b = p.AddAlias("Green", "Mary", nullptr);
    ASSERT_NE(a->dateOfChange, nullptr);
    EXPECT_NE(a->dateOfChange.get(), d.get());
    EXPECT_EQ(a->dateOfChange->DayNumber, d->DayNumber);
    EXPECT_EQ(b->dateOfChange, nullptr);
    EXPECT_EQ(p.AliasAt(0), a);
    EXPECT_EQ(p.AliasAt(1), b);
    EXPECT_EQ(p.AliasAt(2), nullptr);

    EXPECT_FALSE(p.RemoveAliasAt(2));
    EXPECT_EQ(p.aliases.size(), 2u);
    EXPECT_TRUE(p.RemoveAliasAt(0));
    ASSERT_EQ(p.aliases.size(), 1u);
    EXPECT_EQ(p.AliasAt(0), b);
}

// MarriageAt and ChildAt check their index and return null past the end, including on an empty
// list.
TEST_F(RecordsTest, ListAccessorsOutOfRangeGiveNothing) {
    Person p(RecordCode{PersonKind, 1}, 1, "", nullptr);
    Family f(RecordCode{FamilyKind, 1}, nullptr);
    EXPECT_EQ(p.MarriageAt(0), nullptr);
    EXPECT_EQ(f.ChildAt(0), nullptr);
    f.children.push_back(&p);
    p.marriages.push_back(&f);
    EXPECT_EQ(f.ChildAt(0), &p);
    EXPECT_EQ(p.MarriageAt(0), &f);
    EXPECT_EQ(f.ChildAt(1), nullptr);
    EXPECT_EQ(f.ChildCount(), 1u);
}

TEST_F(RecordsTest, SettersReplaceTexts) {
    Person p(RecordCode{PersonKind, 1}, 1, "Old", nullptr);
    p.SetNames("Smith", "John");
    EXPECT_EQ(p.surname, "Smith");
    EXPECT_EQ(p.firstNames, "John");
    // Passing the record's own fields swaps them, so both arguments are read before either field
    // is written.
    p.SetNames(p.firstNames, p.surname);  // each from the other's old value
    EXPECT_EQ(p.surname, "John");
    EXPECT_EQ(p.firstNames, "Smith");
    Family f(RecordCode{FamilyKind, 7}, nullptr);
    f.SetBoxCodeText("F7");
    f.SetBoxNamesText("Smith = Jones");
    EXPECT_EQ(f.boxCodeText, "F7");
    EXPECT_EQ(f.boxNamesText, "Smith = Jones");
}

// Surname, first names, user field, event place and notes of 70000 characters are each cut to
// 65535 characters.
TEST_F(RecordsTest, TextsLongerThanTheStoredFormAreCut) {
    Person p(RecordCode{PersonKind, 1}, 1, "", nullptr);
    const std::string huge(70000, 'x');
    p.SetNames(huge, huge);
    p.SetUserField(1, huge);
    p.SetEvent(1, nullptr, huge);
    p.SetNotes(huge);
    for (const std::string *s : {&p.surname, &p.firstNames, &p.userField1, &p.birth.place, &p.notes})
        EXPECT_EQ(s->size(), 65535u);
}

// DateValue must stay within 24 bytes, and Person and Family under 512 bytes each.
TEST_F(RecordsTest, APersonIsSmall) {
    // A full tree holds some eleven thousand people; each must stay well under 1 KiB.
    EXPECT_LT(sizeof(Person), 512u);
    EXPECT_LT(sizeof(Family), 512u);
    EXPECT_LE(sizeof(DateValue), 24u);
}

}  // namespace
