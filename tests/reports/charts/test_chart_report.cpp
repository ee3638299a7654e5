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
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the model context the Bench uses: month and day names and report labels are read from the
// INI in the source tree's resources folder. The captions and titles compared below come from
// these labels.
ModelContext EnglishContext() {
    ModelContext context;
    // TARVISH_SOURCE_DIR has to expand to a string literal, because it is joined to the rest of
    // the path by adjacent-literal concatenation.
    const std::string ini = TARVISH_SOURCE_DIR "/resources/TARVISH.INI";
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

// Controls are found by object names of the form check<id>, edit<id> and button<id>. findChild
// returns null when no such child exists, and every caller dereferences the result at once, so
// each id a test uses must exist in the dialog.
QCheckBox *Check(QDialog &d, int id) { return d.findChild<QCheckBox *>(u"check%1"_s.arg(id)); }
QLineEdit *Edit(QDialog &d, int id) { return d.findChild<QLineEdit *>(u"edit%1"_s.arg(id)); }
QPushButton *Button(QDialog &d, int id) { return d.findChild<QPushButton *>(u"button%1"_s.arg(id)); }

// A small family: a couple with three children, the eldest married with a son.
struct SmallTree {
    // Besides the couple and children in the comment above, the root is given parents of his own
    // (Old and Eve), so an ancestral chart from the root has a generation above him. Sex 1 is used
    // for the men and 2 for the women throughout.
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
    // SetNames takes the surname first and then the given name, the reverse of this helper's
    // arguments.
    Person *Add(std::uint8_t sex, const char *first, const char *surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, first);
        return p;
    }
    // The father is required and the mother may be null, as in the tall chain built later.
    // Children are linked in list order, each appended at the end of the family.
    void Link(Person *father, Person *mother, std::initializer_list<Person *> children) {
        Family *f = tree.AddFamily();
        tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        for (Person *c : children) tree.LinkChild(f, c, kAppendPosition);
    }
    // Owns every person and family; root and the pointers returned by Add point into it.
    FamilyTree tree;
    Person *root = nullptr;
};

// The engine on the PDF entry at 300 dots an inch, answers scripted.
struct Bench {
    // The printer is chosen and set to 300 dots an inch before the job gets its host. All pointers
    // handed to the job and host refer to members declared earlier, which are constructed before
    // this body runs and destroyed after host, job and registry.
    Bench() {
        printer.Choose(QString(), nullptr);
        printer.SetPdfResolution(300);
        // No parent window is given here. The preview test installs a real main window in its
        // place.
        job.SetHost({nullptr, &prompts, &progress, &printer, &options.pageSetup});
        RegisterChartsReports(registry);
        host.job = &job;
        host.registry = &registry;
        host.input = {&small.tree, &options, &context};
    }
    // Dialog 2018 picks the kind, dialog 904 the person, dialog 2010 says OK.
    void Answer(ReportKind kind, const Person &person, std::function<void(QDialog &)> options = {}) {
        // The three actions are used in the order the command opens its dialogs. If a run stops
        // early, the rest are left queued, and cleanup fails on them.
        SetNextDialogAction([kind](QDialog &d) {
            static_cast<ReportKindDialog &>(d).Radio(kind)->click();
            Button(d, 1)->click();
        });
        // The person is captured by reference, so it must outlive the command run. RowOf maps it
        // to the chooser's list row, and the accept stands for choosing that person.
        SetNextDialogAction([&person, this](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog904"_s);
            chooserTitle = d.windowTitle();
            auto &chooser = static_cast<SelectRecordDialog &>(d);
            auto *list = d.findChild<QListWidget *>(u"list162"_s);
            list->setCurrentRow(chooser.RowOf(&person));
            d.accept();
        });
        // The options callback is captured by value because Answer returns before the dialog
        // opens. The title is read before the callback runs, so it is the title the dialog
        // proposed.
        SetNextDialogAction([options, this](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog2010"_s);
            optionsCaption = d.windowTitle();
            title = Edit(d, 123)->text();
            if (options) options(d);
            Button(d, 1)->click();
        });
    }
    // Each call points the job's next run at a new file in the temporary directory and returns
    // that path for checking.
    QString Pdf(const QString &name) {
        const QString path = dir.filePath(name);
        job.SetPdfOutputFile(path);
        return path;
    }
    // Declared first, so it is destroyed last, after the job that writes into it.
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
    // Filled in by the dialog actions queued in Answer, then compared by the tests.
    QString chooserTitle, optionsCaption, title;
};

