// The charts as reports: dialog 2010 driven by its controls, the person
// chosen in dialog 904, the whole command into a PDF and into the preview,
// and the messages by which a chart too big is truncated or refused.
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers these bring
#include "dialogs/select_record.h"
#include "model/family_tree.h"
#include "model/ini_file.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/report_labels.h"
#include "persist/tree_options.h"
#endif
#include "printing/preview_window.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"
#include "reports/charts/chart_dialog.h"
#include "reports/charts/chart_report.h"
#include "tests/printing/preview_driver.h"
#include "tests/printing/print_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

ModelContext EnglishContext() {
    ModelContext context;
    const std::string ini = TARVISH_SOURCE_DIR "/resources/TARVISH.INI";
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

QCheckBox *Check(QDialog &d, int id) { return d.findChild<QCheckBox *>(u"check%1"_s.arg(id)); }
QLineEdit *Edit(QDialog &d, int id) { return d.findChild<QLineEdit *>(u"edit%1"_s.arg(id)); }
QPushButton *Button(QDialog &d, int id) { return d.findChild<QPushButton *>(u"button%1"_s.arg(id)); }

// A small family: a couple with three children, the eldest married with a son.
struct SmallTree {
    SmallTree() {
        root = Add(1, "John", "Hollins");
        Person *wife = Add(2, "Mary", "Baker");
        Person *a = Add(1, "Adam", "Hollins");
        Person *b = Add(2, "Beth", "Hollins");
        Person *c = Add(1, "Carl", "Hollins");
        Link(root, wife, {a, b, c});
        Link(a, Add(2, "Ruth", "Green"), {Add(1, "Dan", "Hollins")});
        Link(Add(1, "Old", "Hollins"), Add(2, "Eve", "Stone"), {root});
    }
    Person *Add(std::uint8_t sex, const char *first, const char *surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, first);
        return p;
    }
    void Link(Person *father, Person *mother, std::initializer_list<Person *> children) {
        Family *f = tree.AddFamily();
        tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        for (Person *c : children) tree.LinkChild(f, c, kAppendPosition);
    }
    FamilyTree tree;
    Person *root = nullptr;
};

// The engine on the PDF entry at 300 dots an inch, answers scripted.
struct Bench {
    Bench() {
        printer.Choose(QString(), nullptr);
        printer.SetPdfResolution(300);
        job.SetHost({nullptr, &prompts, &progress, &printer, &options.pageSetup});
        RegisterChartsReports(registry);
        host.job = &job;
        host.registry = &registry;
        host.input = {&small.tree, &options, &context};
    }
    // Dialog 2018 picks the kind, dialog 904 the person, dialog 2010 says OK.
    void Answer(ReportKind kind, const Person &person, std::function<void(QDialog &)> options = {}) {
        SetNextDialogAction([kind](QDialog &d) {
            static_cast<ReportKindDialog &>(d).Radio(kind)->click();
            Button(d, 1)->click();
        });
        SetNextDialogAction([&person, this](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog904"_s);
            chooserTitle = d.windowTitle();
            auto &chooser = static_cast<SelectRecordDialog &>(d);
            auto *list = d.findChild<QListWidget *>(u"list162"_s);
            list->setCurrentRow(chooser.RowOf(&person));
            d.accept();
        });
        SetNextDialogAction([options, this](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog2010"_s);
            optionsCaption = d.windowTitle();
            title = Edit(d, 123)->text();
            if (options) options(d);
            Button(d, 1)->click();
        });
    }
    QString Pdf(const QString &name) {
        const QString path = dir.filePath(name);
        job.SetPdfOutputFile(path);
        return path;
    }
    QTemporaryDir dir;
    ModelContext context = EnglishContext();
    TreeOptions options;
    SmallTree small;
    ScriptedPrompts prompts;
    CancelProgress progress;
    PrinterSelection printer;
    PrintJob job;
    ReportRegistry registry;
    ReportCommandHost host;
    QString chooserTitle, optionsCaption, title;
};

}  // namespace

