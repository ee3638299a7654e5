// The text exports of family details, person details, census and index on a
// small family built here, against the exact bytes they must write; the
// census boundaries; and bad input that must still give a finished report.
#include "details_fixture.h"

#include "reports/details/details_writer.h"

using namespace Qt::StringLiterals;

namespace {

// Turns a table of C strings into one text, adding "\n" after every entry, the last one too. N is
// deduced from the array, so each table is passed whole without a separate count. For example,
// {"a", ""} gives "a\n\n".
template <std::size_t N> QByteArray Join(const char *const (&lines)[N]) {
    QByteArray text;
    // The empty entries also get a newline, so the "" at the end of each table makes the blank
    // line after its closing rule.
    for (const char *line : lines) text += QByteArray(line) + "\n";
    return text;
}

// Compares line by line, so that a failure names the first line that differs.
void CompareText(const QByteArray &actual, const QByteArray &expected) {
    // Both texts are split with the fixture's Lines. The loop only visits indices that both texts
    // have, so a missing or extra line cannot index past either list; the size check after the
    // loop catches it instead.
    const QList<QByteArray> a = Lines(actual), e = Lines(expected);
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        QVERIFY2(a[i] == e[i], qPrintable(u"line %1: got '%2', wanted '%3'"_s.arg(i + 1).arg(
                                   QString::fromUtf8(a[i]), QString::fromUtf8(e[i]))));
    // A failed QVERIFY2 returns from this helper, so these checks run only when every shared line
    // matched. A text that is a prefix of the other fails here.
    QCOMPARE(a.size(), e.size());
    // The last check is on the exact bytes, which are what the tables are written to match.
    QCOMPARE(actual, expected);
}

// Counts lines that start with "Child" but are not exactly the "Children" heading. The children in
// largeRecords are named Child0 to Child199, so each child's own line counts once.
int ChildEntries(const QByteArray &text) {
    int entries = 0;
    for (const QByteArray &line : Lines(text))
        if (line.startsWith("Child") && line != "Children") ++entries;
    return entries;
}

// Switches the details scope from "all" or "selection" to a code range. All three flags are set
// together so that only the range is on. The bounds are passed as text, so "1", "1" picks record 1
// alone.
void Range(DetailsOptions &o, const char *from, const char *to) {
    o.all = 0, o.selection = 0, o.range = 1;
    o.from.Set(from);
    o.to.Set(to);
}

// Family details for F1 with default options and range 1 to 1. The ten-dash rule matches the ten
// characters of "SMITH - F1", the 75-dash rules split Parents, Children and Family, and a 75 '='
// rule with a blank line closes the record. Children who share the father's surname show only
// their forename, while "Peter JONES" keeps his. The trailing blanks after "> [Fn]" are part of
// the expected bytes.
const char *const kFamilyF1[] = {
    "SMITH - F1",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "John SMITH = Mary JONES",
    "        Married 10 June 1925, Leeds.",
    "        John SMITH:",
    "          Born 1 January 1900, London",
    "          Died 5 May 1970",
    "        Mary JONES:",
    "          Born 2 February 1902",
    "          Buried St Mary's churchyard",
    "          Kept the shop.",
    "          Sang in the choir.",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Children",
    "",
    "Robert = Ellen GREEN   > [F2] ",
    "        Married 12 December 1950.",
    "        Divorced 1 January 1955.",
    "        Ellen GREEN:",
    "          Born 8 August 1927",
    " = Ruth WHITE [F4]   > [F3] ",
    "",
    "        Married York.",
    "        Born 4 April 1926",
    "",
    "Alice = George BLACK   > [F5] ",
    "        Married 2 February 1949.",
    "        Baptised 6 June 1928, Leeds",
    "",
    "Peter JONES",
    "        Born 7 July 1930",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Family",
    "",
    "Lived at Mill Lane.",
    "",
    "===========================================================================",
    "",
};

// The same family with person codes, aliases and details everywhere on. Every name carries its
// [Pn], and a spouse with a family of her own carries [Pn/Fn]. Mary's alias line appears, and Ruth
// WHITE's birth now appears under her own heading.
const char *const kFamilyF1Codes[] = {
    "SMITH - F1",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "John SMITH [P1] = Mary JONES [P2]",
    "        Married 10 June 1925, Leeds.",
    "        John SMITH:",
    "          Born 1 January 1900, London",
    "          Died 5 May 1970",
    "        Mary JONES:",
    "          Also known as Mary BROWN (3 March 1920), Polly JONES.",
    "          Born 2 February 1902",
    "          Buried St Mary's churchyard",
    "          Kept the shop.",
    "          Sang in the choir.",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Children",
    "",
    "Robert [P3] = Ellen GREEN [P6]   > [F2] ",
    "        Married 12 December 1950.",
    "        Divorced 1 January 1955.",
    "        Ellen GREEN:",
    "          Born 8 August 1927",
    " = Ruth WHITE [P7/F4]   > [F3] ",
    "",
    "        Married York.",
    "        Ruth WHITE:",
    "          Born 9 September 1931",
    "        Born 4 April 1926",
    "",
    "Alice [P4] = George BLACK [P8]   > [F5] ",
    "        Married 2 February 1949.",
    "        Baptised 6 June 1928, Leeds",
    "",
    "Peter JONES [P5]",
    "        Born 7 July 1930",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Family",
    "",
    "Lived at Mill Lane.",
    "",
    "===========================================================================",
    "",
};

// Person details for record 3. The title's rule is 17 dashes for the 17 characters of "Robert
// SMITH - P3". His own line carries his parents' family [F1], and each marriage names its family
// after ">". The record ends with two blank lines before the closing rule.
const char *const kPersonP3[] = {
    "Robert SMITH - P3",
    "-----------------",
    "",
    "Robert SMITH [F1] = Ellen GREEN   > [F2] ",
    "        Married 12 December 1950.",
    "        Divorced 1 January 1955.",
    " = Ruth WHITE [F4]   > [F3] ",
    "",
    "        Married York.",
    "        Born 4 April 1926",
    "",
    "",
    "===========================================================================",
    "",
};

// A census on 1 Jan 1930 over every family. Each family is followed by four blank lines rather
// than the '=' rule, and person codes appear. Where only one partner is alive, as in F3, the
// parents line holds that one name and no "=".
const char *const kCensus1930[] = {
    "SMITH - F1",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "John SMITH [P1] = Mary JONES [P2]",
    "        Married 10 June 1925, Leeds.",
    "        John SMITH:",
    "          Born 1 January 1900, London",
    "          Died 5 May 1970",
    "        Mary JONES:",
    "          Born 2 February 1902",
    "          Buried St Mary's churchyard",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Children",
    "",
    "Robert [P3]",
    " = Ruth WHITE [P7/F4]   > [F3] ",
    "",
    "        Married York.",
    "        Ruth WHITE:",
    "          Born 9 September 1931",
    "        Born 4 April 1926",
    "",
    "Alice [P4]",
    "        Baptised 6 June 1928, Leeds",
    "",
    "",
    "",
    "",
    "SMITH - F2",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "Robert SMITH [P3/F1] = Ellen GREEN [P6]",
    "        Robert SMITH:",
    "          Born 4 April 1926",
    "        Ellen GREEN:",
    "          Born 8 August 1927",
    "",
    "",
    "",
    "",
    "SMITH - F3",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "Robert SMITH [P3/F1]",
    "        Robert SMITH:",
    "          Born 4 April 1926",
    "",
    "",
    "",
    "",
    "WHITE - F4",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "Henry WHITE [P9] = [Unknown]",
    "        Henry WHITE:",
    "          Born 11 November 1901",
    "",
    "",
    "",
    "",
    "BLACK - F5",
    "----------",
    "",
    "---------------------------------------------------------------------------",
    "",
    "Parents",
    "",
    "George BLACK [P8] = Alice SMITH [P4/F1]",
    "        George BLACK:",
    "          Born 10 October 1925",
    "        Alice SMITH:",
    "          Baptised 6 June 1928, Leeds",
    "",
    "",
    "",
    "",
};

// The index by name with aliases and birth, death and marriage details on. Each line ends with the
// families in which the record appears. The two GRAY lines have no family list because neither
// belongs to a family.
const char *const kIndexName[] = {
    "Index of families",
    "",
    "        BLACK, George = SMITH, Alice m. 2 February 1949 ... [F5] ",
    "        SMITH, John = JONES, Mary m. 10 June 1925, Leeds ... [F1] ",
    "        SMITH, Robert = GREEN, Ellen m. 12 December 1950 ... [F2] ",
    "        SMITH, Robert = WHITE, Ruth m. York ... [F3] ",
    "        WHITE, Henry = [Unknown] ... [F4] ",
    "",
    "===========================================================================",
    "",
    "Index of people",
    "",
    "        BLACK, George b. 10 October 1925 ... [F5] [F1] ",
    "        BROWN, Mary also known as JONES, Mary ... [F1] ",
    "        GRAY, Anne b. 5 May 1950",
    "        GRAY, Anne b. 5 May 1950",
    "        GREEN, Ellen b. 8 August 1927 ... [F2] [F1] ",
    "        JONES, Mary b. 2 February 1902 ... [F1] ",
    "        JONES, Peter b. 7 July 1930 ... [F1] ",
    "        JONES, Polly also known as JONES, Mary ... [F1] ",
    "        SMITH, Alice ... [F1] [F5] ",
    "        SMITH, John b. 1 January 1900, London d. 5 May 1970 ... [F1] ",
    "        SMITH, Robert b. 4 April 1926 ... [F1] [F2] [F3] [F4] ",
    "        WHITE, Henry b. 11 November 1901 ... [F4] ",
    "        WHITE, Ruth b. 9 September 1931 ... [F4] [F3] [F1] ",
    "",
    "===========================================================================",
    "",
};

// The index by code. Lines follow the codes' numeric order, so [P10] comes after [P9]; in text
// order "P10" would sort before "P2". No alias or detail lines appear, though aliases is on.
const char *const kIndexCode[] = {
    "Index of families",
    "",
    "        [F1] SMITH, John [P1] = JONES, Mary [P2]",
    "        [F2] SMITH, Robert [P3] = GREEN, Ellen [P6]",
    "        [F3] SMITH, Robert [P3] = WHITE, Ruth [P7]",
    "        [F4] WHITE, Henry [P9] = [Unknown]",
    "        [F5] BLACK, George [P8] = SMITH, Alice [P4]",
    "",
    "===========================================================================",
    "",
    "Index of people",
    "",
    "        [P1] SMITH, John ... [F1] ",
    "        [P2] JONES, Mary ... [F1] ",
    "        [P3] SMITH, Robert ... [F1] [F2] [F3] [F4] ",
    "        [P4] SMITH, Alice ... [F1] [F5] ",
    "        [P5] JONES, Peter ... [F1] ",
    "        [P6] GREEN, Ellen ... [F2] [F1] ",
    "        [P7] WHITE, Ruth ... [F4] [F3] [F1] ",
    "        [P8] BLACK, George ... [F5] [F1] ",
    "        [P9] WHITE, Henry ... [F4] ",
    "        [P10] GRAY, Anne",
    "        [P11] GRAY, Anne",
    "",
    "===========================================================================",
    "",
};

}  // namespace

