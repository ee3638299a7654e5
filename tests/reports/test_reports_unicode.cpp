// Every report on a family whose names are written in many scripts: each
// name reaches the PDF (as pdftotext reads it back), the text export is
// UTF-8 with LF line ends, and the item lists of the charts and the tree
// layout keep the names as UTF-8.
#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers these bring
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"
#endif
#include "persist/timeline_events.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Name {
    const char *first, *surname, *born, *place;
};

// The parents, their children, and the wife of the last child.
const Name kPeople[] = {
    {"Σπύρος", "Παπαδόπουλος", "1 Jan 1900", "Καλαμάτα"},
    {"María", "Álvarez", "2 Feb 1902", "Sevilla"},
    {"Jan", "Łukasiewicz", "3 Mar 1926", "Lwów"},
    {"Antonín", "Dvořák", "4 Apr 1927", "Nelahozeves"},
    {"Karel", "Čapek", "5 May 1928", "Malé Svatoňovice"},
    {"Pál", "Erdős", "6 Jun 1929", "Budapest"},
    {"Пётр", "Чайковский", "7 Jul 1930", "Воткинск"},
    {"דוד", "בן־גוריון", "8 Aug 1931", "Płońsk"},
    {"泽东", "毛", "9 Sep 1932", "韶山"},
    {"פולה", "מונבז", "10 Oct 1933", "Minsk"},
};
constexpr std::size_t kFirstChild = 2, kDaughterInLaw = 9;

class SilentPrompts : public UserPrompts {
public:
    void Tell(std::string_view text, std::string_view, PromptIcon) override { told.emplace_back(text); }
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override {
        return d;
    }
    std::vector<std::string> told;
};

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of a PDF as pdftotext reads it, in compatibility form: a CJK
// font draws 毛 and the radical ⽑ with one glyph, and the PDF's map from
// glyphs back to text may name either.
QByteArray PdfText(const QString &path) {
    QProcess text;
    text.start(u"pdftotext"_s, {path, u"-"_s});
    if (!text.waitForFinished(30000)) return {};
    return QString::fromUtf8(text.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .toUtf8();
}

}  // namespace

class TestReportsUnicode : public QObject {
    Q_OBJECT

private:
    ModelContext context_;
    FamilyTree tree_;
    TreeOptions options_;
    TimelineEvents timeline_;
    PrinterSelection printer_;
    QTemporaryDir dir_;

    void Event(TreeRecord *record, int n, const std::string &date, const std::string &place) {
        DateValue value;
        std::string message;
        QVERIFY2(TextToDateValue(value, date, context_.dates.dateInputFormat, message, true,
                                 context_.dates),
                 message.c_str());
        if (record->IsPerson())
            static_cast<Person *>(record)->SetEvent(n, &value, place);
        else
            static_cast<Family *>(record)->SetEvent(n, &value, place);
    }

