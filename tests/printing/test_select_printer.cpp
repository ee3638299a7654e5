// Printer selection: the "Select Printer" dialog with its list, Setup, OK
// and Cancel, the settings it keeps for later jobs, and command 212.
#include "app/command_ids.h"
#include "app/command_table.h"
#include "guicommon/modal.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/select_printer_dialog.h"
#include "tests/app/app_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Looks up the dialog's printer list by its object name; `findChild` gives null when no child has
// that name.
QComboBox *List(QDialog &d) { return d.findChild<QComboBox *>(u"combo102"_s); }
// Builds the button's object name from the id, e.g. 997 gives "button997", and left-clicks it. In
// these tests 1 acts as OK (`SelectPrinter` then returns true), 2 as Cancel and 997 as Setup.
void Press(QDialog &d, int id) {
    QTest::mouseClick(d.findChild<QPushButton *>(u"button%1"_s.arg(id)), Qt::LeftButton);
}
// The entry's page settings: turn the page on its side and accept.
void ChooseLandscape(QDialog &d) {
    // Meant for the page-setup dialog that Setup opens. A failing `QVERIFY` here returns from this
    // helper only, though the failure is still recorded against the running test.
    auto *landscape = d.findChild<QRadioButton *>(u"landscape"_s);
    QVERIFY(landscape);
    landscape->click();
    d.accept();
}

}  // namespace

// Qt Test runs each private slot as a test and calls `init` before every one of them.
class TestSelectPrinter : public QObject {
    Q_OBJECT

private slots:
    // Queued dialog actions are used one per dialog, in the order the dialogs open. Clearing them
    // here stops actions left over by a failed test from answering the next test's dialogs.
    void init() { ClearDialogActions(); }

    // With N available printers the list holds N+1 entries: the printers in `availablePrinters()`
    // order, each shown as "name on …", then the PDF entry. For example, two printers give a count
    // of 3 with the PDF entry at index 2.
    void listsEveryPrinterAndThePdfEntry() {
        PrinterSelection selection;
        SelectPrinterDialog dialog(nullptr, selection);
        QCOMPARE(dialog.windowTitle(), u"Select Printer"_s);
        QComboBox *list = dialog.List();
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        QCOMPARE(list->count(), printers.size() + 1);
        for (int i = 0; i < printers.size(); ++i)
            QVERIFY(list->itemText(i).startsWith(printers[i].printerName() + u" on "_s));
        QCOMPARE(list->itemText(list->count() - 1), u"Print to PDF file"_s);
        // The system's default printer starts selected; without one, the PDF entry.
        QCOMPARE(list->currentData().toString(), QPrinterInfo::defaultPrinterName());
        QCOMPARE(selection.IsPdf(), QPrinterInfo::defaultPrinterName().isEmpty());
    }

    // An extra "Other" entry is put at index 0 so there is a second entry to switch to even on a
    // machine with no printers. Settings made through Setup for the PDF entry must vanish once
    // another entry is chosen.
    void choosingAnotherEntryDropsTheSettings() {
        PrinterSelection selection;
        SelectPrinterDialog dialog(nullptr, selection);
        QComboBox *list = dialog.List();
        list->insertItem(0, SelectPrinterDialog::EntryText(u"Other"_s, u"office"_s), u"Other"_s);
        list->setCurrentIndex(list->count() - 1);
        SetNextDialogAction(ChooseLandscape);
        dialog.Setup();
        QVERIFY(dialog.SettingsCopy());
        list->setCurrentIndex(0);
        QVERIFY(!dialog.SettingsCopy());
    }

    // The name and port are joined with " on ". The result is held to 80 characters: 90 'p's plus
    // " on x" is 95 characters, cut to 80.
    void entryTexts() {
        QCOMPARE(SelectPrinterDialog::EntryText(u"Laser"_s, u"LPT1:"_s), u"Laser on LPT1:"_s);
        QCOMPARE(SelectPrinterDialog::EntryText(QString(90, u'p'), u"x"_s).size(), 80);
    }

