// The index by name in the order of the user's language (the root order
// under the tests' C.UTF-8), the equal lines it drops, and its texts in
// other scripts.
#include "details_fixture.h"

#ifndef Q_MOC_RUN
#include "model/unicode_text.h"
#endif
#include "reports/details/index_report.h"

namespace {

std::vector<std::string> Texts(const SortedTexts &sorted) {
    std::vector<std::string> texts;
    for (const auto &[text, record] : sorted) texts.push_back(text);
    return texts;
}

}  // namespace

class TestIndexOrder : public QObject {
    Q_OBJECT

private slots:
    void init() { SetCollationLocale(""); }

    // Accented capitals sort among their base letters, scripts after Latin.
    void namesSortInLanguageOrder() {
        DetailsTree t;
        const std::pair<const char *, const char *> names[] = {
            {"Anna", "ZIMMERMAN"},   {"Áron", "ÁLVAREZ"}, {"Пётр", "ЧАЙКОВСКИЙ"},
            {"Jan", "ŁUKASIEWICZ"},  {"Karel", "ČAPEK"},  {"Σπύρος", "ΠΑΠΑΔΌΠΟΥΛΟΣ"},
            {"John", "ADAMS"},       {"Paul", "LUKAS"},   {"Jana", "CERNY"},
            {"amy", "adams"},        {"Pál", "ERDŐS"},    {"Mark", "EVANS"},
        };
        for (const auto &[first, surname] : names) t.Add(1, first, surname);
        IndexParameters p;
        p.familyIndex = false;
        SortedTexts sorted;
        t.tree.ForEach([&](const TreeRecord &r) {
            sorted.Insert(PersonIndexLine(static_cast<const Person &>(r), p, t.context),
                          r.code.number);
        });
        const std::vector<std::string> expected = {
            "adams, amy",         "ADAMS, John",         "ÁLVAREZ, Áron",    "ČAPEK, Karel",
            "CERNY, Jana",        "ERDŐS, Pál",          "EVANS, Mark",      "LUKAS, Paul",
            "ŁUKASIEWICZ, Jan",   "ZIMMERMAN, Anna",     "ΠΑΠΑΔΌΠΟΥΛΟΣ, Σπύρος",
            "ЧАЙКОВСКИЙ, Пётр",
        };
        QCOMPARE(Texts(sorted), expected);

        // The written index holds the same order; the ASCII parts of the
        // names place them whatever the export's character set.
        t.options.index.familyIndex = 0;
        const QByteArray text = RunToText(ReportKind::Index, t.tree, t.options, t.context);
        const qsizetype adams = text.indexOf("ADAMS, John"), alvarez = text.indexOf("LVAREZ, "),
                        cerny = text.indexOf("CERNY"), zimmerman = text.indexOf("ZIMMERMAN");
        QVERIFY2(adams >= 0 && alvarez >= 0 && cerny >= 0 && zimmerman >= 0, text.constData());
        QVERIFY(adams < alvarez && alvarez < cerny && cerny < zimmerman);
    }

    // Only a text equal byte for byte to one of the same record is dropped:
    // texts the collation holds equal (a composed and a decomposed á) stay.
    void equalTextsOfOneRecordAreDropped() {
        SortedTexts sorted;
        sorted.Insert("ÁLVAREZ, Áron", 2);
        sorted.Insert("ÁLVAREZ, Áron", 2);
        sorted.Insert("ÁLVAREZ, Áron", 1);
        sorted.Insert("A\xCC\x81LVAREZ, Áron", 2);
        sorted.Insert("ALVAREZ, Aron", 3);
        QCOMPARE(sorted.Size(), std::size_t(4));
        std::vector<std::pair<std::string, std::uint16_t>> entries(sorted.begin(), sorted.end());
        const std::vector<std::pair<std::string, std::uint16_t>> expected = {
            {"ALVAREZ, Aron", 3},
            {"A\xCC\x81LVAREZ, Áron", 2},
            {"ÁLVAREZ, Áron", 1},
            {"ÁLVAREZ, Áron", 2},
        };
        QCOMPARE(entries, expected);
    }

    // The alias label is lower-cased by Unicode's rules, and a long
    // "[Unknown]" label is cut at 60 characters, never inside one.
    void labelsInOtherScripts() {
        DetailsTree t;
        t.context.labels.labels[int(ReportLabel::Alias)] = "ΕΠΊΣΗΣ ΓΝΩΣΤΌΣ ΩΣ";
        Person *p = t.Add(1, "Σπύρος", "ΠΑΠΑΔΌΠΟΥΛΟΣ");
        p->AddAlias("ΠΑΠΑΣ", "Σπύρος", nullptr);
        IndexParameters params;
        params.aliases = true;
        QCOMPARE(AliasIndexLines(*p, params, t.context),
                 std::vector<std::string>{"ΠΑΠΑΣ, Σπύρος επίσης γνωστός ως ΠΑΠΑΔΌΠΟΥΛΟΣ, Σπύρος ... "});

        std::string label = "x";
        for (int i = 0; i < 70; ++i) label += "Ά";
        t.context.labels.labels[int(ReportLabel::Unknown)] = label;
        Family *f = t.Marry(p, nullptr);
        const std::string line = FamilyIndexLine(*f, params, t.context);
        QVERIFY(IsValidUtf8(line));
        QVERIFY(line.find("= [" + std::string(FirstChars(label, 60)) + "] ...") != std::string::npos);
    }
};

QTEST_MAIN(TestIndexOrder)
#include "test_index_order.moc"
