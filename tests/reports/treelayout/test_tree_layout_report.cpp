// Dialog 2008 driven through its controls, the report's entry in the
// registry, and the report written through the engine to PDF and preview.
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers they bring
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/records.h"
#endif
#include "persist/tree_options.h"
#include "printing/preview_window.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"
#include "reports/treelayout/tree_layout.h"
#include "reports/treelayout/tree_layout_dialog.h"
#include "reports/treelayout/tree_layout_report.h"
#include "tests/printing/preview_driver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

void RegisterTreeLayoutReports(ReportRegistry &registry);

namespace {

// Prompts records every Tell call so a test can check what the report told the user. It answers
// each Ask with the default button it was offered, so no run waits on a question.
struct Prompts : UserPrompts {
    void Tell(std::string_view text, std::string_view caption, PromptIcon icon) override {
        told.push_back({std::string(text), std::string(caption), icon});
    }
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons,
                     PromptAnswer defaultButton) override {
        return defaultButton;
    }
    // One message as it was told. The text and caption are copied into owned strings because the
    // string_views passed to Tell need not outlive the call.
    struct Told {
        std::string text, caption;
        PromptIcon icon;
    };
    std::vector<Told> told;
};

// Every field of the block, to compare before and after.
QString Describe(const TreeLayoutOptions &o) {
    // Fields are listed in this order: familyCode, marriageDetails, childrenIcons, [lineSpacing],
    // femaleLinesDotted, fatherSurname, bothSurnames, fullNames, [pagesWide], [pagesTall],
    // keepAspectRatio. The bracketed ones are text read through Get(), so an empty entry still
    // shows as []. One string comparison then covers the whole block, as in "0 1 1 [1.25] 0 0 0 1
    // [3] [2] 0".
    return u"%1 %2 %3 [%4] %5 %6 %7 %8 [%9] [%10] %11"_s.arg(o.familyCode)
        .arg(o.marriageDetails)
        .arg(o.childrenIcons)
        .arg(QString::fromStdString(o.lineSpacing.Get()))
        .arg(o.femaleLinesDotted)
        .arg(o.fatherSurname)
        .arg(o.bothSurnames)
        .arg(o.fullNames)
        .arg(QString::fromStdString(o.pagesWide.Get()))
        .arg(QString::fromStdString(o.pagesTall.Get()))
        .arg(o.keepAspectRatio);
}

// Finds a control by object name. A missing control logs a warning that names it and returns null,
// so the log shows which name the test asked for.
template <class T> T *Child(QWidget &parent, const QString &name) {
    T *child = parent.findChild<T *>(name);
    if (!child) qWarning("no control %s", qPrintable(name));
    return child;
}

// A grid of placed families, each with a father, a mother and a child whose
// line runs to the next family: lines cross page edges on every grid.
void BuildTree(FamilyTree &tree, int columns, int rows) {
    // Each family after the first takes the previous family's child as its father. The families
    // therefore form one chain, and each family's line reaches the box placed before it.
    Person *previousChild = nullptr;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Family *f = tree.AddFamily();
            Person *father = previousChild ? previousChild : tree.AddPerson();
            Person *mother = tree.AddPerson();
            father->SetSex(1);
            father->SetNames("Smith", "John");
            mother->SetSex(2);
            mother->SetNames("Jones", "Mary");
            // The father is linked in parent slot 0 and the mother in slot 1.
            tree.LinkParent(father, f, 0);
            tree.LinkParent(mother, f, 1);
            Person *child = tree.AddPerson();
            // The child's sex alternates with the column.
            child->SetSex(c % 2 ? 2 : 1);
            tree.LinkChild(f, child, 0);
            // Boxes sit 400 apart across and 300 apart down, each 200 wide and 40 tall. Column 2,
            // row 1 gives a box from (820, 320) to (1020, 360), and a 6 x 2 grid spans 20 to 2220
            // across and 20 to 360 down.
            const int left = 20 + c * 400, top = 20 + r * 300;
            f->boxRect = BoxRect{std::int16_t(left), std::int16_t(top), std::int16_t(left + 200),
                                 std::int16_t(top + 40)};
            // The father's point is a quarter of the way along the box and the mother's three
            // quarters, both 10 below the top. The child's mark is at the centre, one unit above
            // the bottom edge.
            f->fatherPoint = CanvasPoint{std::int16_t(left + 50), std::int16_t(top + 10)};
            f->motherPoint = CanvasPoint{std::int16_t(left + 150), std::int16_t(top + 10)};
            child->childPoint = CanvasPoint{std::int16_t(left + 100), std::int16_t(top + 39)};
            // The box code is "F" followed by the family's code number, such as "F3".
            std::string code = "F";
            code += std::to_string(f->code.number);
            f->SetBoxCodeText(code);
            f->SetBoxNamesText("Smith = Jones");
            previousChild = child;
        }
}

}  // namespace