    // The first queued action answers the Select Printer dialog: it picks the PDF entry, presses
    // Setup, then presses OK. The second action answers the page-setup dialog that Setup opens in
    // between.
    void setupSettingsServeEveryLaterJob() {
        PrinterSelection selection;
        QVERIFY(!selection.HasChoice());
        SetNextDialogAction([](QDialog &d) {
            List(d)->setCurrentIndex(List(d)->count() - 1);
            Press(d, 997);  // Setup
            Press(d, 1);
        });
        SetNextDialogAction(ChooseLandscape);
        QVERIFY(SelectPrinter(nullptr, selection));
        QVERIFY(selection.HasChoice());
        QVERIFY(selection.IsPdf());
        QVERIFY(selection.Settings());
        // The chosen printer is opened with the stored settings, so the Landscape chosen in Setup
        // shows in its page layout.
        std::unique_ptr<QPrinter> printer = selection.OpenPrinter();
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);

        // A job measures the page on its side.
        selection.SetPdfResolution(300);
        // The selection is the fourth of the five pointers the job takes. The job builds its page
        // size from the landscape settings, so the width comes out larger than the height.
        PrintJob job({nullptr, nullptr, nullptr, &selection, nullptr});
        QVERIFY(job.StartPreview("- Landscape"));
        QVERIFY(job.PageWidth() > job.PageHeight());
        job.ClosePreview();

        // Opening again and pressing OK gives the same settings back.
        SetNextDialogAction([](QDialog &d) { Press(d, 1); });
        // Pressing OK with no changes must keep the stored Landscape.
        QVERIFY(SelectPrinter(nullptr, selection));
        QCOMPARE(selection.OpenPrinter()->pageLayout().orientation(), QPageLayout::Landscape);

        // Cancel changes nothing, Setup made in the cancelled dialog included.
        SetNextDialogAction([](QDialog &d) {
            Press(d, 997);
            Press(d, 2);
        });
        SetNextDialogAction([](QDialog &d) {
            auto *portrait = d.findChild<QRadioButton *>(u"portrait"_s);
            QVERIFY(portrait);
            portrait->click();
            d.accept();
        });
        QVERIFY(!SelectPrinter(nullptr, selection));
        QCOMPARE(selection.OpenPrinter()->pageLayout().orientation(), QPageLayout::Landscape);

        // Setup cancelled: the settings stay as they were.
        SetNextDialogAction([](QDialog &d) {
            Press(d, 997);
            Press(d, 1);
        });
        SetNextDialogAction([](QDialog &d) { d.reject(); });
        QVERIFY(SelectPrinter(nullptr, selection));
        QCOMPARE(selection.OpenPrinter()->pageLayout().orientation(), QPageLayout::Landscape);

        // Once the settings are discarded, opening the printer falls back to Portrait. No action
        // may be left queued, which shows every queued action was used by a dialog.
        selection.DiscardPrinterSettings();
        QCOMPARE(selection.OpenPrinter()->pageLayout().orientation(), QPageLayout::Portrait);
        QVERIFY(!HasPendingDialogAction());
    }

    // Runs the started application and triggers the Print Setup command. Message-box quiet mode is
    // set before startup and reset at the end.
    void printSetupCommandRunsTheDialog() {
        fixture::UserFolder folder;
        MessageBoxSeam::SetQuiet(true);
        fixture::Started s;
        QVERIFY(s.started);
        QAction *command = s.window->Commands().Action(CmPrintSetup);
        QVERIFY(command->isEnabled());
        bool busyMeanwhile = false;
        // While the dialog is open, the first menu-bar action must be disabled. After `trigger()`
        // returns it must be enabled again, and OK must store the system default printer.
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog9992"_s);
            busyMeanwhile = !s.window->menuBar()->actions().at(0)->isEnabled();
            Press(d, 1);
        });
        command->trigger();
        QVERIFY(busyMeanwhile);
        QVERIFY(s.window->menuBar()->actions().at(0)->isEnabled());
        QVERIFY(s.app.printer.HasChoice());
        QCOMPARE(s.app.printer.PrinterName(), QPrinterInfo::defaultPrinterName());
        MessageBoxSeam::Reset();
    }
};

// `QTEST_MAIN` provides `main`. The `.moc` include is needed because a `Q_OBJECT` class is
// declared in this `.cpp` file.
QTEST_MAIN(TestSelectPrinter)
#include "test_select_printer.moc"