// Each private slot is one Qt Test case, and a slot with a _data partner runs once per data row.
// Every case builds its own DetailsTree, so no tree or options carry over from one case to the
// next.
class TestDetailsText : public QObject {
    Q_OBJECT

private slots:
    // The surname rule for children, the married son's wife's details (and
    // not the married daughter's husband's), a second marriage on its own
    // line, the notes and the family section.
    void familyDetails() {
        DetailsTree t;
        t.BuildFamily();
        // Narrows the run to family 1 only. With no range set, every family prints, as
        // everyFamilyOnAPageOfItsOwn shows.
        Range(t.options.details, "1", "1");
        CompareText(RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context),
                    Join(kFamilyF1));
    }

    // Codes on every name, aliases in the details, and details everywhere:
    // the wife with parents of her own now has her details too.
    void familyDetailsWithCodesAliasesEverywhere() {
        DetailsTree t;
        t.BuildFamily();
        Range(t.options.details, "1", "1");
        // Each of the three flags adds something to kFamilyF1's text; together they must give
        // exactly kFamilyF1Codes.
        t.options.details.includePersonCodes = 1;
        t.options.details.includeAliases = 1;
        t.options.details.detailsEverywhere = 1;
        CompareText(RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context),
                    Join(kFamilyF1Codes));
    }

    // A son's marriage without a wife: with "Details Everywhere" his own
    // details must not be printed a second time as his spouse's.
    void aHusbandIsNotHisOwnSpouse() {
        DetailsTree t;
        t.BuildFamily();
        // Marry with nullptr adds a family with no wife. It becomes F6, the code after the
        // fixture's five, as the expected "> [F6]" shows.
        t.Marry(t.peter, nullptr);
        Range(t.options.details, "1", "1");
        t.options.details.detailsEverywhere = 1;
        const QByteArray text = RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context);
        QVERIFY(text.contains("Peter JONES = [Unknown]   > [F6] \n"));
        // No "Peter JONES:" heading and a single birth line together mean his details print once,
        // under his own entry.
        QCOMPARE(text.count("Peter JONES:"), 0);
        QCOMPARE(text.count("Born 7 July 1930"), 1);
    }

    // A person without a name is the code alone, with no doubled blank.
    void namelessPersonWithCodes() {
        DetailsTree t;
        t.BuildFamily();
        // Clearing both names leaves these people with nothing but their codes.
        t.george->SetNames("", "");
        t.mary->SetNames("", "");
        Range(t.options.details, "1", "1");
        t.options.details.includePersonCodes = 1;
        const QByteArray text = RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context);
        QVERIFY2(text.contains("\nJohn SMITH [P1] = [P2]\n"), text.constData());
        QVERIFY(text.contains("\nAlice [P4] = [P8]   > [F5] \n"));
        // "=  " would appear if an empty name kept its blank beside the "=".
        QVERIFY(!text.contains("=  "));
    }

    // With default options every family prints, and each record is closed by one 75 '=' rule.
    void everyFamilyOnAPageOfItsOwn() {
        DetailsTree t;
        t.BuildFamily();
        CountingProgress progress;
        const QByteArray text =
            RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context, &progress);
        const QList<QByteArray> lines = Lines(text);
        QStringList titles;
        // A title is a line holding " - F" whose next line is dashes of the same byte length. In
        // this ASCII-only tree, bytes and characters agree.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].contains(" - F") && lines[i + 1] == QByteArray(lines[i].size(), '-'))
                titles << QString::fromLatin1(lines[i]);
        QCOMPARE(titles, (QStringList{u"SMITH - F1"_s, u"SMITH - F2"_s, u"SMITH - F3"_s,
                                      u"WHITE - F4"_s, u"BLACK - F5"_s}));
        // Five families give five closing rules, and the text ends on the last rule followed by a
        // blank line.
        QCOMPARE(text.count(QByteArray(75, '=')), 5);
        QVERIFY(text.endsWith("\n" + QByteArray(75, '=') + "\n\n"));
        // The counting progress gets a single total of 5 and stops at step 5, one step per family.
        QCOMPARE(progress.totals, (std::vector<std::int64_t>{5}));
        QCOMPARE(progress.last, 5);
    }

    void personDetails() {
        DetailsTree t;
        t.BuildFamily();
        // Range 3 to 3 picks person P3, who has two marriages, F2 and F3.
        Range(t.options.details, "3", "3");
        CompareText(RunToText(ReportKind::PersonDetails, t.tree, t.options, t.context),
                    Join(kPersonP3));
    }

    // The rule under a record's title is as long as the title in
    // characters, whatever its script.
    void titleRuleCountsCharacters() {
        DetailsTree t;
        // "ΠΑΠΑΔΟΠΟΥΛΟΣ - F1" is 17 characters but 29 bytes in UTF-8 (12 two-byte letters plus 5
        // ASCII characters). A rule counted in bytes would be 12 dashes too long.
        Person *father = t.Add(1, "Σπύρος", "ΠΑΠΑΔΟΠΟΥΛΟΣ");
        Person *mother = t.Add(2, "María", "ÁLVAREZ");
        // The list argument links the third person as the couple's child, giving one family and
        // three people.
        t.Marry(father, mother, {t.Add(1, "泽东", "毛")});
        for (ReportKind kind : {ReportKind::FamilyDetails, ReportKind::PersonDetails}) {
            const QList<QByteArray> lines = Lines(RunToText(kind, t.tree, t.options, t.context));
            int titles = 0;
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                if (!lines[i].contains(" - ") || !lines[i + 1].startsWith('-')) continue;
                ++titles;
                // The rule must equal the title's length as a QString. Every title here is made of
                // single UTF-16 units, so that length is its character count.
                QCOMPARE(lines[i + 1], QByteArray(QString::fromUtf8(lines[i]).size(), '-'));
            }
            // One family page and one page for each of the three people.
            QCOMPARE(titles, kind == ReportKind::FamilyDetails ? 1 : 3);
        }
        const QByteArray family = RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context);
        QVERIFY2(family.startsWith("ΠΑΠΑΔΟΠΟΥΛΟΣ - F1\n-----------------\n"), family.constData());
    }

    // Peter, born later in 1930, is left out; Robert's and Alice's later
    // marriages are left out but their names stay. On the families' own
    // pages marriages and divorces after the day are left out, and so is
    // Ruth, not yet born, with her marriage; F4's child is not born yet, so
    // it has no "Children" heading.
    void census() {
        DetailsTree t;
        t.BuildFamily();
        // The census date is given as text and is read by the option's Set.
        t.options.census.date.Set("1 Jan 1930");
        CompareText(RunToText(ReportKind::Census, t.tree, t.options, t.context),
                    Join(kCensus1930));
    }

    void censusSkipsFamiliesWithNobodyAlive() {
        DetailsTree t;
        t.BuildFamily();
        t.options.census.date.Set("31 Dec 1899");  // the day before the first birth
        QCOMPARE(RunToText(ReportKind::Census, t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
        // John's birthday: his family alone, and in it John alone: his wife
        // is not born yet, nor their children, and they marry later.
        t.options.census.date.Set("1 Jan 1900");
        const QByteArray text = RunToText(ReportKind::Census, t.tree, t.options, t.context);
        QVERIFY2(text.startsWith("SMITH - F1\n"), text.constData());
        // Only one record title appears in the whole text.
        QCOMPARE(text.count(" - F"), 1);
        QVERIFY2(text.contains("Parents\n\nJohn SMITH [P1]\n        John SMITH:\n"),
                 text.constData());
        QVERIFY(!text.contains("Mary"));
        QVERIFY(!text.contains("Married"));
        QVERIFY(!text.contains("Children"));
        // With familyPerPage on, the family ends in the '=' rule and a blank line instead of the
        // four blank lines seen in kCensus1930.
        t.options.census.familyPerPage = 1;
        QVERIFY(RunToText(ReportKind::Census, t.tree, t.options, t.context)
                    .endsWith(QByteArray(75, '=') + "\n\n"));
    }

    // Columns: the four event dates as text (empty means no date), the census date, the maximum
    // age in years, and the expected answer. The rows sit on the boundaries: the birthday and the
    // day of death count as alive, and a day beyond either does not.
    void aliveOnTheCensusDate_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("baptism");
        QTest::addColumn<QString>("death");
        QTest::addColumn<QString>("burial");
        QTest::addColumn<QString>("census");
        QTest::addColumn<int>("maxAge");
        QTest::addColumn<bool>("alive");
        const QString none;
        QTest::newRow("on the birthday") << u"1 Jan 1900"_s << none << u"1 Jan 1950"_s << none << u"1 Jan 1900"_s << 150 << true;
        QTest::newRow("day before birth") << u"1 Jan 1900"_s << none << u"1 Jan 1950"_s << none << u"31 Dec 1899"_s << 150 << false;
        QTest::newRow("on the day of death") << u"1 Jan 1900"_s << none << u"1 Jan 1950"_s << none << u"1 Jan 1950"_s << 150 << true;
        QTest::newRow("day after death") << u"1 Jan 1900"_s << none << u"1 Jan 1950"_s << none << u"2 Jan 1950"_s << 150 << false;
        QTest::newRow("baptism stands for birth") << none << u"5 May 1900"_s << u"1 Jan 1950"_s << none << u"4 May 1900"_s << 150 << false;
        QTest::newRow("baptism day") << none << u"5 May 1900"_s << u"1 Jan 1950"_s << none << u"5 May 1900"_s << 150 << true;
        QTest::newRow("burial stands for death") << u"1 Jan 1900"_s << none << none << u"3 Mar 1950"_s << u"3 Mar 1950"_s << 150 << true;
        QTest::newRow("after burial") << u"1 Jan 1900"_s << none << none << u"3 Mar 1950"_s << u"4 Mar 1950"_s << 150 << false;
        // 10 years = 3652.5 days, rounded to 3653: 1 Jan 1900 + 3653 = 2 Jan 1910.
        QTest::newRow("birth only, last day") << u"1 Jan 1900"_s << none << none << none << u"2 Jan 1910"_s << 10 << true;
        QTest::newRow("birth only, a day late") << u"1 Jan 1900"_s << none << none << none << u"3 Jan 1910"_s << 10 << false;
        // With only a death, life is taken to start the maximum age before it: 2 Jan 1910 less
        // 3653 days is 1 Jan 1900, the first day alive.
        QTest::newRow("death only, first day") << none << none << u"2 Jan 1910"_s << none << u"1 Jan 1900"_s << 10 << true;
        QTest::newRow("death only, a day early") << none << none << u"2 Jan 1910"_s << none << u"31 Dec 1899"_s << 10 << false;
        // With no dates at all the person is not alive on any census day.
        QTest::newRow("no dates") << none << none << none << none << u"1 Jan 1900"_s << 150 << false;
        // A text starting with a quote is a phrase, not a date, so the baptism of 1 Jan 1900 marks
        // the start of life.
        QTest::newRow("phrase birth counts as none") << u"'in the war"_s << u"1 Jan 1900"_s << none << none << u"2 Jan 1900"_s << 150 << true;
        QTest::newRow("phrase birth, before baptism") << u"'in the war"_s << u"1 Jan 1900"_s << none << none << u"31 Dec 1899"_s << 150 << false;
        // A phrase death and no other date leave no day to measure from.
        QTest::newRow("phrase death only") << none << none << u"'long ago"_s << none << u"1 Jan 1900"_s << 150 << false;
    }
    void aliveOnTheCensusDate() {
        QFETCH(QString, birth);
        QFETCH(QString, baptism);
        QFETCH(QString, death);
        QFETCH(QString, burial);
        QFETCH(QString, census);
        QFETCH(int, maxAge);
        QFETCH(bool, alive);
        DetailsTree t;
        Person *p = t.Add(1, "Test", "PERSON");
        const QString texts[4] = {birth, baptism, death, burial};
        // The four texts go in column order to event numbers 1 to 4, empty ones included.
        for (int n = 1; n <= 4; ++n) t.Event(p, n, texts[n - 1].toStdString());
        // The census text is parsed by the fixture's Date, and AliveOn gets its day number, so
        // every boundary is a whole day.
        QCOMPARE(AliveOn(*p, t.Date(census.toStdString())->DayNumber, maxAge), alive);
    }

    // The maximum age comes from the date-error settings.
    void censusTakesTheMaximumAgeOfTheDateChecks() {
        // Born 1800, he is 100 years old on the 1900 census. That is within the default limit, as
        // the first check shows, but beyond 90, so the second run finds nobody alive.
        DetailsTree t;
        Person *p = t.Add(1, "Old", "MAN");
        t.Event(p, 1, "1 Jan 1800");
        // Gives him family F1, whose title the first check looks for.
        Family *f = t.Marry(p, nullptr);
        Q_UNUSED(f);
        t.options.census.date.Set("1 Jan 1900");
        QVERIFY(RunToText(ReportKind::Census, t.tree, t.options, t.context).startsWith("MAN - F1"));
        t.options.dateErrors.maxAgeYears.Set("90");
        QCOMPARE(RunToText(ReportKind::Census, t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
    }

    // By name: sorted by character codes, alias lines, and both Anne GRAYs,
    // two people of one name and birthday, each on a line of her own.
    void indexByName() {
        DetailsTree t;
        t.BuildFamily();
        // Both GRAY records get one name and one birth date, so their index lines are byte-equal
        // yet must stay two.
        t.Event(t.gray1, 1, "5 May 1950");
        t.Event(t.gray2, 1, "5 May 1950");
        IndexOptions &o = t.options.index;
        // The comma operator sets all four flags in one statement.
        o.aliases = 1, o.birthDetails = 1, o.deathDetails = 1, o.marriageDetails = 1;
        const QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        CompareText(text, Join(kIndexName));
        QCOMPARE(text.count("GRAY, Anne"), 2);
    }

    // Equal lines of one record are merged: a person known twice by the
    // same alias, a family and a person index each counted once per record;
    // two families of one couple's names stay two.
    void indexMergesEqualLinesOfOneRecordOnly() {
        DetailsTree t;
        t.BuildFamily();
        // Her fixture alias BROWN Mary carries a date that the index line does not show. Both
        // aliases therefore give the same line, which must merge into one.
        t.mary->AddAlias("BROWN", "Mary", nullptr);  // as her first alias, without the date
        t.Marry(t.robert, t.ellen);                   // F6: a second family of the same couple
        t.options.index.aliases = 1;
        const QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        QCOMPARE(text.count("BROWN, Mary also known as JONES, Mary"), 1);
        // The same couple in two records gives two lines, told apart by their family codes.
        QCOMPARE(text.count("SMITH, Robert = GREEN, Ellen ..."), 2);
        QVERIFY(text.contains("SMITH, Robert = GREEN, Ellen ... [F2] \n"));
        QVERIFY(text.contains("SMITH, Robert = GREEN, Ellen ... [F6] \n"));
    }

    // By code: the code leads every line, every record is listed (both Anne
    // GRAYs), no alias lines.
    void indexByCode() {
        DetailsTree t;
        t.BuildFamily();
        IndexOptions &o = t.options.index;
        // Turns off sorting by name and turns on sorting by code, with both code columns shown.
        // Aliases is also on, which kIndexCode shows has no effect in this order.
        o.byName = 0, o.byCode = 1, o.aliases = 1, o.familyCodes = 1, o.personCodes = 1;
        const QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        CompareText(text, Join(kIndexCode));
        QCOMPARE(text.count("GRAY, Anne"), 2);
    }

    // A code label after a name is followed by the next part's own blank
    // only, and a missing name leaves no blank before the label.
    void indexCodesLeaveNoDoubleBlanks() {
        DetailsTree t;
        t.BuildFamily();
        // Leaves only a forename, which prints as "John" with no surname and no comma.
        t.john->SetNames("", "John");
        t.mary->SetNames("", "");
        IndexOptions &o = t.options.index;
        o.familyCodes = 1, o.marriageDetails = 1, o.personCodes = 1, o.birthDetails = 1, o.aliases = 1;
        const QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        QVERIFY2(text.contains("        John [P1] = [P2] m. 10 June 1925, Leeds ... [F1] \n"),
                 text.constData());
        QVERIFY(text.contains("        John [P1] b. 1 January 1900, London ... [F1] \n"));
        QVERIFY(text.contains("        [P2] b. 2 February 1902 ... [F1] \n"));
        QVERIFY(text.contains("        JONES, Polly also known as [P2] ... [F1] \n"));
        // "  =" or "]  " would mean an empty name or a code label had kept an extra blank.
        QVERIFY(!text.contains("  =") && !text.contains("]  "));
        // By code, a person without a name: the label, then the codes.
        o.byName = 0, o.byCode = 1;
        const QByteArray byCode = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        QVERIFY2(byCode.contains("        [P2] b. 2 February 1902 ... [F1] \n"), byCode.constData());
        // By code, a family line ends after the marriage details, with no family list.
        QVERIFY(byCode.contains("        [F1] John [P1] = [P2] m. 10 June 1925, Leeds\n"));
        QVERIFY(!byCode.contains("  =") && !byCode.contains("]  "));
    }

    void indexOfOneKind() {
        DetailsTree t;
        t.BuildFamily();
        t.options.index.familyIndex = 0;
        CountingProgress progress;
        QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context, &progress);
        QVERIFY(text.startsWith("Index of people\n"));
        QVERIFY(!text.contains("Index of families"));
        // The only total is 11, the fixture's person count (P1 to P11 in kIndexCode), because the
        // family index is off.
        QCOMPARE(progress.totals, (std::vector<std::int64_t>{11}));
        t.options.index.personIndex = 0;
        // With both indexes off, nothing is left to print.
        QCOMPARE(RunToText(ReportKind::Index, t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
    }

    // Names sort in the order of the user's language (the root order under
    // the tests' C.UTF-8): an accented capital among its base letter, case
    // second to the letters.
    void sortedListFollowsTheLanguagesOrder() {
        DetailsTree t;
        t.Add(1, "Eva", "ÅNGSTRÖM");
        t.Add(1, "Adam", "ZETTERBERG");
        t.Add(1, "Bo", "alm");
        t.options.index.familyIndex = 0;
        const QList<QByteArray> lines = Lines(RunToText(ReportKind::Index, t.tree, t.options, t.context));
        QCOMPARE(lines.mid(2, 3), (QList<QByteArray>{"        alm, Bo",
                                                     "        ÅNGSTRÖM, Eva",
                                                     "        ZETTERBERG, Adam"}));
    }

    // An empty tree: "Nothing to print." and no file, for every kind.
    void emptyTree_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("family details") << int(ReportKind::FamilyDetails);
        QTest::newRow("person details") << int(ReportKind::PersonDetails);
        QTest::newRow("census") << int(ReportKind::Census);
        QTest::newRow("index") << int(ReportKind::Index);
    }
    void emptyTree() {
        QFETCH(int, kind);
        DetailsTree t;
        t.options.census.date.Set("1 Jan 1900");
        // The kind is stored as an int in the data row and cast back to ReportKind here.
        QCOMPARE(RunToText(ReportKind(kind), t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
    }

    // People without a family, and families without people: each index
    // that has records is printed.
    void indexOfATreeWithPeopleOnly() {
        DetailsTree t;
        // A single person and no family, so only the people index has a record.
        t.Add(1, "Lone", "PERSON");
        const QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        QVERIFY2(text.contains("Index of people\n\n        PERSON, Lone\n"), text.constData());
        QVERIFY2(!text.contains("Index of famil"), text.constData());
        t.options.index.personIndex = 0;
        QCOMPARE(RunToText(ReportKind::Index, t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
    }

    // A range or a selection that holds no record prints nothing.
    void emptyScopes() {
        DetailsTree t;
        t.BuildFamily();
        // Deleting P10, the first GRAY, leaves code 10 as a gap, so range 10 to 10 holds no
        // record.
        t.tree.DeletePerson(t.gray1);
        Range(t.options.details, "10", "10");
        QCOMPARE(RunToText(ReportKind::PersonDetails, t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
        // Switches to the selection scope while nothing is selected.
        t.options.details.all = 0, t.options.details.range = 0, t.options.details.selection = 1;
        QVERIFY(t.tree.selection.empty());
        QCOMPARE(RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context),
                 QByteArray("<nothing to print>"));
        // The range of the other Anne GRAY, still there, prints her.
        Range(t.options.details, "11", "11");
        QVERIFY(RunToText(ReportKind::PersonDetails, t.tree, t.options, t.context)
                    .startsWith("Anne GRAY - P11\n"));
    }

    // Codes inside the highest code that no longer exist are skipped; To
    // above the highest code is lowered to it.
    void rangeWithoutExistingCodes() {
        DetailsTree t;
        t.BuildFamily();
        // With F2 and F3 deleted, codes 2 and 3 are empty while F5 stays the highest code.
        t.tree.DeleteFamily(t.f2);
        t.tree.DeleteFamily(t.f3);
        Range(t.options.details, "2", "3");
        CountingProgress progress;
        QCOMPARE(RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context, &progress),
                 QByteArray("<nothing to print>"));
        // An empty range reports no total to the progress at all.
        QCOMPARE(progress.totals, (std::vector<std::int64_t>{}));
        // 9999 is above the highest code, 5. Lowered to 5, the range 4 to 5 covers F4 and F5,
        // which gives two titles.
        Range(t.options.details, "4", "9999");
        const QByteArray text = RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context);
        QCOMPARE(text.count(" - F"), 2);
    }

    void cancelStopsAtTheNextRecord() {
        DetailsTree t;
        t.BuildFamily();
        CountingProgress progress;
        // The progress asks to stop at step 2. The run must then give the expected outcome text,
        // and no later step may be reported.
        progress.cancelAt = 2;
        QCOMPARE(RunToText(ReportKind::PersonDetails, t.tree, t.options, t.context, &progress),
                 QByteArray("<outcome 2>"));
        QCOMPARE(progress.last, 2);
    }

    // Sixty aliases, names and places at their longest, 9,500 characters of
    // notes and 200 children all give a finished report.
    void largeRecords() {
        DetailsTree t;
        // Names of 59 characters and a place of 199 characters.
        const std::string surname(59, 'S'), forenames(59, 'F'), place(199, 'p');
        Person *father = t.Add(1, forenames.c_str(), surname.c_str());
        t.Event(father, 1, "1 Jan 1800", place);
        for (int i = 0; i < 60; ++i)
            father->AddAlias("ALIAS" + std::to_string(i), forenames, t.Date("2 Feb 1820").get());
        std::string notes;
        while (notes.size() < 9500) notes += "word ";
        notes.resize(9500);
        father->SetNotes(notes);
        Person *mother = t.Add(2, forenames.c_str(), "M");
        Family *family = t.Marry(father, mother);
        for (int i = 0; i < 200; ++i) {
            // The first argument alternates between 1 and 2. The names Child0 to Child199 let
            // ChildEntries count one line per child.
            Person *child = t.Add(std::uint8_t(1 + i % 2), ("Child" + std::to_string(i)).c_str(),
                                  surname.c_str());
            // kAppendPosition adds each child at the end, keeping the order of creation.
            t.tree.LinkChild(family, child, kAppendPosition);
        }
        t.options.details.includeAliases = 1;
        t.options.details.includePersonCodes = 1;
        QByteArray text = RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context);
        QCOMPARE(ChildEntries(text), 200);
        QVERIFY(text.contains("ALIAS59"));
        QVERIFY(text.contains(QByteArray::fromStdString(notes)));
        // One family, so there is one closing rule.
        QCOMPARE(text.count(QByteArray(75, '=')), 1);
        t.options.index.aliases = 1;
        text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        QCOMPARE(text.count(" also known as "), 60);
        // The father, born 1800, is alive on 1 Jan 1850, so his family prints. The dateless
        // children are not alive, as the "no dates" row shows.
        t.options.census.date.Set("1 Jan 1850");
        text = RunToText(ReportKind::Census, t.tree, t.options, t.context);
        QVERIFY(text.startsWith(QByteArray::fromStdString(surname) + " - F1"));
        QCOMPARE(ChildEntries(text), 0);  // the children have no dates
    }
};

// QTEST_MAIN builds main() to run every slot of TestDetailsText. The moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestDetailsText)
#include "test_details_text.moc"
