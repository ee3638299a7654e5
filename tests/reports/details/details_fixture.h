// A small family built in code for the detail report tests, and a run of a
// registered report into a text file as "Export to text file" writes it.
#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers these bring
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/user_prompts.h"
#endif
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

void RegisterDetailsReports(ReportRegistry &registry);

inline ModelContext EnglishContext() {
    ModelContext context;
    const std::string ini = TARVISH_SOURCE_INI;
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

class SilentPrompts : public UserPrompts {
public:
    void Tell(std::string_view text, std::string_view, PromptIcon) override {
        told.emplace_back(text);
    }
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override {
        return d;
    }
    std::vector<std::string> told;
};

class CountingProgress : public NoProgress {
public:
    void Start(std::int64_t total, std::string_view) override { totals.push_back(total); }
    void Step(std::int64_t position) override {
        last = position;
        if (cancelAt > 0 && position >= cancelAt) cancel = true;
    }
    bool CancelRequested() override { return cancel; }
    std::vector<std::int64_t> totals;
    std::int64_t last = 0, cancelAt = 0;
    bool cancel = false;
};

// The family used by most tests:
//   F1  John SMITH = Mary JONES, children Robert SMITH, Alice SMITH, Peter JONES
//   F2  Robert = Ellen GREEN (no parents' family), F3 Robert = Ruth WHITE (of F4)
//   F4  Henry WHITE = [unknown], child Ruth
//   F5  George BLACK = Alice
//   P10, P11 two people named Anne GRAY in no family.
struct DetailsTree {
    DetailsTree() : context(EnglishContext()) {}

    Person *Add(std::uint8_t sex, const char *first, const char *surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, first);
        return p;
    }
    std::unique_ptr<DateValue> Date(const std::string &text) {
        auto date = std::make_unique<DateValue>();
        std::string message;
        [&] { QVERIFY2(TextToDateValue(*date, text, context.dates.dateInputFormat, message, true,
                                       context.dates),
                       (text + ": " + message).c_str()); }();
        return date;
    }
    void Event(TreeRecord *record, int n, const std::string &date, const std::string &place = {}) {
        std::unique_ptr<DateValue> value = date.empty() ? nullptr : Date(date);
        if (record->IsPerson())
            static_cast<Person *>(record)->SetEvent(n, value.get(), place);
        else
            static_cast<Family *>(record)->SetEvent(n, value.get(), place);
    }
    Family *Marry(Person *father, Person *mother, std::initializer_list<Person *> children = {}) {
        Family *f = tree.AddFamily();
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        for (Person *c : children) tree.LinkChild(f, c, kAppendPosition);
        return f;
    }

    void BuildFamily() {
        tree.sortChildrenMarriages = false;
        john = Add(1, "John", "SMITH");           // P1
        mary = Add(2, "Mary", "JONES");           // P2
        robert = Add(1, "Robert", "SMITH");       // P3
        alice = Add(2, "Alice", "SMITH");         // P4
        peter = Add(1, "Peter", "JONES");         // P5
        ellen = Add(2, "Ellen", "GREEN");         // P6
        ruth = Add(2, "Ruth", "WHITE");           // P7
        george = Add(1, "George", "BLACK");       // P8
        henry = Add(1, "Henry", "WHITE");         // P9
        gray1 = Add(2, "Anne", "GRAY");           // P10
        gray2 = Add(2, "Anne", "GRAY");           // P11
        Event(john, 1, "1 Jan 1900", "London");
        Event(john, 3, "5 May 1970");
        Event(mary, 1, "2 Feb 1902");
        Event(mary, 4, "", "St Mary's churchyard");
        mary->AddAlias("BROWN", "Mary", Date("3 Mar 1920").get());
        mary->AddAlias("JONES", "Polly", nullptr);
        mary->SetNotes("Kept the shop.\r\nSang in the choir.");
        Event(robert, 1, "4 Apr 1926");
        Event(alice, 2, "6 Jun 1928", "Leeds");
        Event(peter, 1, "7 Jul 1930");
        Event(ellen, 1, "8 Aug 1927");
        Event(ruth, 1, "9 Sep 1931");
        Event(george, 1, "10 Oct 1925");
        george->SetNotes("A carpenter.");
        Event(henry, 1, "11 Nov 1901");
        f1 = Marry(john, mary, {robert, alice, peter});       // F1
        Event(f1, 1, "10 Jun 1925", "Leeds");
        f1->SetNotes("Lived at Mill Lane.");
        f2 = Marry(robert, ellen);                            // F2
        Event(f2, 1, "12 Dec 1950");
        Event(f2, 2, "1 Jan 1955");
        f3 = Marry(robert, ruth);                             // F3
        Event(f3, 1, "", "York");
        f4 = Marry(henry, nullptr, {ruth});                   // F4
        f5 = Marry(george, alice);                            // F5
        Event(f5, 1, "2 Feb 1949");
        QVERIFY(tree.CheckInvariants().empty());
    }

    ModelContext context;
    FamilyTree tree;
    TreeOptions options;
    Person *john{}, *mary{}, *robert{}, *alice{}, *peter{}, *ellen{}, *ruth{}, *george{},
        *henry{}, *gray1{}, *gray2{};
    Family *f1{}, *f2{}, *f3{}, *f4{}, *f5{};
};

// Runs a registered report into a text file with the options as they stand;
// the file's bytes, or "<outcome N>" when the run did not finish.
inline QByteArray RunToText(ReportKind kind, FamilyTree &tree, TreeOptions &options,
                            const ModelContext &context, CountingProgress *progress = nullptr) {
    ReportRegistry registry;
    RegisterDetailsReports(registry);
    const ReportEntry *entry = registry.Find(kind);
    if (!entry) return "<no entry>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    SilentPrompts prompts;
    CountingProgress ownProgress;
    PrintJob job({nullptr, &prompts, progress ? progress : &ownProgress, nullptr, &options.pageSetup});
    job.SetTextExportEnabled(true);
    if (!job.OpenTextFile(path)) return "<not opened>";
    const ReportOutcome outcome = RunReport(job, KindInfo(kind), *entry,
                                            ReportInput{&tree, &options, &context},
                                            ReportDestination::TextFile);
    if (outcome == ReportOutcome::NothingToPrint) {
        // Said once, and no file written.
        if (prompts.told != std::vector<std::string>{"Nothing to print."} || QFile::exists(path))
            return "<nothing to print, but told otherwise or written>";
        return "<nothing to print>";
    }
    if (outcome != ReportOutcome::Done) return "<outcome " + QByteArray::number(int(outcome)) + ">";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Lines of a text export without their LF.
inline QList<QByteArray> Lines(const QByteArray &text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
