// Dialogs 907, 908 and 2020 driven offscreen through the reports' own
// askOptions: validation messages, stored options, the selection radio
// following the canvas selection, Cancel storing nothing, Help contexts.
#include "details_fixture.h"

#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "printing/file_name_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Each helper looks a control up by object name, the prefix followed by its number ("edit192",
// "radio191"). findChild gives null when no child has that name, and the callers dereference the
// result without checking it.
QLineEdit *Edit(QDialog &d, int id) { return d.findChild<QLineEdit *>(u"edit%1"_s.arg(id)); }
QRadioButton *Radio(QDialog &d, int id) { return d.findChild<QRadioButton *>(u"radio%1"_s.arg(id)); }
QCheckBox *Check(QDialog &d, int id) { return d.findChild<QCheckBox *>(u"check%1"_s.arg(id)); }
QPushButton *Button(QDialog &d, int id) { return d.findChild<QPushButton *>(u"button%1"_s.arg(id)); }

// What one askOptions call returned: whether the dialog was accepted, and the export flag that
// askOptions wrote back through its reference parameter.
struct Asked {
    bool accepted = false;
    bool exportText = false;
};

// Opens the kind's dialog through its registry entry with this action.
// A second action works the dialog that follows (the person selection).
Asked Ask(DetailsTree &t, ReportKind kind, bool preview, std::function<void(QDialog &)> action,
          std::function<void(QDialog &)> then = {}) {
    // A registry is built on every call. The options the dialogs store go into t.options, so a
    // later Ask on the same tree opens with what an earlier one left.
    ReportRegistry registry;
    RegisterDetailsReports(registry);
    ReportInput input{&t.tree, &t.options, &t.context};
    Asked asked;
    // Actions are used in the order they were set. The first answers the first dialog opened, and
    // a second one answers the dialog that follows it.
    SetNextDialogAction(std::move(action));
    if (then) SetNextDialogAction(std::move(then));
    // The caption is "Print" or "Print preview", then a blank, then the kind's title. The
    // window-title checks below depend on this.
    const QString caption = (preview ? u"Print preview"_s : u"Print"_s) + u' ' +
                            QString::fromLatin1(KindInfo(kind).title);
    // Runs with a null parent. The queued actions drive the modal dialogs, and exportText is
    // filled in by reference.
    asked.accepted = registry.Find(kind)->askOptions(nullptr, caption, preview, input, asked.exportText);
    // Drops any action that was never used, such as the second one when the first dialog was
    // cancelled, so that it cannot answer a dialog opened by a later test.
    ClearDialogActions();
    return asked;
}

// A byte-for-byte copy of an options block. Two copies taken before and after a dialog compare
// equal only if no byte of the block changed.
template <class Block> QByteArray Bytes(const Block &block) {
    return QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
}

}  // namespace

class TestDetailsDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so that TakeShown sees only the message boxes from the
    // current test.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
    }

    // Each row gives the From and To texts, the expected message (empty means the range is
    // accepted) and the number of the edit that must hold focus afterwards. The tree has 5
    // families, so a To of "6" is above the highest code. "4" to "2" fails the ordering check, and
    // focus goes back to From (192).
    void detailsRangeIsChecked_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("from zero") << u"0"_s << u"3"_s << u"Invalid From code."_s << 192;
        QTest::newRow("from empty") << u""_s << u"3"_s << u"Invalid From code."_s << 192;
        QTest::newRow("from letters") << u"F2"_s << u"3"_s << u"Invalid From code."_s << 192;
        QTest::newRow("to above highest") << u"2"_s << u"6"_s << u"Invalid To code."_s << 193;
        QTest::newRow("to below from") << u"4"_s << u"2"_s
                                       << u"The To code must be greater than or equal to the From code."_s
                                       << 192;
        QTest::newRow("valid") << u"2"_s << u"5"_s << QString() << 0;
        QTest::newRow("blanks around") << u" 1 "_s << u"5 "_s << QString() << 0;
    }
    void detailsRangeIsChecked() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(int, focus);
        DetailsTree t;
        t.BuildFamily();
        QString focused;
        const Asked asked = Ask(t, ReportKind::FamilyDetails, false, [&](QDialog &d) {
            // The From and To edits are disabled until radio 191 is clicked. Clicking it enables
            // both edits and moves focus to From.
            QVERIFY(!Edit(d, 192)->isEnabled());
            Radio(d, 191)->click();
            QVERIFY(Edit(d, 192)->isEnabled());
            QVERIFY(Edit(d, 193)->isEnabled());
            QCOMPARE(d.focusWidget(), Edit(d, 192));
            Edit(d, 192)->setText(from);
            Edit(d, 193)->setText(to);
            // Button 1 accepts. Focus is read right after the click so that a failed check can be
            // seen to have moved it onto the edit named in the message.
            Button(d, 1)->click();
            if (d.focusWidget()) focused = d.focusWidget()->objectName();
        });
        // Takes the message boxes recorded since init and empties the record.
        const auto shown = MessageBoxSeam::TakeShown();
        if (message.isEmpty()) {
            QVERIFY(asked.accepted);
            QVERIFY(shown.empty());
            // An accepted range is stored as range 1 with all cleared. The "blanks around" row
            // shows that From is stored with its blanks, exactly as typed.
            QCOMPARE(t.options.details.range, std::uint16_t(1));
            QCOMPARE(t.options.details.all, std::uint16_t(0));
            QCOMPARE(QString::fromLatin1(t.options.details.from.Get()), from);
        } else {
            QVERIFY(!asked.accepted);
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, message);
            QCOMPARE(shown[0].caption, u"Invalid entry"_s);
            QCOMPARE(focused, u"edit%1"_s.arg(focus));
            // A rejected entry leaves range at its stored 0.
            QCOMPARE(t.options.details.range, std::uint16_t(0));  // nothing stored
        }
    }

    // Person details checks To against the highest person code, not family code. The tree has 11
    // people and 5 families, so a To of 11 passes here, while 6 was rejected for families.
    void personRangeUsesTheHighestPersonCode() {
        DetailsTree t;
        t.BuildFamily();  // 11 people, 5 families
        const Asked asked = Ask(t, ReportKind::PersonDetails, false, [](QDialog &d) {
            Radio(d, 191)->click();
            Edit(d, 192)->setText(u"6"_s);
            Edit(d, 193)->setText(u"11"_s);
            Button(d, 1)->click();
        });
        QVERIFY(asked.accepted);
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    // The first run changes every control and then presses button 2. The byte comparison shows
    // that Cancel wrote nothing to the block.
    void optionsAreStoredAndCancelStoresNothing() {
        DetailsTree t;
        t.BuildFamily();
        const QByteArray before = Bytes(t.options.details);
        Asked asked = Ask(t, ReportKind::FamilyDetails, false, [](QDialog &d) {
            Check(d, 194)->setChecked(true);
            Check(d, 196)->setChecked(true);
            Check(d, 195)->setChecked(true);
            Radio(d, 191)->click();
            Edit(d, 192)->setText(u"1"_s);
            Edit(d, 193)->setText(u"2"_s);
            Button(d, 2)->click();
        });
        QVERIFY(!asked.accepted);
        QCOMPARE(Bytes(t.options.details), before);

        // No radio is clicked this time, so the default All is what gets stored (all is 1).
        asked = Ask(t, ReportKind::FamilyDetails, false, [](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog907"_s);
            QCOMPARE(d.windowTitle(), u"Print - Family details"_s);
            Check(d, 194)->setChecked(true);
            Check(d, 196)->setChecked(true);
            Check(d, 195)->setChecked(true);
            Check(d, 201)->setChecked(true);
            Button(d, 1)->click();
        });
        QVERIFY(asked.accepted);
        // Check 201 set before OK comes back as exportText.
        QVERIFY(asked.exportText);
        const DetailsOptions &o = t.options.details;
        QCOMPARE(o.all, std::uint16_t(1));
        QCOMPARE(o.includePersonCodes, std::uint16_t(1));
        QCOMPARE(o.includeAliases, std::uint16_t(1));
        QCOMPARE(o.detailsEverywhere, std::uint16_t(1));

        // The dialog opens again as it was left.
        Ask(t, ReportKind::FamilyDetails, false, [](QDialog &d) {
            QVERIFY(Check(d, 194)->isChecked());
            QVERIFY(Check(d, 195)->isChecked());
            // The export box is not remembered. It opens unchecked even though it was checked on
            // the last OK, while the other boxes keep their state.
            QVERIFY(!Check(d, 201)->isChecked());
            Button(d, 2)->click();
        });
    }

    // The export checkbox has a different number in each kind's dialog.
    void exportIsDisabledWhenPreviewing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exportId");
        QTest::newRow("family details") << int(ReportKind::FamilyDetails) << 201;
        QTest::newRow("person details") << int(ReportKind::PersonDetails) << 201;
        QTest::newRow("index") << int(ReportKind::Index) << 102;
        QTest::newRow("census") << int(ReportKind::Census) << 107;
    }
    void exportIsDisabledWhenPreviewing() {
        QFETCH(int, kind);
        QFETCH(int, exportId);
        DetailsTree t;
        t.BuildFamily();
        // Set so that the census dialog passes its date check; censusDateIsChecked shows that an
        // empty date is rejected.
        t.options.census.date.Set("1 Jan 1930");
        const Asked asked = Ask(t, ReportKind(kind), true, [&](QDialog &d) {
            QVERIFY(d.windowTitle().startsWith(u"Print preview - "_s));
            // When previewing, the export box is disabled. Even if it is checked from code,
            // exportText still comes back false.
            QVERIFY(!Check(d, exportId)->isEnabled());
            Check(d, exportId)->setChecked(true);  // even when forced on
            Button(d, 1)->click();
        });
        QVERIFY(asked.accepted);
        QVERIFY(!asked.exportText);
    }

    // The stored options ask for Selection, but nothing is selected on the canvas. Both dialogs
    // disable their Selection radio and check All instead, and OK stores that fallback.
    void selectionFollowsTheCanvas() {
        DetailsTree t;
        t.BuildFamily();
        t.options.details.all = 0;
        t.options.details.selection = 1;
        t.options.census.all = 0;
        t.options.census.selection = 1;
        t.options.census.date.Set("1 Jan 1930");
        // No family selected: "Selection" is disabled and "All" takes its place.
        for (auto [kind, all, selection] : {std::tuple{ReportKind::FamilyDetails, 190, 197},
                                            std::tuple{ReportKind::Census, 101, 102}}) {
            Ask(t, kind, false, [&](QDialog &d) {
                QVERIFY(!Radio(d, selection)->isEnabled());
                QVERIFY(Radio(d, all)->isChecked());
                Button(d, 1)->click();
            });
        }
        QCOMPARE(t.options.details.all, std::uint16_t(1));
        QCOMPARE(t.options.details.selection, std::uint16_t(0));

        // Once a family is selected, the stored Selection choice is enabled and checked again.
        t.tree.Select(t.f3);
        t.options.details.all = 0;
        t.options.details.selection = 1;
        Ask(t, ReportKind::FamilyDetails, false, [&](QDialog &d) {
            QVERIFY(Radio(d, 197)->isEnabled());
            QVERIFY(Radio(d, 197)->isChecked());
            Button(d, 1)->click();
        });
        QCOMPARE(t.options.details.selection, std::uint16_t(1));
        // The run prints the selected family only.
        const QByteArray text = RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context);
        QVERIFY2(text.startsWith("SMITH - F3\n"), text.constData());
        // Exactly one " - F" code heading appears in the text.
        QCOMPARE(text.count(" - F"), 1);
    }

    // For person details, the Selection radio is enabled with nothing selected on the canvas,
    // because it leads to a dialog that asks for one person. Cancelling that dialog makes
    // askOptions return false.
    void personSelectionAsksForOnePerson() {
        DetailsTree t;
        t.BuildFamily();
        Asked asked;
        // Person details with "Selection": dialog 904 follows; its Cancel ends the report.
        bool selectShown = false;
        asked = Ask(
            t, ReportKind::PersonDetails, false,
            [](QDialog &d) {
                // Check 195 is disabled in the person version of dialog 907.
                QVERIFY(!Check(d, 195)->isEnabled());
                QVERIFY(Radio(d, 197)->isEnabled());
                Radio(d, 197)->click();
                Button(d, 1)->click();
            },
            [&](QDialog &d) {
                selectShown = true;
                d.reject();
            });
        QVERIFY(selectShown);
        QVERIFY(!asked.accepted);

        // The registry and input are built here and reused below for RunReport, because the person
        // chosen in the second dialog has to carry from askOptions into the run.
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        ReportInput input{&t.tree, &t.options, &t.context};
        QString selectTitle = u"unset"_s;
        SetNextDialogAction([](QDialog &d) {
            Radio(d, 197)->click();
            Button(d, 1)->click();
        });
        SetNextDialogAction([&](QDialog &d) {
            selectTitle = d.windowTitle();
            // Types person code 8 into the selection dialog's edit and accepts.
            d.findChild<QLineEdit *>(u"edit160"_s)->setText(u"8"_s);
            d.findChild<QPushButton *>(u"button1"_s)->click();
        });
        bool exportText = false;
        QVERIFY(registry.Find(ReportKind::PersonDetails)
                    ->askOptions(nullptr, u"Print - Person details"_s, false, input, exportText));
        ClearDialogActions();
        // The selection dialog is expected to have an empty window title.
        QCOMPARE(selectTitle, QString());
        // The run of the same entry prints George alone.
        QTemporaryDir dir;
        SilentPrompts prompts;
        NoProgress progress;
        PrintJob job({nullptr, &prompts, &progress, nullptr, &t.options.pageSetup});
        job.SetTextExportEnabled(true);
        QVERIFY(job.OpenTextFile(dir.filePath(u"p.txt"_s)));
        QCOMPARE(RunReport(job, KindInfo(ReportKind::PersonDetails),
                           *registry.Find(ReportKind::PersonDetails), input,
                           ReportDestination::TextFile),
                 ReportOutcome::Done);
        QFile file(dir.filePath(u"p.txt"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.startsWith("George BLACK - P8\n"), text.constData());
        // Only the chosen person is printed: one " - P" code heading.
        QCOMPARE(text.count(" - P"), 1);
    }

    // In dialog 908, clearing check 105 disables 106 and 107, and check 108 enables or disables
    // 109 to 112. Cancel after all these changes leaves the index block byte-for-byte unchanged.
    void indexDialogEnablesItsParts() {
        DetailsTree t;
        t.BuildFamily();
        const QByteArray before = Bytes(t.options.index);
        Asked asked = Ask(t, ReportKind::Index, false, [](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog908"_s);
            QCOMPARE(d.windowTitle(), u"Print - Index"_s);
            QVERIFY(Radio(d, 103)->isChecked());
            QVERIFY(Check(d, 106)->isEnabled());
            Check(d, 105)->setChecked(false);
            QVERIFY(!Check(d, 106)->isEnabled());
            QVERIFY(!Check(d, 107)->isEnabled());
            Check(d, 108)->setChecked(false);
            for (int id : {109, 110, 111, 112}) QVERIFY(!Check(d, id)->isEnabled());
            Check(d, 108)->setChecked(true);
            for (int id : {109, 110, 111, 112}) QVERIFY(Check(d, id)->isEnabled());
            Button(d, 2)->click();
        });
        QVERIFY(!asked.accepted);
        QCOMPARE(Bytes(t.options.index), before);

        // Radio 104 stores byCode 1 and byName 0. Clearing 105 stores familyIndex 0, while 108
        // keeps its default and gives personIndex 1.
        asked = Ask(t, ReportKind::Index, false, [](QDialog &d) {
            Radio(d, 104)->click();
            Check(d, 105)->setChecked(false);
            Check(d, 110)->setChecked(true);
            Check(d, 112)->setChecked(true);
            Button(d, 1)->click();
        });
        QVERIFY(asked.accepted);
        const IndexOptions &o = t.options.index;
        QCOMPARE(o.byName, std::uint16_t(0));
        QCOMPARE(o.byCode, std::uint16_t(1));
        QCOMPARE(o.familyIndex, std::uint16_t(0));
        QCOMPARE(o.personIndex, std::uint16_t(1));
        QCOMPARE(o.birthDetails, std::uint16_t(1));
        QCOMPARE(o.aliases, std::uint16_t(1));

        // Neither index: nothing to print, so the report does not start.
        asked = Ask(t, ReportKind::Index, false, [](QDialog &d) {
            Check(d, 108)->setChecked(false);
            Button(d, 1)->click();
        });
        QVERIFY(!asked.accepted);
    }

    // A message of "-" marks the one valid row. An empty message means any non-empty text the date
    // parser gives is acceptable.
    void censusDateIsChecked_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("phrase") << u"'about 1900"_s << u"Date must not be a phrase."_s;
        QTest::newRow("empty") << u""_s << u"Date entry required."_s;
        QTest::newRow("bad day") << u"32 Jan 1900"_s << u"Invalid day."_s;
        QTest::newRow("no date") << u"Jan xx"_s << QString();  // some parser message
        QTest::newRow("valid") << u"1 Jan 1930"_s << u"-"_s;
    }
    void censusDateIsChecked() {
        QFETCH(QString, date);
        QFETCH(QString, message);
        DetailsTree t;
        t.BuildFamily();
        QString focused;
        const Asked asked = Ask(t, ReportKind::Census, false, [&](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog2020"_s);
            Edit(d, 108)->setText(date);
            // Check 110 is set so that the rejected rows can show it was not stored (includeNotes
            // stays 0).
            Check(d, 110)->setChecked(true);
            Button(d, 1)->click();
            if (d.focusWidget()) focused = d.focusWidget()->objectName();
        });
        const auto shown = MessageBoxSeam::TakeShown();
        if (message == u"-"_s) {
            QVERIFY(asked.accepted);
            QVERIFY(shown.empty());
            QCOMPARE(t.options.census.date.Get(), std::string("1 Jan 1930"));
            QCOMPARE(t.options.census.includeNotes, std::uint16_t(1));
            return;
        }
        QVERIFY(!asked.accepted);
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, u"Print census report"_s);
        if (!message.isEmpty()) QCOMPARE(shown[0].text, message);
        QVERIFY(!shown[0].text.isEmpty());
        QCOMPARE(focused, u"edit108"_s);
        // A rejected date stores nothing: the date stays empty and includeNotes stays 0, even
        // though 110 was checked.
        QCOMPARE(t.options.census.date.Get(), std::string());
        QCOMPARE(t.options.census.includeNotes, std::uint16_t(0));
    }

    // The census range check gives the same "Invalid To code." message for 9 (there are only 5
    // families), but under the census caption rather than "Invalid entry".
    void censusRangeUsesItsOwnCaption() {
        DetailsTree t;
        t.BuildFamily();
        const Asked asked = Ask(t, ReportKind::Census, false, [](QDialog &d) {
            Radio(d, 103)->click();
            QVERIFY(Edit(d, 104)->isEnabled());
            Edit(d, 104)->setText(u"1"_s);
            Edit(d, 105)->setText(u"9"_s);
            Edit(d, 108)->setText(u"1 Jan 1930"_s);
            Button(d, 1)->click();
        });
        QVERIFY(!asked.accepted);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, u"Invalid To code."_s);
        QCOMPARE(shown[0].caption, u"Print census report"_s);
    }

    // "Export to text file" through the Print command writes what the same
    // options give in any other text run.
    void exportThroughThePrintCommand() {
        // The Print command first shows a dialog that picks the kind, then that kind's options
        // dialog, with check 102 turned on for export. SetNextFileName supplies the text file's
        // name, so no file dialog needs answering.
        DetailsTree t;
        t.BuildFamily();
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        QTemporaryDir dir;
        const QString out = dir.filePath(u"index.txt"_s);
        SilentPrompts prompts;
        NoProgress progress;
        PrintJob job({nullptr, &prompts, &progress, nullptr, &t.options.pageSetup});
        ReportCommandHost host;
        host.job = &job;
        host.registry = &registry;
        host.input = {&t.tree, &t.options, &t.context};
        SetNextDialogAction([](QDialog &d) {
            static_cast<ReportKindDialog &>(d).Radio(ReportKind::Index)->click();
            d.accept();
        });
        SetNextDialogAction([](QDialog &d) {
            Radio(d, 104)->click();
            Check(d, 112)->setChecked(true);
            Check(d, 102)->setChecked(true);
            Button(d, 1)->click();
        });
        SetNextFileName(out);
        QCOMPARE(RunReportCommand(host, true), ReportOutcome::Done);
        ClearDialogActions();
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.startsWith("Index of families\n"));
        QVERIFY(written.contains("        [P1] SMITH, John"));
        // RunToText uses t.options as the dialog just stored them, so the exported file must match
        // it byte for byte.
        QCOMPARE(written, RunToText(ReportKind::Index, t.tree, t.options, t.context));
    }

    // Button 998 asks for help. The handler records the context number each dialog passes, in the
    // order the kinds are opened.
    void helpContexts() {
        DetailsTree t;
        t.BuildFamily();
        std::vector<int> contexts;
        SetHelpHandler([&](const QString &, int context) { contexts.push_back(context); });
        for (ReportKind kind : {ReportKind::FamilyDetails, ReportKind::PersonDetails,
                                ReportKind::Index, ReportKind::Census})
            Ask(t, kind, false, [](QDialog &d) {
                Button(d, 998)->click();
                Button(d, 2)->click();
            });
        // Cleared so that no later call reaches the lambda, which refers to a vector that goes out
        // of scope at the end of this test.
        SetHelpHandler(nullptr);
        QCOMPARE(contexts, (std::vector<int>{7, 25, 8, 32}));
    }

    // A button passes if its text has an '&' access key or it has a tooltip. A failure names the
    // button's object name.
    void everyButtonHasAnAccessKeyOrTip() {
        DetailsTree t;
        t.BuildFamily();
        for (ReportKind kind : {ReportKind::FamilyDetails, ReportKind::Index, ReportKind::Census})
            Ask(t, kind, false, [](QDialog &d) {
                for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
                    QVERIFY2(b->text().contains(u'&') || !b->toolTip().isEmpty(),
                             qPrintable(b->objectName()));
                Button(d, 2)->click();
            });
    }
};

// Supplies main, which runs every private slot of TestDetailsDialogs, with init before each one.
QTEST_MAIN(TestDetailsDialogs)
#include "test_details_dialogs.moc"
