// Writes the sample tree delivered with the program: the invented Hollins
// family of five generations, with dates, places, notes and placed boxes.
// Usage: tarvish-sample-tree OUT.TRE
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/program_strings.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/scratch_objects_file.h"
#include "model/user_prompts.h"
#include "persist/tree_file.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Sends the tree's prompts to standard error. Ask answers each question with its default answer d
// without waiting, so the tool runs with no user present.
class StderrPrompts : public UserPrompts {
public:
    void Tell(std::string_view text, std::string_view, PromptIcon) override {
        std::cerr << "tarvish-sample-tree: " << text << '\n';
    }
    PromptAnswer Ask(std::string_view text, std::string_view, PromptButtons, PromptAnswer d) override {
        std::cerr << "tarvish-sample-tree: " << text << '\n';
        return d;
    }
};

// Holds the tree being built and the context whose date names Date parses with; main must load
// those names before the first date is parsed.
struct Builder {
    FamilyTree &tree;
    ModelContext context;

    // A bad date is reported on standard error but does not stop the run; the DateValue returned
    // is whatever the parser left in it, and the tree is still written.
    DateValue Date(const std::string &text) {
        DateValue date;
        std::string message;
        if (!TextToDateValue(date, text, DateFormat{1, ' '}, message, false, context.dates))
            std::cerr << "tarvish-sample-tree: bad date " << text << ": " << message << '\n';
        return date;
    }

    // born/died: "DD MMM YYYY" texts, empty for none.
    Person *Add(const char *surname, const char *first, int sex, const std::string &born,
                const std::string &bornAt, const std::string &died = {}, const std::string &diedAt = {}) {
        // An event is added only when its date text is non-empty, so a place given without a date
        // is dropped.
        Person *p = tree.AddPerson();
        p->SetNames(surname, first);
        p->SetSex(std::uint8_t(sex));
        if (!born.empty()) {
            DateValue d = Date(born);
            p->SetEvent(1, &d, bornAt);
        }
        if (!died.empty()) {
            DateValue d = Date(died);
            p->SetEvent(3, &d, diedAt);
        }
        return p;
    }

    // The husband is linked first and the wife second, each appended to the family's parents.
    // Unlike in Add, the marriage date is parsed even when empty.
    Family *Marry(Person *husband, Person *wife, const std::string &date, const std::string &place) {
        Family *f = tree.AddFamily();
        tree.LinkParent(husband, f, kAppendPosition);
        tree.LinkParent(wife, f, kAppendPosition);
        DateValue d = Date(date);
        f->SetEvent(1, &d, place);
        return f;
    }

    Person *Child(Family *f, const char *first, int sex, const std::string &born,
                  const std::string &bornAt, const std::string &died = {}, const std::string &diedAt = {}) {
        // The child takes the father's surname, or an empty surname when the family has no father.
        // Appending keeps children in call order, and Place relies on that order for their marks.
        const char *surname = f->father ? f->father->surname.c_str() : "";
        Person *p = Add(surname, first, sex, born, bornAt, died, diedAt);
        tree.LinkChild(f, p, kAppendPosition);
        return p;
    }