class TestTreeLayoutReport : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. Resetting the message box seam means each test's TakeShown
    // sees only its own messages. Clearing dialog actions drops anything a previous test queued
    // and never used.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
    }

    // Stored options must fill the controls when the dialog opens. The untouched fields show the
    // block's defaults: line spacing 0.7 and one page tall.
    void dialogShowsTheStoredOptions() {
        TreeLayoutOptions options;
        options.childrenIcons = 1;
        options.bothSurnames = 1, options.fatherSurname = 0;
        options.pagesWide.Set("3");
        TreeLayoutDialog dialog(nullptr, u"Print preview - Tree layout"_s, options);
        QCOMPARE(dialog.objectName(), u"dialog2008"_s);
        QCOMPARE(dialog.windowTitle(), u"Print preview - Tree layout"_s);
        QVERIFY(Child<QCheckBox>(dialog, u"check101"_s)->isChecked());
        QVERIFY(!Child<QCheckBox>(dialog, u"check102"_s)->isChecked());
        QVERIFY(Child<QCheckBox>(dialog, u"check112"_s)->isChecked());
        QVERIFY(Child<QCheckBox>(dialog, u"check113"_s)->isChecked());
        QVERIFY(Child<QCheckBox>(dialog, u"check110"_s)->isChecked());
        QVERIFY(Child<QRadioButton>(dialog, u"radio104"_s)->isChecked());
        QVERIFY(!Child<QRadioButton>(dialog, u"radio103"_s)->isChecked());
        QCOMPARE(Child<QLineEdit>(dialog, u"edit106"_s)->text(), u"0.7"_s);
        QCOMPARE(Child<QLineEdit>(dialog, u"edit107"_s)->text(), u"3"_s);
        QCOMPARE(Child<QLineEdit>(dialog, u"edit108"_s)->text(), u"1"_s);
        // Each of the three text fields accepts at most 20 characters.
        for (const QString &name : {u"edit106"_s, u"edit107"_s, u"edit108"_s})
            QCOMPARE(Child<QLineEdit>(dialog, name)->maxLength(), 20);
        // No text form: the dialog offers no export check at all.
        QVERIFY(!dialog.findChild<QCheckBox *>(u"check111"_s));
        // Matching "xport" catches both "Export" and "export" in any check's caption.
        for (const QCheckBox *check : dialog.findChildren<QCheckBox *>())
            QVERIFY2(!check->text().contains(u"xport"_s), qPrintable(check->text()));
    }

    // Each row puts one bad text into one field and names the message expected. Line spacing must
    // be a number that is not negative. Page counts must be whole numbers of at least one, and an
    // empty field is refused too.
    void dialogRefusesBadEntries_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative spacing") << u"edit106"_s << u"-0.5"_s << u"Invalid line spacing."_s;
        QTest::newRow("spacing not a number") << u"edit106"_s << u"wide"_s << u"Invalid line spacing."_s;
        QTest::newRow("no pages wide") << u"edit107"_s << u"0"_s << u"Invalid number of pages."_s;
        QTest::newRow("pages wide fraction") << u"edit107"_s << u"1.5"_s << u"Invalid number of pages."_s;
        QTest::newRow("pages tall empty") << u"edit108"_s << QString() << u"Invalid number of pages."_s;
        QTest::newRow("pages tall negative") << u"edit108"_s << u"-3"_s << u"Invalid number of pages."_s;
    }
    // A bad entry must not close the dialog. The test expects exactly one exclamation message, a
    // dialog that stays open and is not accepted, focus back on the offending field, and an
    // options block left exactly as it was.
    void dialogRefusesBadEntries() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TreeLayoutOptions options;
        const QString before = Describe(options);
        TreeLayoutDialog dialog(nullptr, u"Print - Tree layout"_s, options);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Child<QCheckBox>(dialog, u"check101"_s)->click();  // a change OK must not store
        QLineEdit *field = Child<QLineEdit>(dialog, edit);
        field->setText(text);
        // Focus is moved off the edited field first, so the later check that focus returned to the
        // field shows the dialog put it there.
        Child<QCheckBox>(dialog, u"check101"_s)->setFocus();
        // OK is clicked with the mouse, which goes through the same path a user's click takes.
        QTest::mouseClick(Child<QPushButton>(dialog, u"button1"_s), Qt::LeftButton);
        const std::vector<MessageBoxSeam::Shown> shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].caption, u"Print tree layout"_s);
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(dialog.isVisible());
        // result() is still Rejected because the dialog was never accepted; it only stayed open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(field));
        QCOMPARE(Describe(options), before);
    }

    // AskTreeLayoutOptions runs the dialog modally, and the queued action works its controls once
    // it is shown. Every check and the radio group are changed and all three fields edited, so
    // each field of the block must come back changed or set.
    void okStoresEveryOption() {
        TreeLayoutOptions options;
        SetNextDialogAction([](QDialog &d) {
            Child<QCheckBox>(d, u"check101"_s)->click();
            Child<QCheckBox>(d, u"check102"_s)->click();
            Child<QCheckBox>(d, u"check112"_s)->click();
            Child<QCheckBox>(d, u"check113"_s)->click();
            Child<QCheckBox>(d, u"check110"_s)->click();
            Child<QRadioButton>(d, u"radio105"_s)->click();
            Child<QLineEdit>(d, u"edit106"_s)->setText(u"1.25"_s);
            Child<QLineEdit>(d, u"edit107"_s)->setText(u"3"_s);
            Child<QLineEdit>(d, u"edit108"_s)->setText(u"2"_s);
            // Enter on the focused OK button.
            QPushButton *ok = Child<QPushButton>(d, u"button1"_s);
            ok->setFocus();
            QTest::keyClick(ok, Qt::Key_Return);
        });
        // Accepting with valid entries makes AskTreeLayoutOptions return true and write the
        // controls back into options.
        QVERIFY(AskTreeLayoutOptions(nullptr, u"Print - Tree layout"_s, options));
        QCOMPARE(Describe(options), u"0 1 1 [1.25] 0 0 0 1 [3] [2] 0"_s);
        // Valid entries raise no message at all.
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    // Cancel, button2, must discard the control changes: AskTreeLayoutOptions returns false and
    // the block stays as it was.
    void cancelStoresNothing() {
        TreeLayoutOptions options;
        const QString before = Describe(options);
        SetNextDialogAction([](QDialog &d) {
            Child<QCheckBox>(d, u"check102"_s)->click();
            Child<QRadioButton>(d, u"radio104"_s)->click();
            Child<QLineEdit>(d, u"edit107"_s)->setText(u"5"_s);
            Child<QPushButton>(d, u"button2"_s)->click();
        });
        QVERIFY(!AskTreeLayoutOptions(nullptr, u"Print - Tree layout"_s, options));
        QCOMPARE(Describe(options), before);
    }

    void helpShowsItsTopic() {
        int context = -1;
        // The handler captures the local context by reference.
        SetHelpHandler([&](const QString &, int c) { context = c; });
        TreeLayoutOptions options;
        TreeLayoutDialog dialog(nullptr, u"Print - Tree layout"_s, options);
        Child<QPushButton>(dialog, u"button998"_s)->click();
        // The handler is cleared before the test returns, so no later help click calls a lambda
        // that holds this test's dead local.
        SetHelpHandler({});
        // The help button passes topic 14 to the handler.
        QCOMPARE(context, 14);
    }

    // Asked before the dialog: a tree with no placed box has nothing to print.
    void noPlacedFamilyIsToldBeforeTheDialog() {
        // The check happens inside askOptions, before any dialog. The test queues a dialog action
        // only to detect whether a dialog was shown.
        ReportRegistry registry;
        RegisterTreeLayoutReports(registry);
        const ReportEntry *entry = registry.Find(ReportKind::TreeLayout);
        QVERIFY(entry);
        QVERIFY(entry->askOptions && entry->readOptions);
        FamilyTree tree;
        tree.AddFamily();  // not placed
        TreeOptions options;
        ModelContext model;
        // ReportInput carries pointers to the tree, the stored options and the model context, so
        // all three must outlive the call.
        ReportInput input{&tree, &options, &model};
        bool dialogShown = false;
        SetNextDialogAction([&](QDialog &d) {
            dialogShown = true;
            Child<QPushButton>(d, u"button2"_s)->click();
        });
        // exportText starts true so the test can see askOptions clear it on refusal.
        bool exportText = true;
        QVERIFY(!entry->askOptions(nullptr, u"Print - Tree layout"_s, false, input, exportText));
        QVERIFY(!dialogShown);
        // The queued action was never used. It is dropped so it cannot act on a later test's
        // dialog.
        ClearDialogActions();
        const std::vector<MessageBoxSeam::Shown> shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, u"No family has been placed on the canvas yet. Click on the canvas "
                                u"to place the families."_s);
        QCOMPARE(shown[0].caption, u"Print tree layout"_s);
        QCOMPARE(shown[0].icon, PromptIcon::Information);
        QVERIFY(!exportText);
    }

    // pages is the number of PDF pages the job must finish, and it must equal the layout's columns
    // times rows.
    void printsOnePagePerGridCell_data() {
        QTest::addColumn<QString>("wide");
        QTest::addColumn<QString>("tall");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("pages");
        QTest::newRow("1x1") << u"1"_s << u"1"_s << true << 1;
        QTest::newRow("3x2") << u"3"_s << u"2"_s << false << 6;
        // A wide tree with the aspect kept needs fewer rows than asked.
        QTest::newRow("3x3 kept") << u"3"_s << u"3"_s << true << 3;
    }
    // Writes the 6 x 2 grid from BuildTree to a PDF in a temporary directory.
    void printsOnePagePerGridCell() {
        QFETCH(QString, wide);
        QFETCH(QString, tall);
        QFETCH(bool, keep);
        QFETCH(int, pages);
        QTemporaryDir dir;
        FamilyTree tree;
        BuildTree(tree, 6, 2);
        TreeOptions options;
        options.treeLayout.pagesWide.Set(wide.toStdString());
        options.treeLayout.pagesTall.Set(tall.toStdString());
        options.treeLayout.keepAspectRatio = keep ? 1 : 0;
        ModelContext model;
        Prompts prompts;
        NoProgress progress;
        PrinterSelection printer;
        // The printer is chosen with an empty name and no parent window, and a 150 resolution is
        // set for PDF output.
        printer.Choose(QString(), nullptr);
        printer.SetPdfResolution(150);
        // The job gets no parent window, the recording prompts, a silent progress, the printer and
        // the options' page setup. The objects it points to live until the end of the test.
        PrintJob job({nullptr, &prompts, &progress, &printer, &options.pageSetup});
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        job.SetPdfOutputFile(pdf);
        ReportRegistry registry;
        RegisterTreeLayoutReports(registry);
        int columns = 0, rows = 0;
        // The entry is copied, so replacing write changes only this run and not the registry.
        ReportEntry entry = *registry.Find(ReportKind::TreeLayout);
        // The wrapper still writes through WriteTreeLayoutReport. Its callback only reads the grid
        // size of the computed layout and returns true.
        entry.write = [&](ReportRun &run) {
            return WriteTreeLayoutReport(run, [&](const TreeLayout &layout) {
                columns = layout.Columns();
                rows = layout.Rows();
                return true;
            });
        };
        ReportInput input{&tree, &options, &model};
        QCOMPARE(RunReport(job, KindInfo(ReportKind::TreeLayout), entry, input,
                           ReportDestination::Printer),
                 ReportOutcome::Done);
        // A successful run tells the user nothing.
        QVERIFY(prompts.told.empty());
        QCOMPARE(columns * rows, pages);
        QCOMPARE(job.PagesFinished(), pages);
        QVERIFY(QFile::exists(pdf));
    }

    // In preview each page waits for the user. PreviewDriver runs one queued step per wait. Each
    // step checks that a page is shown and then clicks Next (951) while it is enabled, or Close
    // (2) on the last page.
    void previewShowsEachPageInTurn() {
        FamilyTree tree;
        BuildTree(tree, 6, 2);
        TreeOptions options;
        options.treeLayout.pagesWide.Set("3");
        options.treeLayout.pagesTall.Set("2");
        options.treeLayout.keepAspectRatio = 0;
        ModelContext model;
        Prompts prompts;
        NoProgress progress;
        PrinterSelection printer;
        printer.Choose(QString(), nullptr);
        printer.SetPdfResolution(150);
        PrintJob job({nullptr, &prompts, &progress, &printer, &options.pageSetup});
        ReportRegistry registry;
        RegisterTreeLayoutReports(registry);
        PreviewDriver driver(job);
        for (int page = 1; page <= 6; ++page)
            driver.steps.push_back([&, page](PreviewWindow &w) {
                QVERIFY(job.ShownPage());
                // The last page has no Next: Close.
                const bool next = w.Button(951)->isEnabled();
                Click(w, next ? 951 : 2);
                QCOMPARE(next, page < 6);
            });
        ReportInput input{&tree, &options, &model};
        QCOMPARE(RunReport(job, KindInfo(ReportKind::TreeLayout),
                           *registry.Find(ReportKind::TreeLayout), input,
                           ReportDestination::Preview),
                 ReportOutcome::Done);
        // Six waits confirm that every queued step ran once, one per page of the 3 x 2 grid.
        QCOMPARE(driver.waits, 6);
        // After Close, the job holds no preview window.
        QVERIFY(!job.Window());
    }

    // Cancel on the status bar between pages: the report stops and no file
    // is left behind.
    void cancelStopsBetweenPages() {
        // Cancel is requested as soon as any step has been reported. The report stops after the
        // first page, and the only step is 12, the twelve families drawn on that page.
        struct CancelAfterFirstPage : NoProgress {
            void Start(std::int64_t total, std::string_view) override { this->total = total; }
            void Step(std::int64_t position) override { steps.push_back(position); }
            bool CancelRequested() override { return !steps.empty(); }
            std::int64_t total = 0;
            std::vector<std::int64_t> steps;
        };
        QTemporaryDir dir;
        FamilyTree tree;
        BuildTree(tree, 6, 2);
        TreeOptions options;
        options.treeLayout.pagesWide.Set("3");
        options.treeLayout.pagesTall.Set("2");
        options.treeLayout.keepAspectRatio = 0;
        ModelContext model;
        Prompts prompts;
        CancelAfterFirstPage progress;
        PrinterSelection printer;
        printer.Choose(QString(), nullptr);
        printer.SetPdfResolution(150);
        // The PDF path is set only to check later that cancelling leaves nothing in the directory.
        PrintJob job({nullptr, &prompts, &progress, &printer, &options.pageSetup});
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        job.SetPdfOutputFile(pdf);
        ReportRegistry registry;
        RegisterTreeLayoutReports(registry);
        ReportInput input{&tree, &options, &model};
        QCOMPARE(RunReport(job, KindInfo(ReportKind::TreeLayout),
                           *registry.Find(ReportKind::TreeLayout), input,
                           ReportDestination::Printer),
                 ReportOutcome::Cancelled);
        // The progress counts every family on every page: 12 x 6.
        QCOMPARE(progress.total, std::int64_t(72));
        QCOMPARE(progress.steps, std::vector<std::int64_t>{12});
        // A cancelled job is no longer active.
        QVERIFY(!job.Active());
        // The temporary directory must be empty.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // Refused at run time (the batch tool asks no dialog): nothing printed,
    // the reason told, no file left behind.
    void tooManyPagesPrintsNothing() {
        QTemporaryDir dir;
        FamilyTree tree;
        // A single box 15000 by 15000 split 100 x 100 asks for 10000 pages. The run must refuse it
        // and tell the user, not write anything.
        tree.AddFamily()->boxRect = BoxRect{0, 0, 15000, 15000};
        TreeOptions options;
        options.treeLayout.pagesWide.Set("100");
        options.treeLayout.pagesTall.Set("100");
        options.treeLayout.keepAspectRatio = 0;
        ModelContext model;
        Prompts prompts;
        NoProgress progress;
        PrinterSelection printer;
        printer.Choose(QString(), nullptr);
        // Coarse enough that ten pixels a unit still leaves 100 x 100 pages.
        printer.SetPdfResolution(150);
        PrintJob job({nullptr, &prompts, &progress, &printer, &options.pageSetup});
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        job.SetPdfOutputFile(pdf);
        ReportRegistry registry;
        RegisterTreeLayoutReports(registry);
        ReportInput input{&tree, &options, &model};
        QCOMPARE(RunReport(job, KindInfo(ReportKind::TreeLayout),
                           *registry.Find(ReportKind::TreeLayout), input,
                           ReportDestination::Printer),
                 ReportOutcome::Failed);
        // Exactly one message is told, and its text starts with the page count the options would
        // need.
        QCOMPARE(prompts.told.size(), std::size_t(1));
        QVERIFY(prompts.told[0].text.starts_with("The tree layout would need 10000 pages"));
        QCOMPARE(prompts.told[0].caption, std::string("Print tree layout"));
        // A refused job is left inactive.
        QVERIFY(!job.Active());
        // No PDF was created.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestTreeLayoutReport)
#include "test_tree_layout_report.moc"