    // The report of that kind with those batch options, to PDF or to text;
    // the file's bytes.
    QByteArray Run(const char *kind, const std::vector<std::string> &arguments, bool text) {
        ReportRegistry registry;
        RegisterBuiltInReports(registry);
        const ReportKindInfo *info = FindKindByBatchName(kind);
        const ReportEntry *entry = info ? registry.Find(info->kind) : nullptr;
        if (!entry) return "<no report>";
        TreeOptions options = options_;
        ReportInput input{&tree_, &options, &context_, &timeline_, nullptr};
        std::string message;
        if (entry->readOptions && !entry->readOptions(arguments, input, message))
            return QByteArray("<options: ") + message.c_str() + ">";
        SilentPrompts prompts;
        NoProgress progress;
        PrintJob job({nullptr, &prompts, &progress, &printer_, &options.pageSetup});
        const QString path = dir_.filePath(QString::fromLatin1(kind) + (text ? u".txt"_s : u".pdf"_s));
        if (text) {
            job.SetTextExportEnabled(true);
            if (!job.OpenTextFile(path)) return "<not opened>";
        } else {
            job.SetPdfOutputFile(path);
        }
        const ReportOutcome outcome = RunReport(job, *info, *entry, input,
                                                text ? ReportDestination::TextFile
                                                     : ReportDestination::Printer);
        if (outcome != ReportOutcome::Done) return "<outcome " + QByteArray::number(int(outcome)) + ">";
        return text ? ReadAll(path) : PdfText(path);
    }

private slots:
    void initTestCase() {
        const std::string ini = TARVISH_SOURCE_INI;
        LoadMonthAndDayNames(context_.dates, 0, 0, &ini);
        ReadReportLabels(context_.labels, ini, nullptr);
        printer_.Choose(QString(), nullptr);
        tree_.sortChildrenMarriages = false;
        std::vector<Person *> people;
        for (std::size_t i = 0; i < std::size(kPeople); ++i) {
            Person *p = tree_.AddPerson();
            p->SetSex(i == 1 || i == kDaughterInLaw ? 2 : 1);
            p->SetNames(kPeople[i].surname, kPeople[i].first);
            Event(p, 1, kPeople[i].born, kPeople[i].place);
            people.push_back(p);
        }
        people[0]->SetNotes("Ψαράς στην Καλαμάτα.\r\n漁夫。");
        Family *family = tree_.AddFamily();
        tree_.LinkParent(people[0], family, kAppendPosition);
        tree_.LinkParent(people[1], family, kAppendPosition);
        for (std::size_t i = kFirstChild; i < kDaughterInLaw; ++i)
            tree_.LinkChild(family, people[i], kAppendPosition);
        Event(family, 1, "10 Jun 1925", "Σαντορίνη");
        Family *second = tree_.AddFamily();
        tree_.LinkParent(people[kDaughterInLaw - 1], second, kAppendPosition);
        tree_.LinkParent(people[kDaughterInLaw], second, kAppendPosition);
        Event(second, 1, "11 Nov 1955", "北京");
        // Placed for the tree layout: wide boxes, the second below the first.
        family->boxRect = BoxRect{20, 20, 1600, 160};
        family->fatherPoint = CanvasPoint{100, 30};
        family->motherPoint = CanvasPoint{1500, 30};
        for (std::size_t i = kFirstChild; i < kDaughterInLaw; ++i)
            people[i]->childPoint = CanvasPoint{std::int16_t(100 + 150 * i), 159};
        second->boxRect = BoxRect{1200, 400, 2800, 540};
        second->fatherPoint = CanvasPoint{1300, 410};
        second->motherPoint = CanvasPoint{2700, 410};
        family->SetBoxCodeText("F1");
        family->SetBoxNamesText("Παπαδόπουλος = Álvarez");
        second->SetBoxCodeText("F2");
        second->SetBoxNamesText("毛 = מונבז");
        QVERIFY(tree_.CheckInvariants().empty());
    }