    // The box as the canvas lays it out: two lines of text, marks for
    // the parents along the top and for the children along the bottom.
    void Place(Family *f, int left, int top) {
        // Sizes are in canvas units; every coordinate is stored as int16, so the box positions and
        // widths must stay within that range.
        constexpr int kBoxHeight = 34, kMinWidth = 60, kCharWidth = 7;
        f->SetBoxCodeText(CodeText(f->code, false));
        f->SetBoxNamesText(FamilyText(*f, TextSurnamesOnly, 60, context));
        const int n = int(f->ChildCount());
        // The width is the largest of three values: the names text at 7 units a character plus 10,
        // 13 units per child plus 8, and 60. For example, a 20-character text with 3 children
        // gives the largest of 150, 47 and 60, which is 150.
        const int width = std::max({int(f->boxNamesText.size()) * kCharWidth + 10, 13 * n + 8, kMinWidth});
        f->boxRect = BoxRect{std::int16_t(left), std::int16_t(top), std::int16_t(left + width),
                             std::int16_t(top + kBoxHeight)};
        // Parent marks sit 10 below the top, the father at a quarter of the width and the mother
        // at three quarters, in integer steps. For width 150 these are left + 37 and left + 111.
        if (f->father) f->fatherPoint = CanvasPoint{std::int16_t(left + width / 4), std::int16_t(top + 10)};
        if (f->mother)
            f->motherPoint = CanvasPoint{std::int16_t(left + 3 * (width / 4)), std::int16_t(top + 10)};
        // Children are spaced evenly, with the step rounded to the nearest unit. Width 150 with 3
        // children gives 37.5, rounded to 38, so the marks fall at left + 38, 76 and 114 on the
        // box's last row, top + 33.
        const int step = int(double(width) / (n + 1) + 0.5);
        for (int k = 1; k <= n; ++k)
            f->ChildAt(std::size_t(k - 1))->childPoint =
                CanvasPoint{std::int16_t(left + k * step), std::int16_t(top + kBoxHeight - 1)};
    }
};

}  // namespace