class TestChartReport : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ClearDialogActions();
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
    }
    void cleanup() {
        QVERIFY(!HasPendingDialogAction());
        ClearDialogActions();
        MessageBoxSeam::Reset();
    }

    void optionsAreStoredOnOk() {
        ChartOptions options;
        ModelContext context;
        context.userField1Name = "Trade & craft";
        QString title = u"Descendants of John Hollins"_s;
        SetNextDialogAction([](QDialog &d) {
            QCOMPARE(d.windowTitle(), u"Print - Descendant tree"_s);
            QCOMPARE(Check(d, 107)->text(), u"Trade && craft"_s);
            QCOMPARE(Check(d, 108)->text(), u"(user 2)"_s);
            QCOMPARE(Edit(d, 122)->text(), u"0"_s);
            QCOMPARE(Edit(d, 122)->maxLength(), 20);
            QCOMPARE(Edit(d, 123)->maxLength(), 200);
            QVERIFY(Check(d, 109)->isEnabled());
            QVERIFY(Check(d, 110)->isEnabled());
            for (int id : {101, 102, 103, 104, 105, 106, 109, 110, 120, 121})
                QVERIFY2(Check(d, id)->isChecked(), qPrintable(QString::number(id)));
            QVERIFY(!Check(d, 107)->isChecked() && !Check(d, 108)->isChecked());
            Check(d, 101)->click();
            Check(d, 107)->click();
            Check(d, 120)->click();
            Check(d, 121)->click();
            Edit(d, 122)->setText(u" 3 "_s);
            Edit(d, 123)->setText(u"My chart"_s);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print - Descendant tree"_s, true, options, context, title));
        QCOMPARE(title, u"My chart"_s);
        QCOMPARE(int(options.codes), 0);
        QCOMPARE(int(options.userField1), 1);
        QCOMPARE(int(options.wrapSurnames), 0);
        QCOMPARE(int(options.insideMargins), 0);
        QCOMPARE(int(options.birth), 1);
        QCOMPARE(options.generations.Get(), std::string(" 3 "));

        // Cancel changes nothing.
        const ChartOptions before = options;
        SetNextDialogAction([](QDialog &d) {
            Check(d, 102)->click();
            Edit(d, 122)->setText(u"9"_s);
            Button(d, 2)->click();
        });
        QVERIFY(!AskChartOptions(nullptr, u"Print"_s, true, options, context, title));
        QCOMPARE(int(options.childSurnames), int(before.childSurnames));
        QCOMPARE(options.generations.Get(), before.generations.Get());
    }

    void invalidGenerationLimitKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        for (const QString &text : {u"abc"_s, u"-1"_s, u"1.5"_s, u""_s, u"2 generations"_s})
            QTest::newRow(qPrintable(text.isEmpty() ? u"empty"_s : text)) << text;
    }
    void invalidGenerationLimitKeepsTheDialogOpen() {
        QFETCH(QString, typed);
        ChartOptions options;
        ModelContext context;
        QString title;
        bool stayedOpen = false, selected = false;
        SetNextDialogAction([&](QDialog &d) {
            Check(d, 103)->click();
            Edit(d, 122)->setText(typed);
            Button(d, 1)->click();
            stayedOpen = d.isVisible();
            selected = Edit(d, 122)->selectedText() == typed;
            const auto shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, u"Invalid generation limit."_s);
            QCOMPARE(shown[0].caption, u"Invalid entry"_s);
            QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
            Edit(d, 122)->setText(u"2"_s);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print"_s, true, options, context, title));
        QVERIFY(stayedOpen);
        QVERIFY(selected);
        QCOMPARE(options.generations.Get(), std::string("2"));
        QCOMPARE(int(options.birth), 0);
    }

    void ancestralChartDisablesMarriageAndDivorce() {
        ChartOptions options;
        ModelContext context;
        QString title;
        SetNextDialogAction([](QDialog &d) {
            QVERIFY(!Check(d, 109)->isEnabled());
            QVERIFY(!Check(d, 110)->isEnabled());
            QVERIFY(Check(d, 108)->isEnabled());
            // Every control has an access key or a tooltip.
            for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
                QVERIFY2(b->text().contains(u'&') || !b->toolTip().isEmpty(), qPrintable(b->objectName()));
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print - Ancestral tree"_s, false, options, context, title));
        QCOMPARE(int(options.marriage), 1);
        QCOMPARE(int(options.divorce), 1);
    }

    void descendantChartPrintsFromTheCommand() {
        Bench b;
        const QString pdf = b.Pdf(u"desc.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(b.chooserTitle, u"Print Descendants of"_s);
        QCOMPARE(b.optionsCaption, u"Print - Descendant tree"_s);
        QCOMPARE(b.title, u"Descendants of John Hollins [P1] "_s);
        QCOMPARE(PdfPageCount(ReadAll(pdf)), 1);
        QVERIFY(b.prompts.told.empty());
    }

    void ancestralChartPrintsWithoutCodesInTheTitle() {
        Bench b;
        const QString pdf = b.Pdf(u"anc.pdf"_s);
        b.Answer(ReportKind::Ancestors, *b.small.root,
                 [](QDialog &d) { QVERIFY(!Check(d, 109)->isEnabled()); });
        b.options.chart.codes = 0;
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(b.chooserTitle, u"Print Ancestors of"_s);
        QCOMPARE(b.title, u"Ancestors of John Hollins"_s);
        QCOMPARE(PdfPageCount(ReadAll(pdf)), 1);
    }

    // The preview shows as many pages as the PDF of the same chart has.
    void previewShowsTheSamePagesAsThePdf() {
        Bench b;
        // Big names spread the chart over several sheets.
        b.options.Style(109).pointSize = -60;
        b.options.chart.insideMargins = 0;
        const QString pdf = b.Pdf(u"wide.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        const int pages = PdfPageCount(ReadAll(pdf));
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

        QWidget mainWindow;
        mainWindow.show();
        b.job.SetHost({&mainWindow, &b.prompts, &b.progress, &b.printer, &b.options.pageSetup});
        PreviewDriver driver(b.job);
        // Next on every page but the last, which has none: Close there.
        for (int i = 0; i < pages; ++i)
            driver.steps.push_back([i, pages](PreviewWindow &w) {
                const bool next = w.Button(951)->isEnabled();
                Click(w, next ? 951 : 2);
                QCOMPARE(next, i + 1 < pages);
            });
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, false), ReportOutcome::Done);
        QCOMPARE(driver.waits, pages);
        QVERIFY(!b.job.Window());
        QVERIFY(mainWindow.isVisible());
    }

    void truncatedChartSaysSoOnceAndStillPrints() {
        Bench b;
        Family *f = b.small.root->marriages.front();
        for (int i = 0; i < 6000; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, "Kid", "Many"), kAppendPosition);
        b.options.chart.insideMargins = 0;
        const QString pdf = b.Pdf(u"many.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(b.prompts.told.size(), std::size_t(1));
        QCOMPARE(b.prompts.told[0].text, std::string("Chart is too big and has been truncated."));
        QCOMPARE(b.prompts.told[0].caption, std::string("Build chart"));
        QVERIFY(PdfPageCount(ReadAll(pdf)) >= 1);
    }

    // A chart needing thousands of sheets is refused before any is printed.
    void chartNeedingTooManyPagesIsRefused() {
        Bench b;
        Family *f = b.small.root->marriages.front();
        for (int i = 0; i < 3000; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, "Christopher", "Many"), kAppendPosition);
        b.options.Style(109).pointSize = -300;
        const QString pdf = b.Pdf(u"huge.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Failed);
        QVERIFY(timer.elapsed() < 20000);
        QCOMPARE(b.prompts.told.size(), std::size_t(1));
        QVERIFY2(b.prompts.told[0].text.starts_with("Chart is too big to print: it would need "),
                 b.prompts.told[0].text.c_str());
        QCOMPARE(b.prompts.told[0].caption, std::string("Build chart"));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(FilesIn(b.dir.path()), QStringList());
    }

    // Fonts so large that the chart passes the 32-bit page coordinates.
    void chartBeyondThePageCoordinatesIsRefused() {
        Bench b;
        Family *f = b.small.root->marriages.front();
        const std::string longName(60, 'W');
        for (int i = 0; i < 4000; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, longName.c_str(), "Many"), kAppendPosition);
        // The largest font a style makes at 300 dots an inch: 32,500 pixels high.
        b.options.Style(109).pointSize = -7800;
        const QString pdf = b.Pdf(u"far.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Failed);
        QCOMPARE(b.prompts.told.size(), std::size_t(1));
        QVERIFY2(b.prompts.told[0].text.starts_with("Chart is too big to print: its positions"),
                 b.prompts.told[0].text.c_str());
        QVERIFY(!QFile::exists(pdf));
    }

    // Cancel on the status bar after the first sheet: the job is abandoned
    // and no file is left.
    void cancelWhilePrintingDiscardsTheChart() {
        struct CancelAfterFirstPage : CancelProgress {
            void Step(std::int64_t position) override { cancel = cancel || position >= 1; }
        };
        Bench b;
        CancelAfterFirstPage progress;
        b.job.SetHost({nullptr, &b.prompts, &progress, &b.printer, &b.options.pageSetup});
        b.options.Style(109).pointSize = -60;
        const QString pdf = b.Pdf(u"cancelled.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Cancelled);
        QVERIFY(progress.cancel);
        QVERIFY(!b.job.Active());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(FilesIn(b.dir.path()), QStringList());
    }

    void cancelInThePersonChoiceEndsTheCommand() {
        Bench b;
        SetNextDialogAction([](QDialog &d) {
            static_cast<ReportKindDialog &>(d).Radio(ReportKind::Ancestors)->click();
            Button(d, 1)->click();
        });
        SetNextDialogAction([](QDialog &d) { d.reject(); });
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::NotStarted);
        QVERIFY(!b.job.Active());
    }
};

QTEST_MAIN(TestChartReport)
#include "test_chart_report.moc"