    // Each report to PDF names the people it shows, in every script; a
    // paragraph with Hebrew names keeps their words in order.
    void pdfHoldsEveryName_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("shown");  // indexes into kPeople; empty: all
        QTest::newRow("family details") << u"family-details"_s << QStringList{} << QList<int>{};
        QTest::newRow("person details") << u"person-details"_s << QStringList{u"--all"_s} << QList<int>{};
        QTest::newRow("index") << u"index"_s << QStringList{u"--persons"_s} << QList<int>{};
        QTest::newRow("census") << u"census"_s << QStringList{u"--date"_s, u"1 Jan 1960"_s} << QList<int>{};
        QTest::newRow("timeline") << u"timeline"_s << QStringList{u"--all"_s} << QList<int>{};
        QTest::newRow("descendants") << u"descendants"_s << QStringList{u"--person"_s, u"P1"_s}
                                     << QList<int>{};
        // The last child's ancestors: he and his parents.
        QTest::newRow("ancestors") << u"ancestors"_s << QStringList{u"--person"_s, u"P9"_s}
                                   << QList<int>{0, 1, 8};
        QTest::newRow("tree layout") << u"tree-layout"_s
                                     << QStringList{u"--names"_s, u"full-names"_s,
                                                    u"--marriage-details"_s}
                                     << QList<int>{0, 1, 8, 9};
    }

    void pdfHoldsEveryName() {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) QSKIP("needs poppler-utils");
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, shown);
        if (shown.isEmpty())
            for (int i = 0; i < int(std::size(kPeople)); ++i) shown << i;
        std::vector<std::string> flags;
        for (const QString &a : arguments) flags.push_back(a.toStdString());
        const QByteArray text = Run(kind.toLatin1().constData(), flags, false);
        QVERIFY2(!text.startsWith('<'), text.constData());
        // pdftotext parts the letters of small Hebrew text with blanks, and
        // marks its runs: names are looked for without either.
        auto bare = [](QString t) {
            t.remove(QRegularExpression(u"[\\s\u200e\u200f\u202a-\u202e]"_s));
            return t;
        };
        const QString letters = bare(QString::fromUtf8(text));
        for (int i : shown)
            for (const char *name : {kPeople[i].first, kPeople[i].surname})
                QVERIFY2(letters.contains(bare(QString::fromUtf8(name))),
                         qPrintable(kind + u": "_s + QString::fromUtf8(name) + u" missing from\n"_s +
                                    QString::fromUtf8(text)));
        if (kind == u"family-details"_s || kind == u"person-details"_s)
            QVERIFY2(text.contains("דוד בן־גוריון"), text.constData());
    }

    // The tree layout's box lines are laid out from the left: in
    // "= פולה מונבז" the sign stays at the left of the Hebrew name.
    void treeLayoutKeepsTheSignLeftOfAHebrewName() {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) QSKIP("needs poppler-utils");
        const QByteArray text = Run("tree-layout", {"--names", "full-names"}, false);
        QVERIFY2(!text.startsWith('<'), text.constData());
        QProcess boxes;
        boxes.start(u"pdftotext"_s, {u"-bbox"_s, dir_.filePath(u"tree-layout.pdf"_s), u"-"_s});
        QVERIFY(boxes.waitForFinished(30000));
        // Each word's left edge and line, as <word xMin=".." yMin=".." ...>text</word>.
        const QRegularExpression word(
            uR"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"_s);
        struct Box {
            double x, y;
            QString text;
        };
        std::vector<Box> words;
        for (const auto &m : word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput())))
            words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
        int hebrew = 0;
        for (const Box &sign : words) {
            if (sign.text != u"="_s) continue;
            for (const Box &w : words)
                if (w.y == sign.y && !w.text.isEmpty() &&
                    w.text.front().script() == QChar::Script_Hebrew) {
                    ++hebrew;
                    QVERIFY2(w.x > sign.x, qPrintable(w.text));
                }
        }
        QVERIFY(hebrew > 0);
    }

    // The text export of each report that has one: valid UTF-8, lines
    // ending in LF alone, every name intact.
    void textExportIsUtf8WithLf_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("family details") << u"family-details"_s << QStringList{};
        QTest::newRow("person details") << u"person-details"_s << QStringList{u"--all"_s};
        QTest::newRow("index") << u"index"_s << QStringList{u"--persons"_s};
        QTest::newRow("census") << u"census"_s << QStringList{u"--date"_s, u"1 Jan 1960"_s};
        QTest::newRow("timeline") << u"timeline"_s << QStringList{u"--all"_s};
    }

    void textExportIsUtf8WithLf() {
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        std::vector<std::string> flags;
        for (const QString &a : arguments) flags.push_back(a.toStdString());
        const QByteArray text = Run(kind.toLatin1().constData(), flags, true);
        QVERIFY2(!text.startsWith('<'), text.constData());
        QVERIFY(IsValidUtf8(std::string_view(text.constData(), std::size_t(text.size()))));
        QVERIFY(!text.contains('\r'));
        QVERIFY(text.endsWith('\n'));
        for (const Name &person : kPeople)
            for (const char *name : {person.first, person.surname})
                QVERIFY2(text.contains(name), qPrintable(QString::fromUtf8(name) + u" missing from\n"_s +
                                                         QString::fromUtf8(text)));
    }

    // The batch tool's item lists of a chart and of the tree layout hold
    // the names as UTF-8, not escaped and not converted.
    void itemListsKeepUtf8() {
        for (const char *kind : {"descendants", "tree-layout"}) {
            const QString items = dir_.filePath(QString::fromLatin1(kind) + u".json"_s);
            std::vector<std::string> flags{"--items", items.toStdString()};
            if (std::string_view(kind) == "descendants") {
                flags.insert(flags.end(), {"--person", "P1"});
            } else {
                flags.insert(flags.end(), {"--names", "full-names"});
            }
            const QByteArray pdf = Run(kind, flags, false);
            QVERIFY2(!pdf.startsWith('<'), pdf.constData());
            const QByteArray json = ReadAll(items);
            QVERIFY2(json.contains("Σπύρος") && json.contains("Παπαδόπουλος") &&
                         json.contains("Álvarez"),
                     json.constData());
            QVERIFY(!json.contains("\\u"));
            if (std::string_view(kind) == "descendants")
                for (const Name &person : kPeople) QVERIFY2(json.contains(person.surname), person.surname);
        }
    }
};

QTEST_MAIN(TestReportsUnicode)
#include "test_reports_unicode.moc"