int main(int argc, char **argv) {
    // Exits with 2 for a wrong argument count, 1 for any later failure, and 0 on success.
    if (argc != 2) {
        std::cerr << "usage: tarvish-sample-tree OUT.TRE\n";
        return 2;
    }
    StderrPrompts prompts;
    ScratchObjectsFile scratch;
    // The tree is constructed on the scratch file, so failing to create it ends the run before
    // anything is built.
    if (!scratch.Create()) {
        std::cerr << "tarvish-sample-tree: cannot create the scratch objects file\n";
        return 1;
    }
    FamilyTree tree(&scratch, &prompts);
    Builder b{tree, {}};
    // Must come before any Builder::Date call, since Date hands context.dates to the parser.
    LoadMonthAndDayNames(b.context.dates, kStringJanuary, 0, nullptr);

    // Generation 1.
    Person *thomas = b.Add("HOLLINS", "Thomas", 1, "14 Feb 1821", "Heptonstall, Yorkshire", "2 Nov 1890", "Hebden Bridge, Yorkshire");
    // The two lines of the notes are separated by CRLF.
    thomas->SetNotes("Hand-loom weaver, later an overlooker at Nutclough mill.\r\nA Methodist class leader for thirty years.");
    Person *mary = b.Add("PETCH", "Mary Ann", 2, "3 Jun 1824", "Wadsworth, Yorkshire", "19 Jan 1897", "Hebden Bridge, Yorkshire");
    Family *f1 = b.Marry(thomas, mary, "22 Sep 1845", "Heptonstall, Yorkshire");
    f1->SetNotes("Married by banns at St Thomas a Becket.");

    // Generation 2.
    Person *william = b.Child(f1, "William", 1, "7 Jul 1846", "Heptonstall, Yorkshire", "30 Mar 1911", "Halifax, Yorkshire");
    Person *elizabeth = b.Child(f1, "Elizabeth", 2, "12 Dec 1848", "Heptonstall, Yorkshire", "5 May 1920", "Keighley, Yorkshire");
    Person *john = b.Child(f1, "John", 1, "2 Apr 1851", "Hebden Bridge, Yorkshire", "17 Aug 1915", "Bradford, Yorkshire");
    // Partial dates go through the same parser as full ones.
    Person *sarah = b.Child(f1, "Sarah", 2, "ABT ?? ??? 1855", "Hebden Bridge, Yorkshire");
    DateValue baptism = b.Date("29 Jul 1846");
    // An event can also be added after a person is created; SetEvent takes the date by pointer.
    william->SetEvent(2, &baptism, "Heptonstall, Yorkshire");
    Person *hannah = b.Add("CLEGG", "Hannah", 2, "9 Oct 1849", "Sowerby, Yorkshire", "11 Feb 1925", "Halifax, Yorkshire");
    hannah->AddAlias("HOLLINS", "Hannah", nullptr);
    Person *george = b.Add("WADDINGTON", "George", 1, "15 Jan 1845", "Keighley, Yorkshire", "1 Dec 1902", "Keighley, Yorkshire");
    Person *emma = b.Add("RIGG", "Emma", 2, "21 Mar 1853", "Bradford, Yorkshire", "8 Sep 1930", "Bradford, Yorkshire");
    Person *joseph = b.Add("FAIRBANK", "Joseph", 1, "4 May 1852", "Todmorden, Yorkshire");
    Family *f2 = b.Marry(william, hannah, "16 Apr 1870", "Halifax, Yorkshire");
    Family *f3 = b.Marry(george, elizabeth, "3 Jun 1869", "Heptonstall, Yorkshire");
    Family *f4 = b.Marry(john, emma, "25 Dec 1876", "Bradford, Yorkshire");
    Family *f5 = b.Marry(joseph, sarah, "BEF ?? ??? 1879", "Todmorden, Yorkshire");
    f5->SetNotes("The marriage is known only from the 1881 census, where Sarah is a wife of two years.");

    // Generation 3.
    Person *arthur = b.Child(f2, "Arthur", 1, "2 Feb 1871", "Halifax, Yorkshire", "14 Nov 1938", "Halifax, Yorkshire");
    // Children that are not needed later are not kept in variables; Child links them all the same.
    b.Child(f2, "Florence", 2, "19 Aug 1873", "Halifax, Yorkshire", "3 Mar 1874", "Halifax, Yorkshire");
    Person *herbert = b.Child(f2, "Herbert", 1, "30 Sep 1876", "Halifax, Yorkshire", "1 Jul 1916", "Thiepval, France");
    herbert->SetNotes("Private, West Riding Regiment. Killed on the first day of the Somme.");
    Person *alice = b.Child(f3, "Alice", 2, "6 Jan 1870", "Keighley, Yorkshire", "22 Oct 1951", "Skipton, Yorkshire");
    b.Child(f3, "James", 1, "13 May 1872", "Keighley, Yorkshire", "9 Feb 1940", "Keighley, Yorkshire");
    b.Child(f4, "Ada", 2, "28 Oct 1877", "Bradford, Yorkshire", "30 Jan 1960", "Bradford, Yorkshire");
    Person *frederick = b.Child(f4, "Frederick", 1, "11 Mar 1880", "Bradford, Yorkshire", "6 Jun 1955", "Leeds, Yorkshire");
    b.Child(f5, "Annie", 2, "17 Apr 1880", "Todmorden, Yorkshire");
    b.Child(f5, "Clara", 2, "ABT ?? ??? 1883", "Todmorden, Yorkshire");
    Person *edith = b.Add("BARRACLOUGH", "Edith", 2, "5 Jul 1874", "Elland, Yorkshire", "27 Apr 1949", "Halifax, Yorkshire");
    Person *walter = b.Add("SHAW", "Walter", 1, "20 Nov 1868", "Skipton, Yorkshire", "4 Aug 1935", "Skipton, Yorkshire");
    Person *lily = b.Add("PICKLES", "Lily", 2, "8 Feb 1882", "Leeds, Yorkshire", "12 Dec 1971", "Leeds, Yorkshire");
    Family *f6 = b.Marry(arthur, edith, "1 Aug 1896", "Elland, Yorkshire");
    Family *f7 = b.Marry(walter, alice, "14 May 1892", "Keighley, Yorkshire");
    Family *f8 = b.Marry(frederick, lily, "9 Apr 1904", "Leeds, Yorkshire");

    // Generation 4.
    Person *harold = b.Child(f6, "Harold", 1, "12 Jun 1897", "Halifax, Yorkshire", "3 Jan 1970", "Halifax, Yorkshire");
    Person *doris = b.Child(f6, "Doris", 2, "25 Mar 1900", "Halifax, Yorkshire", "18 Sep 1988", "Huddersfield, Yorkshire");
    b.Child(f6, "Ernest", 1, "7 Oct 1903", "Halifax, Yorkshire", "21 Feb 1944", "Anzio, Italy");
    b.Child(f7, "Norman", 1, "2 Mar 1893", "Skipton, Yorkshire", "12 Apr 1962", "Skipton, Yorkshire");
    Person *gladys = b.Child(f7, "Gladys", 2, "16 Sep 1896", "Skipton, Yorkshire", "1 Mar 1990", "Harrogate, Yorkshire");
    Person *stanley = b.Child(f8, "Stanley", 1, "30 Jan 1905", "Leeds, Yorkshire", "19 Nov 1979", "Leeds, Yorkshire");
    b.Child(f8, "Marjorie", 2, "4 Aug 1908", "Leeds, Yorkshire", "7 May 1999", "York, Yorkshire");
    Person *winifred = b.Add("SUTCLIFFE", "Winifred", 2, "11 Nov 1899", "Halifax, Yorkshire", "26 Jun 1981", "Halifax, Yorkshire");
    Person *percy = b.Add("HOLDSWORTH", "Percy", 1, "3 Apr 1894", "Harrogate, Yorkshire", "15 Oct 1958", "Harrogate, Yorkshire");
    Person *joan = b.Add("ACKROYD", "Joan", 2, "22 Feb 1907", "Leeds, Yorkshire", "2 Dec 1994", "Leeds, Yorkshire");
    Person *leonard = b.Add("MARSDEN", "Leonard", 1, "18 Dec 1898", "Huddersfield, Yorkshire", "5 Mar 1966", "Huddersfield, Yorkshire");
    Family *f9 = b.Marry(harold, winifred, "3 Jun 1922", "Halifax, Yorkshire");
    Family *f10 = b.Marry(percy, gladys, "26 Jul 1919", "Skipton, Yorkshire");
    Family *f11 = b.Marry(stanley, joan, "20 Sep 1930", "Leeds, Yorkshire");
    Family *f12 = b.Marry(leonard, doris, "12 Sep 1925", "Halifax, Yorkshire");
    f9->SetNotes("Harold kept the family bible from which most of the early dates come.");

    // Generation 5.
    b.Child(f9, "Kenneth", 1, "8 Mar 1923", "Halifax, Yorkshire");
    b.Child(f9, "Brenda", 2, "30 Nov 1926", "Halifax, Yorkshire");
    b.Child(f10, "Jean", 2, "14 Feb 1920", "Harrogate, Yorkshire");
    b.Child(f10, "Roy", 1, "9 Jan 1924", "Harrogate, Yorkshire");
    b.Child(f11, "Peter", 1, "5 May 1932", "Leeds, Yorkshire");
    b.Child(f11, "Margaret", 2, "19 Oct 1935", "Leeds, Yorkshire");
    b.Child(f12, "Brian", 1, "2 Jul 1927", "Huddersfield, Yorkshire");

    // One row of boxes per generation.
    const std::vector<std::vector<Family *>> rows = {
        {f1}, {f3, f2, f4, f5}, {f7, f6, f8}, {f10, f12, f9, f11}};
    // Each inner list is one row of boxes, placed left to right in the listed order. Rows start at
    // top 40 and step down 110. Each box starts 80 past the previous box's right edge, so a
    // 150-wide first box at 60 puts the next one at 290.
    int top = 40;
    for (const auto &row : rows) {
        int left = 60;
        for (Family *f : row) {
            b.Place(f, left, top);
            // Reads back the right edge Place has just stored, so the computed width of each box
            // sets the spacing to the next.
            left = f->boxRect->right + 80;
        }
        top += 110;
    }
    // The first-generation family's number becomes the tree's startup family.
    tree.startupFamily = f1->code.number;

    // Any reported inconsistency stops the run before the output file is touched.
    const std::string problems = tree.CheckInvariants();
    if (!problems.empty()) {
        std::cerr << "tarvish-sample-tree: " << problems << '\n';
        return 1;
    }
    NoProgress progress;
    TreeFiles files(tree, scratch, prompts, progress);
    // Deletes any existing output first; the result is ignored, so a missing file is not an error.
    std::remove(argv[1]);
    // Returns 0 only when the tree was written.
    return files.WriteTree(argv[1], true) ? 0 : 1;
}