// The text of a PDF, pages parted by form feeds; a null string when
// pdftotext is not there.
QString PdfText(const QString &pdf) {
    // A null QString, as opposed to an empty one, means the tool is missing or did not finish. The
    // test checks isNull and then skips its text checks.
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (tool.isEmpty()) return QString();
    QProcess process;
    // -layout keeps the text in its printed positions, and "-" sends the output to standard
    // output.
    process.start(tool, {u"-layout"_s, pdf, u"-"_s});
    // The wait gives up after 60 seconds; a hung tool then counts like a missing one.
    if (!process.waitForFinished(60000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Each slot drives real dialogs through queued actions and records message boxes through
// MessageBoxSeam. init and cleanup reset both around every test.
class TestChartReport : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with no queued dialog answers and no recorded message boxes.
    void init() {
        ClearDialogActions();
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
    }
    // Fails any test that queued an answer for a dialog that never opened, even if its own checks
    // passed.
    void cleanup() {
        QVERIFY(!HasPendingDialogAction());
        ClearDialogActions();
        MessageBoxSeam::Reset();
    }

    // The true argument asks for the descendant form, in which 109 and 110 are enabled; the
    // ancestral test passes false.
    void optionsAreStoredOnOk() {
        ChartOptions options;
        ModelContext context;
        // The ampersand must show doubled in the check box text, since a single & in a Qt button
        // label marks an access key.
        context.userField1Name = "Trade & craft";
        QString title = u"Descendants of John Hollins"_s;
        ChartPaging paging;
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
            // The checks after the dialog expect these clicks to clear codes, wrapSurnames and
            // insideMargins and to set userField1.
            Check(d, 101)->click();
            Check(d, 107)->click();
            Check(d, 120)->click();
            Check(d, 121)->click();
            // The generation limit is stored exactly as typed, spaces included, as the check of "
            // 3 " below shows.
            Edit(d, 122)->setText(u" 3 "_s);
            Edit(d, 123)->setText(u"My chart"_s);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print - Descendant tree"_s, true, options, context, title, paging));
        QCOMPARE(title, u"My chart"_s);
        QCOMPARE(int(options.codes), 0);
        QCOMPARE(int(options.userField1), 1);
        QCOMPARE(int(options.wrapSurnames), 0);
        QCOMPARE(int(options.insideMargins), 0);
        QCOMPARE(int(options.birth), 1);
        QCOMPARE(options.generations.Get(), std::string(" 3 "));

        // Cancel changes nothing.
        const ChartOptions before = options;
        // Cancel, button 2, must leave every option as it was, even after a box was toggled and
        // the limit edited.
        SetNextDialogAction([](QDialog &d) {
            Check(d, 102)->click();
            Edit(d, 122)->setText(u"9"_s);
            Button(d, 2)->click();
        });
        QVERIFY(!AskChartOptions(nullptr, u"Print"_s, true, options, context, title, paging));
        QCOMPARE(int(options.childSurnames), int(before.childSurnames));
        QCOMPARE(options.generations.Get(), before.generations.Get());
    }

    // Each row's name is the typed text, and the empty text is named "empty" so its row can be
    // told apart in the output.
    void invalidGenerationLimitKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        for (const QString &text : {u"abc"_s, u"-1"_s, u"1.5"_s, u""_s, u"2 generations"_s})
            QTest::newRow(qPrintable(text.isEmpty() ? u"empty"_s : text)) << text;
    }
    // A rejected limit keeps the dialog open with its text selected and shows exactly one
    // exclamation box. Typing a valid limit then lets the same dialog close with OK.
    void invalidGenerationLimitKeepsTheDialogOpen() {
        QFETCH(QString, typed);
        ChartOptions options;
        ModelContext context;
        QString title;
        ChartPaging paging;
        bool stayedOpen = false, selected = false;
        SetNextDialogAction([&](QDialog &d) {
            // Clicked before the failed OK; the final check that birth is 0 shows the failed
            // attempt did not reset the box.
            Check(d, 103)->click();
            Edit(d, 122)->setText(typed);
            Button(d, 1)->click();
            // Read straight after the click, while this action is still running inside the open
            // dialog.
            stayedOpen = d.isVisible();
            selected = Edit(d, 122)->selectedText() == typed;
            // TakeShown empties the record, so the second, valid OK must add no box of its own.
            const auto shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, u"Invalid generation limit."_s);
            QCOMPARE(shown[0].caption, u"Invalid entry"_s);
            QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
            Edit(d, 122)->setText(u"2"_s);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print"_s, true, options, context, title, paging));
        QVERIFY(stayedOpen);
        QVERIFY(selected);
        QCOMPARE(options.generations.Get(), std::string("2"));
        QCOMPARE(int(options.birth), 0);
    }

    // Leaving out empty pages is on and fitting off until the user changes
    // them; the number of pages is used only with the fit chosen.
    void pagingChoicesAreKeptOnOk() {
        // The same ChartPaging object is passed to both calls, which is how the choices carry over
        // to the next run.
        ChartOptions options;
        ModelContext context;
        QString title;
        ChartPaging paging;
        SetNextDialogAction([](QDialog &d) {
            QCOMPARE(Check(d, 124)->text(), u"&Leave out empty pages"_s);
            QVERIFY(Check(d, 124)->isChecked());
            QCOMPARE(Check(d, 125)->text(), u"&Fit to"_s);
            QVERIFY(!Check(d, 125)->isChecked());
            // The pages edit is enabled only while box 125 is ticked.
            QVERIFY(!Edit(d, 126)->isEnabled());
            Check(d, 125)->click();
            QVERIFY(Edit(d, 126)->isEnabled());
            Check(d, 124)->click();
            // Saved as the number 3; the next run shows it as "3", unlike the generation limit,
            // which keeps the text as typed.
            Edit(d, 126)->setText(u" 3 "_s);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print"_s, true, options, context, title, paging));
        QVERIFY(!paging.leaveOutEmpty);
        QVERIFY(paging.fit);
        QCOMPARE(paging.pagesWide, 3);

        // The next run opens with them; Cancel keeps them.
        SetNextDialogAction([](QDialog &d) {
            QVERIFY(!Check(d, 124)->isChecked());
            QVERIFY(Check(d, 125)->isChecked());
            QCOMPARE(Edit(d, 126)->text(), u"3"_s);
            // The fit is unticked and then cancelled, so it must still be on afterwards.
            Check(d, 125)->click();
            Button(d, 2)->click();
        });
        QVERIFY(!AskChartOptions(nullptr, u"Print"_s, true, options, context, title, paging));
        QVERIFY(paging.fit);
    }

    // The message below gives 1 to 999 as the accepted range, so 0 and 1000 fall just outside it.
    void invalidPagesWideKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        for (const QString &text : {u"0"_s, u"-2"_s, u"1.5"_s, u""_s, u"x"_s, u"1000"_s})
            QTest::newRow(qPrintable(text.isEmpty() ? u"empty"_s : text)) << text;
    }
    void invalidPagesWideKeepsTheDialogOpen() {
        QFETCH(QString, typed);
        ChartOptions options;
        ModelContext context;
        QString title;
        ChartPaging paging;
        bool stayedOpen = false, selected = false;
        SetNextDialogAction([&](QDialog &d) {
            Check(d, 125)->click();
            Edit(d, 126)->setText(typed);
            Button(d, 1)->click();
            stayedOpen = d.isVisible();
            // Besides the selected text, focus must return to the pages edit.
            selected = Edit(d, 126)->selectedText() == typed && d.focusWidget() == Edit(d, 126);
            const auto shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, u"Invalid number of pages. Fit to 1 to 999 pages wide."_s);
            QCOMPARE(shown[0].caption, u"Invalid entry"_s);
            Edit(d, 126)->setText(u"2"_s);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print"_s, true, options, context, title, paging));
        QVERIFY(stayedOpen);
        QVERIFY(selected);
        QCOMPARE(paging.pagesWide, 2);

        // A bad number with the fit not chosen is not looked at.
        SetNextDialogAction([&](QDialog &d) {
            Check(d, 125)->click();
            Edit(d, 126)->setText(typed);
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print"_s, true, options, context, title, paging));
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QVERIFY(!paging.fit);
        QCOMPARE(paging.pagesWide, 2);
    }

    // With false, 109 and 110 are disabled while 108 stays enabled, and the marriage and divorce
    // settings keep their default of 1.
    void ancestralChartDisablesMarriageAndDivorce() {
        ChartOptions options;
        ModelContext context;
        QString title;
        ChartPaging paging;
        SetNextDialogAction([](QDialog &d) {
            QVERIFY(!Check(d, 109)->isEnabled());
            QVERIFY(!Check(d, 110)->isEnabled());
            QVERIFY(Check(d, 108)->isEnabled());
            // Every control has an access key or a tooltip.
            for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
                QVERIFY2(b->text().contains(u'&') || !b->toolTip().isEmpty(), qPrintable(b->objectName()));
            Button(d, 1)->click();
        });
        QVERIFY(AskChartOptions(nullptr, u"Print - Ancestral tree"_s, false, options, context, title, paging));
        QCOMPARE(int(options.marriage), 1);
        QCOMPARE(int(options.divorce), 1);
    }

    // Runs the whole command to a PDF. With codes on by default, the proposed title carries " [P1]
    // " with its trailing space.
    void descendantChartPrintsFromTheCommand() {
        Bench b;
        const QString pdf = b.Pdf(u"desc.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(b.chooserTitle, u"Print Descendants of"_s);
        QCOMPARE(b.optionsCaption, u"Print - Descendant tree"_s);
        QCOMPARE(b.title, u"Descendants of John Hollins [P1] "_s);
        QCOMPARE(PdfPageCount(ReadAll(pdf)), 1);
        // No message was shown at all, so the small tree fits without truncation.
        QVERIFY(b.prompts.told.empty());
    }

    // codes is cleared after Answer but before the run; the queued actions take effect only when
    // the dialogs open, so the title comes out without the code.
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
        // The larger style 109 font and joined sheets spread the chart over several pages, which
        // the preview then pages through.
        Bench b;
        // Big names spread the chart over several sheets.
        b.options.Style(109).pointSize = -60;
        b.options.chart.insideMargins = 0;
        const QString pdf = b.Pdf(u"wide.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        const int pages = PdfPageCount(ReadAll(pdf));
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

        // A shown main window becomes the host's window for the preview run. It must still be
        // visible after the preview closes.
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
        // False sends the same command to the preview instead of the PDF file.
        QCOMPARE(RunReportCommand(b.host, false), ReportOutcome::Done);
        QCOMPARE(driver.waits, pages);
        QVERIFY(!b.job.Window());
        QVERIFY(mainWindow.isVisible());
    }

    // 6000 extra children in the root's first marriage make the chart truncate. The message must
    // be told once, and a PDF is still written.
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

    // A full pedigree too big for the item list: cut at one generation, and
    // the user is told which limit to choose.
    void truncatedAncestralChartNamesTheGeneration() {
        // Twelve generations above Start, each person given both parents, give 4096 people in the
        // top generation. The message must name the same generation as the cut and as the limit to
        // choose, somewhere from 2 to 11.
        Bench b;
        Person *start = b.small.Add(1, "Start", "Deep");
        std::vector<Person *> generation{start};
        for (int g = 1; g <= 12; ++g) {
            std::vector<Person *> next;
            for (Person *child : generation) {
                Person *father = b.small.Add(1, "Father", "Deep");
                Person *mother = b.small.Add(2, "Mother", "Deep");
                b.small.Link(father, mother, {child});
                next.push_back(father);
                next.push_back(mother);
            }
            generation = std::move(next);
        }
        const QString pdf = b.Pdf(u"deep.pdf"_s);
        b.Answer(ReportKind::Ancestors, *start);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(b.prompts.told.size(), std::size_t(1));
        const QString told = QString::fromStdString(b.prompts.told[0].text);
        const QRegularExpressionMatch m =
            QRegularExpression(u"^Chart is too big and has been truncated at generation (\\d+)\\. "
                               u"Choose a generation limit of (\\d+) or less\\.$"_s)
                .match(told);
        QVERIFY2(m.hasMatch(), qPrintable(told));
        QCOMPARE(m.captured(1), m.captured(2));
        QVERIFY(m.captured(1).toInt() >= 2 && m.captured(1).toInt() < 12);
        QVERIFY(PdfPageCount(ReadAll(pdf)) >= 1);

    }

    // A tall line under the eldest child and a wide row of his brothers:
    // the pages below the row are empty. They are left out unless asked
    // for, and each printed page names its place in the grid.
    void emptyPagesAreLeftOutAndPagesArePlaced() {
        // Twelve long-named children widen the top row, and a 40-generation chain of one child
        // each under the eldest makes the chart tall.
        Bench b;
        Family *f = b.small.root->marriages.front();
        for (int i = 0; i < 12; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, "Christopher", "Manyfold"), kAppendPosition);
        Person *line = b.small.root->marriages.front()->children.front();
        for (int g = 0; g < 40; ++g) {
            Person *child = b.small.Add(1, "Descendant", "Tall");
            b.small.Link(line, nullptr, {child});
            line = child;
        }
        // Returns -1 when the command does not finish, which makes the page-count check below
        // fail.
        auto pages = [&](bool leaveOut, QString *text) {
            const QString pdf = b.Pdf(leaveOut ? u"out.pdf"_s : u"all.pdf"_s);
            b.Answer(ReportKind::Descendants, *b.small.root, [leaveOut](QDialog &d) {
                // Checked at the start of both runs. The leave-out run goes first and changes
                // nothing, so the box is still ticked when the second run clears it.
                QVERIFY(Check(d, 124)->isChecked());
                if (!leaveOut) Check(d, 124)->click();
            });
            if (RunReportCommand(b.host, true) != ReportOutcome::Done) return -1;
            if (text) *text = PdfText(pdf);
            return PdfPageCount(ReadAll(pdf));
        };
        QString text;
        const int left = pages(true, &text);
        // The choice is kept for the next run: put it back on afterwards.
        const int all = pages(false, nullptr);
        QVERIFY2(left > 1 && all > left, qPrintable(u"%1 %2"_s.arg(left).arg(all)));
        QVERIFY(b.prompts.told.empty());
        // The page counts are checked before this skip, so they are tested even without pdftotext.
        if (text.isNull()) QSKIP("pdftotext is not installed");
        const QStringList sheets = text.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(sheets.size(), left);
        QSet<QString> places;
        bool belowFirstRow = false;
        // Each sheet's text must name its number, the total and its row and column. The places
        // must all differ, and at least one must lie below row 1, where only the tall chain
        // stands.
        for (int i = 0; i < left; ++i) {
            const QRegularExpressionMatch m =
                QRegularExpression(u"Page %1 of %2, row (\\d+), column (\\d+)"_s.arg(i + 1).arg(left))
                    .match(sheets[i]);
            QVERIFY2(m.hasMatch(), qPrintable(sheets[i].right(200)));
            places.insert(m.captured(1) + u',' + m.captured(2));
            belowFirstRow = belowFirstRow || m.captured(1) != u"1"_s;
        }
        QCOMPARE(places.size(), left);
        QVERIFY(belowFirstRow);
    }

    // Fitting scales the chart to the pages asked for, or says that 4-point
    // text is as small as it goes.
    void chartIsFittedToPagesWide() {
        // Eighteen long-named children make the natural chart wider than two pages. The run helper
        // ticks or unticks the fit to match its argument.
        Bench b;
        Family *f = b.small.root->marriages.front();
        for (int i = 0; i < 18; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, "Christopher", "Manyfold"), kAppendPosition);
        auto pages = [&](const QString &name, const QString &wide) {
            const QString pdf = b.Pdf(name);
            b.Answer(ReportKind::Descendants, *b.small.root, [wide](QDialog &d) {
                if (!wide.isEmpty() && !Check(d, 125)->isChecked()) Check(d, 125)->click();
                if (wide.isEmpty() && Check(d, 125)->isChecked()) Check(d, 125)->click();
                // Set even with the fit off; as tested above, the pages edit is not checked then.
                Edit(d, 126)->setText(wide.isEmpty() ? u"1"_s : wide);
            });
            if (RunReportCommand(b.host, true) != ReportOutcome::Done) return -1;
            return PdfPageCount(ReadAll(pdf));
        };
        const int natural = pages(u"natural.pdf"_s, QString());
        QVERIFY2(natural > 2, qPrintable(QString::number(natural)));
        QCOMPARE(pages(u"two.pdf"_s, u"2"_s), 2);
        QVERIFY(b.prompts.told.empty());

        // 150 more children make one page wide unreachable at 4-point text. The message must quote
        // the page count actually printed.
        for (int i = 0; i < 150; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, "Christopher", "Manyfold"), kAppendPosition);
        const int smallest = pages(u"smallest.pdf"_s, u"1"_s);
        QCOMPARE(b.prompts.told.size(), std::size_t(1));
        QCOMPARE(b.prompts.told[0].text,
                 "The chart does not fit 1 page wide with text of at least 4 points; it is printed "
                 "with 4-point text, " + std::to_string(smallest) + " pages wide.");
        QVERIFY(smallest > 1);
        // Compared with an unfitted run of this larger tree, which is made after the fitted one.
        QVERIFY(smallest < pages(u"wide.pdf"_s, QString()));
    }

    // A chart needing thousands of sheets is refused before any is printed.
    void chartNeedingTooManyPagesIsRefused() {
        // The refusal must come within 20 seconds, with one message and no file at all in the
        // directory.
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

    // Fitted to fewer pages, the same chart prints.
    void chartTooBigIsPrintedWhenFitted() {
        // The same tree with three styles enlarged, fitted to 999 pages wide, prints with no
        // message at all.
        Bench b;
        Family *f = b.small.root->marriages.front();
        for (int i = 0; i < 3000; ++i)
            b.small.tree.LinkChild(f, b.small.Add(1, "Christopher", "Many"), kAppendPosition);
        for (int style : {109, 110, 111}) b.options.Style(style).pointSize = -300;
        const QString pdf = b.Pdf(u"fitted.pdf"_s);
        b.Answer(ReportKind::Descendants, *b.small.root, [](QDialog &d) {
            Check(d, 125)->click();
            Edit(d, 126)->setText(u"999"_s);
        });
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QVERIFY2(b.prompts.told.empty(), b.prompts.told.empty() ? "" : b.prompts.told[0].text.c_str());
        const int pages = PdfPageCount(ReadAll(pdf));
        // The bound allows 999 columns in up to two rows.
        QVERIFY2(pages >= 1 && pages <= 999 * 2, qPrintable(QString::number(pages)));
    }

    // Fonts so large that the chart passes the 32-bit page coordinates.
    void chartBeyondThePageCoordinatesIsRefused() {
        // 4000 children with 60-letter names and the font from the comment below push positions
        // past 32 bits. The refusal message differs from the page-count one.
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
        // The cancel flag is set once Step reports position 1 or more, and it is never cleared.
        struct CancelAfterFirstPage : CancelProgress {
            void Step(std::int64_t position) override { cancel = cancel || position >= 1; }
        };
        Bench b;
        CancelAfterFirstPage progress;
        // The host is replaced so that the job reports to this progress object instead of the
        // Bench's own.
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

    // Only two answers are queued. Rejecting the chooser must end the command before the options
    // dialog, or cleanup finds nothing wrong only because no third dialog opened.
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

// The .moc include below is needed because this Q_OBJECT class is declared in the .cpp file
// itself.
QTEST_MAIN(TestChartReport)
#include "test_chart_report.moc"
