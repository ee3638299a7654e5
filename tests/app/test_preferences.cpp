// The Preferences and Startup File dialogs, and what their choices change in
// the running program.
#include "access_keys.h"
#include "app_fixture.h"
#include "typing.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/preferences_dialog.h"
#include "dialogs/data_dialog.h"
#include "dialogs/editing_context.h"
#include "guicommon/qt_text.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "treeview/tree_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace fixture;

namespace {

// Month and day names from the delivered INI file, as the program loads them.
struct Names {
    // Each test builds its own Names from the INI file on disk, so the month and day tables given
    // to PreferencesDialog do not depend on a running program.
    Names() {
        const std::string ini = TARVISH_DATA_DIR "/TARVISH.INI";
        LoadMonthAndDayNames(dates, 0, 0, &ini);
    }
    // Declared before the dialog in every test that uses it, so these tables are destroyed only
    // after the dialog.
    DateSettings dates;
};

// Finds a control by object name; a missing name stops the whole run with qFatal naming the
// control, instead of handing back a null pointer for a later crash.
template <class T> T *Child(QWidget &parent, const QString &name) {
    T *child = parent.findChild<T *>(name);
    if (!child) qFatal("no child %s", qPrintable(name));
    return child;
}
// The control names are a prefix plus the number, so Edit(d, 118) looks for "edit118" and Combo(d,
// 104) for "combo104".
QLineEdit *Edit(QWidget &d, int id) { return Child<QLineEdit>(d, QStringLiteral("edit%1").arg(id)); }
QComboBox *Combo(QWidget &d, int id) { return Child<QComboBox>(d, QStringLiteral("combo%1").arg(id)); }
QLabel *Static(QWidget &d, int id) { return Child<QLabel>(d, QStringLiteral("static%1").arg(id)); }
QCheckBox *Check(QWidget &d, int id) { return Child<QCheckBox>(d, QStringLiteral("check%1").arg(id)); }
QPushButton *Button(QWidget &d, int id) { return Child<QPushButton>(d, QStringLiteral("button%1").arg(id)); }

// Select-all then Delete empties the edit before typing, so the new text replaces the old. An
// empty text leaves the edit blank. Key clicks, unlike setText, go through the length limit and
// fire the handlers that react to typing.
void Retype(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The characters an edit takes: a longer text is cut there.
int CharLimit(QLineEdit *edit) {
    const QString before = edit->text();
    edit->setText(QString(100, u'Ж'));
    const int taken = int(edit->text().size());
    edit->setText(before);
    return taken;
}

// Builds the expected entry text with the program's own GETDATEFORMATSTR. The zeroed buffer stays
// terminated, so list entries are checked against the formatter and not against hand-written
// strings.
QString FormatDescription(int index, char separator) {
    const DateFormat format{uint8_t(index), separator};
    char text[QL_DATE_STRING_SIZE] = {};
    GETDATEFORMATSTR(text, &format);
    return QString::fromLatin1(text);
}

// Copies every entry so a list can be read after it may have been refilled.
QStringList Items(const QComboBox *combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Installs itself as an event filter on the widget at construction. The count starts at zero.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Returns false for every event, so the widget still paints; the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

// init runs before each test function. The tests do not wait on message boxes: they read the boxes
// the code asked for through MessageBoxSeam::TakeShown and check their text, caption and icon.
class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void init() { QuietBoxes(); }

    // Values set before construction must show up in the controls. wifeAliasOnMarriage 1 ticks
    // check101, and displayLargeObjects 0 leaves check102 clear. Input format {4,'-'} selects
    // entry 4 of combo104 and puts "-" in edit113. Output {7,' '} selects entry 7 of combo105. The
    // samples format 25 December 1995, so the input sample reads "1995-12-25".
    void opensWithTheOptionsFormatsAndSamples() {
        Names names;
        ProgramOptions options;
        options.tree.preferences.wifeAliasOnMarriage = 1;
        options.tree.preferences.displayLargeObjects = 0;
        options.tree.preferences.userField1Name.Set("Occupation");
        options.tree.preferences.userField2Tag.Set("RELI");
        options.tree.preferences.displayTextPercent.Set("35");
        options.dateInputFormat = {4, '-'};
        options.dateOutputFormat = {7, ' '};
        PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
        QCOMPARE(d.windowTitle(), QStringLiteral("Preferences"));
        QVERIFY(Check(d, 101)->isChecked());
        QVERIFY(!Check(d, 102)->isChecked());
        QVERIFY(Check(d, 103)->isChecked());
        QCOMPARE(Edit(d, 118)->text(), QStringLiteral("35"));
        QCOMPARE(Edit(d, 114)->text(), QStringLiteral("Occupation"));
        QCOMPARE(Edit(d, 117)->text(), QStringLiteral("RELI"));
        QCOMPARE(Edit(d, 113)->text(), QStringLiteral("-"));
        QCOMPARE(Edit(d, 106)->text(), QStringLiteral(" "));
        // The two separators take one character, the percentage three, the first caption twenty
        // and edit116 four.
        for (int id : {113, 106}) QCOMPARE(CharLimit(Edit(d, id)), 1);
        QCOMPARE(CharLimit(Edit(d, 118)), 3);
        QCOMPARE(CharLimit(Edit(d, 114)), 20);
        QCOMPARE(CharLimit(Edit(d, 116)), 4);
        QCOMPARE(Combo(d, 104)->count(), 6);
        QCOMPARE(Combo(d, 105)->count(), 10);
        QCOMPARE(Combo(d, 104)->currentIndex(), 4);
        QCOMPARE(Combo(d, 105)->currentIndex(), 7);
        QCOMPARE(Combo(d, 104)->itemText(0), FormatDescription(0, '-'));
        QCOMPARE(Combo(d, 105)->itemText(9), FormatDescription(9, ' '));
        QCOMPARE(Static(d, 109)->text(), QStringLiteral("1995-12-25"));
        QCOMPARE(Static(d, 108)->text(), QStringLiteral("December 25 1995"));
        QCOMPARE(Combo(d, 104)->font().pixelSize(), 11);
    }

    // Each access key reaches one control: Alt+S ticks the sort box at once
    // and Alt+E goes to the input separator.
    void everyAccessKeyReachesOneControl() {
        Names names;
        ProgramOptions options;
        PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
        // No two controls may share an access key.
        QCOMPARE(fixture::SharedAccessKeys(d), QStringList());
        d.show();
        // The window must be active so the Alt keys reach the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const bool sorted = Check(d, 103)->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // Compared with the state before the key, so the test holds whatever the box's default is;
        // QTRY allows for the toggle arriving after event processing.
        QTRY_COMPARE(Check(d, 103)->isChecked(), !sorted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Edit(d, 113));
    }

    // Every keystroke in the input separator refills the input list and redraws its sample. The
    // output list and its sample are left as they were.
    void separatorEditsRefillTheListsAndSamples() {
        Names names;
        ProgramOptions options;
        PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
        d.show();
        QLineEdit *separator = Edit(d, 113);
        // With default options the input sample is "25 Dec 1995".
        QCOMPARE(Static(d, 109)->text(), QStringLiteral("25 Dec 1995"));
        // One character only: a second one is not taken.
        separator->setFocus();
        // Typing "/." over a selected separator keeps only "/", because of the one-character
        // limit.
        separator->selectAll();
        QTest::keyClicks(separator, QStringLiteral("/."));
        QCOMPARE(separator->text(), QStringLiteral("/"));
        QCOMPARE(Static(d, 109)->text(), QStringLiteral("25/Dec/1995"));
        QCOMPARE(Combo(d, 104)->itemText(1), FormatDescription(1, '/'));
        QCOMPARE(Combo(d, 104)->currentIndex(), 1);
        // The output list keeps its own separator.
        QCOMPARE(Combo(d, 105)->itemText(0), FormatDescription(0, ' '));
        // Emptied: no sample, the list stays as it was.
        QTest::keyClick(separator, Qt::Key_Backspace);
        QCOMPARE(separator->text(), QString());
        // An empty separator blanks the sample. The entries keep the last separator, "/".
        QCOMPARE(Static(d, 109)->text(), QString());
        QCOMPARE(Items(Combo(d, 104)).at(1), FormatDescription(1, '/'));
        // Choosing another entry while the separator is empty still gives no sample.
        Combo(d, 104)->setCurrentIndex(0);
        QCOMPARE(Static(d, 109)->text(), QString());
        // Typing "." refills the list with that separator. The chosen entry 0 is kept, and the
        // sample becomes "25.12.1995".
        QTest::keyClicks(separator, QStringLiteral("."));
        QCOMPARE(Combo(d, 104)->currentIndex(), 0);  // the selection survives the refill
        QCOMPARE(Static(d, 109)->text(), QStringLiteral("25.12.1995"));
        // A new output format redraws only its own sample.
        Combo(d, 105)->setCurrentIndex(8);
        // Entry 8 of the output list names the weekday, taken from the day names loaded from the
        // INI file.
        QCOMPARE(Static(d, 108)->text(), QStringLiteral("Monday 25 December 1995"));
        QCOMPARE(Static(d, 109)->text(), QStringLiteral("25.12.1995"));
    }

    // 10 and 100 are the limits and both are taken; 9, 101 and 0 fall outside. The empty, letter
    // and negative texts are not percentages and are also refused.
    void okChecksThePercentage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("10") << QStringLiteral("10") << true;
        QTest::newRow("100") << QStringLiteral("100") << true;
        QTest::newRow("55") << QStringLiteral("55") << true;
        QTest::newRow("9") << QStringLiteral("9") << false;
        QTest::newRow("101") << QStringLiteral("101") << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("letters") << QStringLiteral("ab") << false;
        QTest::newRow("minus") << QStringLiteral("-50") << false;
    }
    // check101 is ticked as well, so the test can see whether the rest of the record is taken
    // along with the percentage.
    void okChecksThePercentage() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Names names;
        ProgramOptions options;
        PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Retype(Edit(d, 118), typed);
        Check(d, 101)->setChecked(true);
        QTest::mouseClick(Button(d, 1), Qt::LeftButton);
        const auto shown = MessageBoxSeam::TakeShown();
        if (accepted) {
            QVERIFY(shown.empty());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            // The threshold is the percentage over 100, e.g. "55" gives 0.55. The text itself is
            // kept in displayTextPercent as it was typed.
            QCOMPARE(options.textThreshold, typed.toInt() / 100.0);
            QCOMPARE(QString::fromStdString(options.tree.preferences.displayTextPercent.Get()), typed);
            QCOMPARE(int(options.tree.preferences.wifeAliasOnMarriage), 1);
        } else {
            // On a refused value exactly one exclamation box is shown. The dialog stays open and
            // gives focus back to the percentage edit with all of its text selected, so the next
            // typing replaces it.
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, QStringLiteral("Scale must be a percentage between 10 and 100"));
            QCOMPARE(shown[0].caption, QStringLiteral("Invalid scale"));
            QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
            QVERIFY(d.isVisible());
            QCOMPARE(QApplication::focusWidget(), Edit(d, 118));
            QCOMPARE(Edit(d, 118)->selectedText(), typed);
            // Nothing of the record is taken while the dialog stays.
            QCOMPARE(options.textThreshold, 0.5);
            QCOMPARE(int(options.tree.preferences.wifeAliasOnMarriage), 0);
        }
    }

    // OK stores the input format before it checks the output separator. After the refusal and a
    // Cancel, options keep input format {0,'/'}. The output format stays at its default code 6,
    // and the caption typed before OK is not stored.
    void inputFormatIsStoredBeforeTheOutputSeparatorIsRefused() {
        Names names;
        ProgramOptions options;
        PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Retype(Edit(d, 113), QStringLiteral("/"));
        Combo(d, 104)->setCurrentIndex(0);
        Retype(Edit(d, 106), QString());
        Combo(d, 105)->setCurrentIndex(2);
        Edit(d, 114)->setText(QStringLiteral("Occupation"));
        QTest::mouseClick(Button(d, 1), Qt::LeftButton);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Must have a date separator."));
        QCOMPARE(shown[0].caption, QStringLiteral("Invalid entry"));
        QVERIFY(d.isVisible());
        // The refusal names the output separator by putting focus on edit106.
        QCOMPARE(QApplication::focusWidget(), Edit(d, 106));
        QTest::mouseClick(Button(d, 2), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(int(options.dateInputFormat.FormatCode), 0);
        QCOMPARE(options.dateInputFormat.Separator, '/');
        QCOMPARE(int(options.dateOutputFormat.FormatCode), 6);
        QCOMPARE(options.tree.preferences.userField1Name.Get(), std::string());
    }

    // Both separators are empty and the percentage 5 is out of range, yet only one box appears. It
    // concerns the input separator and focuses edit113, so the input separator is checked first
    // and checking stops at the first refusal.
    void anEmptyInputSeparatorIsRefusedFirst() {
        Names names;
        ProgramOptions options;
        PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Retype(Edit(d, 113), QString());
        Retype(Edit(d, 106), QString());
        Retype(Edit(d, 118), QStringLiteral("5"));
        QTest::mouseClick(Button(d, 1), Qt::LeftButton);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Must have a date separator."));
        QCOMPARE(QApplication::focusWidget(), Edit(d, 113));
    }

    // Runs twice on fresh options. In the OK pass, Return in an edit triggers the default button;
    // in the Cancel pass, Return on the focused Cancel button rejects. The defaults seen after
    // Cancel are displayLargeObjects 1, sortChildrenMarriages 1 and output code 6. After OK they
    // are 0, 0 and code 3 with the typed caption and tag.
    void okStoresTheRecordAndEnterOnCancelStoresNothing() {
        Names names;
        for (bool ok : {true, false}) {
            ProgramOptions options;
            PreferencesDialog d(nullptr, options, names.dates.monthTable, names.dates.dayNameTable);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            Check(d, 102)->setChecked(false);
            Check(d, 103)->setChecked(false);
            Edit(d, 115)->setText(QStringLiteral("Religion \u00e9"));
            Edit(d, 117)->setText(QStringLiteral("RELI"));
            Combo(d, 105)->setCurrentIndex(3);
            if (ok) {
                Edit(d, 117)->setFocus();
                QTest::keyClick(Edit(d, 117), Qt::Key_Return);  // the default button
            } else {
                Button(d, 2)->setFocus();
                QTest::keyClick(Button(d, 2), Qt::Key_Return);  // the focused button
            }
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
            const PreferencesOptions &p = options.tree.preferences;
            QCOMPARE(int(p.displayLargeObjects), ok ? 0 : 1);
            QCOMPARE(int(p.sortChildrenMarriages), ok ? 0 : 1);
            QCOMPARE(p.userField2Name.Get(), ok ? std::string("Religion é") : std::string());
            QCOMPARE(p.userField2Tag.Get(), ok ? std::string("RELI") : std::string());
            QCOMPARE(int(options.dateOutputFormat.FormatCode), ok ? 3 : 6);
        }
    }

    // The dialog works on its own copy of the startup path, shown in static100 as "<None
    // selected>" when empty. SetNextFileName sets what the next file chooser returns, and an empty
    // name acts as Cancel there. button341 picks a file and button332 clears the choice. Only
    // accept copies the working copy into options; reject leaves options as they were.
    void startupFileDialogChangesNoneAndCancel() {
        ProgramOptions options;
        {
            StartupFileDialog d(nullptr, options);
            QCOMPARE(Static(d, 100)->text(), QStringLiteral("<None selected>"));
            SetNextFileName(QStringLiteral("/trees/family.tre"));
            QTest::mouseClick(Button(d, 341), Qt::LeftButton);
            QCOMPARE(Static(d, 100)->text(), QStringLiteral("/trees/family.tre"));
            // Cancel in the file dialog keeps the working copy.
            SetNextFileName(QString());
            QTest::mouseClick(Button(d, 341), Qt::LeftButton);
            QCOMPARE(Static(d, 100)->text(), QStringLiteral("/trees/family.tre"));
            d.accept();
            QCOMPARE(options.tree.startupFile, std::string("/trees/family.tre"));
        }
        {
            StartupFileDialog d(nullptr, options);
            QCOMPARE(Static(d, 100)->text(), QStringLiteral("/trees/family.tre"));
            QTest::mouseClick(Button(d, 332), Qt::LeftButton);
            QCOMPARE(Static(d, 100)->text(), QStringLiteral("<None selected>"));
            d.reject();
            QCOMPARE(options.tree.startupFile, std::string("/trees/family.tre"));
        }
        {
            StartupFileDialog d(nullptr, options);
            QTest::mouseClick(Button(d, 332), Qt::LeftButton);
            d.accept();
            QVERIFY(options.tree.startupFile.empty());
        }
    }

    // The options file keeps 79 characters of Windows-1252: a path it cannot
    // hold whole would name another file.
    void aPathTheOptionsCannotHoldIsRefusedNotCut_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        const QString dir = QStringLiteral("/home/someone/Documents/Genealogy/");
        QTest::newRow("too long") << dir + QString(60, u'x') + QStringLiteral(".tre") << false;
        QTest::newRow("79 characters, more bytes")
            << dir + QString(41, u'\u00e9') + QStringLiteral(".tre") << true;
        QTest::newRow("beyond Windows-1252") << QStringLiteral("/trees/Łódź.tre") << false;
    }
    // A refused path shows one box captioned "Select Startup File". The old path stays in the
    // dialog and in options after accept. A taken path must then survive a write and read of the
    // options file unchanged.
    void aPathTheOptionsCannotHoldIsRefusedNotCut() {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        ProgramOptions options;
        SetDefaultOptions(options);
        options.version = kVersion302;
        options.tree.startupFile = "/trees/old.tre";
        StartupFileDialog d(nullptr, options);
        SetNextFileName(path);
        QTest::mouseClick(Button(d, 341), Qt::LeftButton);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(taken ? 0 : 1));
        if (!taken) QCOMPARE(shown[0].caption, QStringLiteral("Select Startup File"));
        const QString kept = taken ? path : QStringLiteral("/trees/old.tre");
        QCOMPARE(Static(d, 100)->text(), kept);
        d.accept();
        QCOMPARE(FromLocalPath(options.tree.startupFile), kept);
        if (!taken) return;
        // Through the options file and back whole.
        UserFolder folder;
        const std::string file = folder.Path(QStringLiteral("path.opt")).toStdString();
        QVERIFY(WriteOptions(file, options) == WriteOptionsResult::Written);
        ProgramOptions read;
        QCOMPARE(ReadOptions(file, read), int(kOptionsRead));
        QCOMPARE(FromLocalPath(read.tree.startupFile), path);
    }

    // SetNextDialogAction runs the given code on the next dialog opened, so the commands can be
    // checked by the object name of the dialog they open.
    void commandsAreEnabledAndOpenTheDialogs() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        for (int id : {CmPreferences, CmStartupFile})
            QVERIFY(s.window->Commands().Action(id)->isEnabled());
        QString seen;
        SetNextDialogAction([&seen](QDialog &d) { seen = d.objectName(); });
        s.window->DispatchCommand(CmStartupFile);
        QCOMPARE(seen, QStringLiteral("dialog2007"));
        SetNextDialogAction([&seen](QDialog &d) { seen = d.objectName(); });
        s.window->DispatchCommand(CmPreferences);
        QCOMPARE(seen, QStringLiteral("dialog2002"));
    }

    // The person is born "3 Apr 1900", read with format {1,' '} as event 1. The dialog action sets
    // 60 percent, a first caption and the input format entry 0 with "/". It also ticks check101
    // and clears check103.
    void preferencesTakeEffectInTheProgram() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        Person *person = s.app.tree.AddPerson();
        person->SetNames("HOLLINS", "Thomas");
        DateValue born;
        std::string message;
        QVERIFY(TextToDateValue(born, "3 Apr 1900", DateFormat{1, ' '}, message, false, s.app.model.dates));
        person->SetEvent(1, &born, "");
        s.window->Canvas()->SetZoom(0.5);
        PaintCounter paints(s.window->Canvas()->viewport());

        SetNextDialogAction([](QDialog &d) {
            Retype(Edit(d, 118), QStringLiteral("60"));
            Edit(d, 114)->setText(QStringLiteral("Occupation"));
            Retype(Edit(d, 113), QStringLiteral("/"));
            Combo(d, 104)->setCurrentIndex(0);
            Check(d, 101)->setChecked(true);
            Check(d, 103)->setChecked(false);
            QTest::mouseClick(Button(d, 1), Qt::LeftButton);
        });
        s.window->DispatchCommand(CmPreferences);
        // No pending action means the preferences dialog opened and used it.
        QVERIFY(!HasPendingDialogAction());
        // 60 percent gives a threshold of 0.6 in the running program.
        QCOMPARE(s.app.options.textThreshold, 0.6);
        QTRY_VERIFY(paints.paints > 0);  // the canvas repaints with the new threshold
        // Clearing check103 reaches the tree's own sort flag, not just the stored options.
        QVERIFY(!s.app.tree.sortChildrenMarriages);
        QCOMPARE(int(s.app.options.tree.preferences.wifeAliasOnMarriage), 1);

        // The person dialog shows the caption and writes and reads dates in the new format.
        QString caption, shownBirth;
        // The person dialog shows the first caption in static107 and the birth date in edit155.
        // The date typed into edit157 is read in the new input format.
        SetNextDialogAction([&](QDialog &d) {
            caption = Static(d, 107)->text();
            shownBirth = Edit(d, 155)->text();
            Retype(Edit(d, 157), QStringLiteral("4/5/1900"));
            QTest::mouseClick(Button(d, 1), Qt::LeftButton);
        });
        OpenPersonDialog(s.window.get(), s.window->Editing(), person, 0, nullptr, false);
        QCOMPARE(caption, QStringLiteral("Occupation"));
        // Input entry 0 with "/" writes 3 April 1900 as "3/4/1900", day first.
        QCOMPARE(shownBirth, QStringLiteral("3/4/1900"));
        QVERIFY(person->EventAt(2)->date);
        // "4/5/1900" read in that format is 4 May, written back with format {1,' '} as "4 May
        // 1900".
        QCOMPARE(DateValueToText(person->EventAt(2)->date.get(), DateFormat{1, ' '}, false, 60,
                                 s.app.model.dates),
                 std::string("4 May 1900"));
        // Boxes shown during this test are taken and not checked.
        MessageBoxSeam::TakeShown();
    }

    // A caption takes twenty characters of any script; the options file keeps
    // its Windows-1252 layout, where a character it lacks is stored as "*".
    void userFieldCaptionsTakeAnyCharacter() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        // Typing 24 characters keeps the first twenty, so the stored caption is exactly greek.
        const QString greek = QStringLiteral("Επάγγελμα του πατέρα");  // twenty characters
        const QString accented = QStringLiteral("Métier à Zürich");
        SetNextDialogAction([&](QDialog &d) {
            Edit(d, 114)->setFocus();
            TypeText(Edit(d, 114), greek + QStringLiteral(" και"));
            QCOMPARE(Edit(d, 114)->text(), greek);
            Edit(d, 115)->setFocus();
            TypeText(Edit(d, 115), accented);
            QTest::mouseClick(Button(d, 1), Qt::LeftButton);
        });
        s.window->DispatchCommand(CmPreferences);
        const PreferencesOptions &prefs = s.app.options.tree.preferences;
        QCOMPARE(prefs.userField1Name.Get(), ToCore(greek));
        QCOMPARE(prefs.userField2Name.Get(), ToCore(accented));
        QString caption;
        Person *person = s.app.tree.AddPerson();
        SetNextDialogAction([&](QDialog &d) {
            caption = Static(d, 107)->text();
            QTest::mouseClick(Button(d, 2), Qt::LeftButton);
        });
        OpenPersonDialog(s.window.get(), s.window->Editing(), person, 0, nullptr, false);
        QCOMPARE(caption, greek);

        const QString path = folder.Path(QStringLiteral("captions.opt"));
        QVERIFY(WriteOptions(path.toStdString(), s.app.options) == WriteOptionsResult::Written);
        ProgramOptions read;
        QCOMPARE(ReadOptions(path.toStdString(), read), int(kOptionsRead));
        // Each Greek letter becomes "*" and the spaces stay: 9 + 1 + 3 + 1 + 6 characters give
        // "********* *** ******". The accented caption comes back whole because é, à and ü are in
        // Windows-1252.
        QCOMPARE(read.tree.preferences.userField1Name.Get(), std::string("********* *** ******"));
        QCOMPARE(read.tree.preferences.userField2Name.Get(), ToCore(accented));
        // The same size as an options file of plain texts.
        ProgramOptions plain;
        SetDefaultOptions(plain);
        const QString plainPath = folder.Path(QStringLiteral("plain.opt"));
        QVERIFY(WriteOptions(plainPath.toStdString(), plain) == WriteOptionsResult::Written);
        // Equal file sizes show the captions' field widths do not grow with multibyte text.
        QCOMPARE(QFileInfo(path).size(), QFileInfo(plainPath).size());
    }

    // The same order seen from the running program: after a refused output separator and Cancel,
    // the model's input format is still {4,'-'}.
    void cancelAfterARefusedOutputSeparatorStillAppliesTheInputFormat() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        SetNextDialogAction([](QDialog &d) {
            Retype(Edit(d, 113), QStringLiteral("-"));
            Combo(d, 104)->setCurrentIndex(4);
            Retype(Edit(d, 106), QString());
            QTest::mouseClick(Button(d, 1), Qt::LeftButton);
            QTest::mouseClick(Button(d, 2), Qt::LeftButton);
        });
        s.window->DispatchCommand(CmPreferences);
        QCOMPARE(int(s.app.model.dates.dateInputFormat.FormatCode), 4);
        QCOMPARE(s.app.model.dates.dateInputFormat.Separator, '-');
    }

    // The sample tree is copied into the user folder and chosen through the startup dialog. The
    // first program is then closed, so its options are written. A second start must open that file
    // with its persons and show no box.
    void startupFileChosenInTheDialogOpensAtTheNextStart() {
        UserFolder folder;
        folder.WriteOptions();
        const QString tree = folder.Path(QStringLiteral("family.tre"));
        QVERIFY(QFile::copy(SamplePath(), tree));
        {
            Started s;
            QVERIFY(s.started);
            SetNextDialogAction([&tree](QDialog &d) {
                SetNextFileName(tree);
                QTest::mouseClick(Button(d, 341), Qt::LeftButton);
                QTest::mouseClick(Button(d, 1), Qt::LeftButton);
            });
            s.window->DispatchCommand(CmStartupFile);
            QCOMPARE(QString::fromStdString(s.app.options.tree.startupFile), tree);
            QVERIFY(s.window->close());  // writes the options
        }
        Started again;
        QVERIFY(again.started);
        QCOMPARE(QString::fromStdString(again.app.tree.fileName), tree);
        QVERIFY(again.app.tree.HasPersons());
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    // The options name a startup file that was never created. Starting shows one exclamation box
    // captioned "Open StartUp File" and leaves the tree "Untitled".
    void aStartupFileThatIsGoneGivesTheOpenError() {
        UserFolder folder;
        folder.WriteOptions(folder.Path(QStringLiteral("gone.tre")).toStdString());
        Started s;
        QVERIFY(s.started);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, QStringLiteral("Open StartUp File"));
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), QStringLiteral("Untitled"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The included moc file
// is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
