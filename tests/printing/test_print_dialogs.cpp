// The Page setup and Fonts dialogs: the margin checks against the current
// printer, the unit switch, the footer fields, the two style lists, the
// font choice written into a style, and commands 227 and 228.
#include "app/command_ids.h"
#include "app/command_table.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "printing/fonts_dialog.h"
#include "printing/page_setup_dialog.h"
#include "printing/printer_selection.h"
#include "printing/text_styles.h"
#include "tests/app/app_fixture.h"
#include "treeview/tree_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Controls are found by object name: "edit", "radio" or "button" followed by the number the tests
// use.
QLineEdit *Edit(QDialog &d, int id) { return d.findChild<QLineEdit *>(u"edit%1"_s.arg(id)); }
QRadioButton *Radio(QDialog &d, int id) { return d.findChild<QRadioButton *>(u"radio%1"_s.arg(id)); }
QPushButton *Button(QDialog &d, int id) { return d.findChild<QPushButton *>(u"button%1"_s.arg(id)); }
void Click(QAbstractButton *button) { button->click(); }

// The PDF entry at a fixed resolution: a page every machine has.
struct PdfPrinter {
    // The selection is made once here, so every dialog built on it measures the same PDF page.
    PdfPrinter() {
        selection.Choose(QString(), nullptr);
        // With the resolution fixed, the page size in device pixels comes out the same on each
        // machine. That lets PageWidth be compared with a print job and expected above 1000.
        selection.SetPdfResolution(300);
    }
    PrinterSelection selection;
};

// Writes texts[0] to texts[3] into edits 101 to 104, so the list needs four entries. Going by the
// width and height messages below, 101 and 103 are the left and right margins and 102 and 104 the
// other pair.
void SetMargins(QDialog &d, const QStringList &texts) {
    for (int i = 0; i < 4; ++i) Edit(d, 101 + i)->setText(texts[i]);
}

// A font every machine has, for the font choice.
QString SomeFamily() {
    // Tries the listed families in order and falls back to the first installed one, so the font
    // tests can run wherever some font is present.
    const QStringList families = QFontDatabase::families();
    for (const QString &name : {u"DejaVu Serif"_s, u"Liberation Serif"_s, u"DejaVu Sans"_s})
        if (families.contains(name)) return name;
    return families.value(0);
}

}  // namespace

class TestPrintDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with no recorded message boxes and no queued dialog actions; the boxes a
    // test causes are read back with TakeShown.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
    }
    void cleanup() { MessageBoxSeam::Reset(); }

    // A fresh PageSetup shows margins of 1 in inches (radio 105), both footer check boxes on, and
    // footer text "Rev:" limited to 20 characters.
    void pageSetupShowsTheSettingsAndMeasuresThePrinter() {
        PdfPrinter printer;
        PageSetup setup;
        PageSetupDialog d(nullptr, setup, &printer.selection);
        QCOMPARE(d.windowTitle(), u"Page setup"_s);
        for (int id : {101, 102, 103, 104}) QCOMPARE(Edit(d, id)->text(), u"1"_s);
        QVERIFY(Radio(d, 105)->isChecked());
        QVERIFY(!Radio(d, 106)->isChecked());
        QVERIFY(d.findChild<QCheckBox *>(u"check107"_s)->isChecked());
        QVERIFY(d.findChild<QCheckBox *>(u"check109"_s)->isChecked());
        QCOMPARE(Edit(d, 115)->text(), u"Rev:"_s);
        QCOMPARE(Edit(d, 115)->maxLength(), 20);
        // The page a print job measures on the same printer.
        std::unique_ptr<QPrinter> job = printer.selection.OpenPrinter();
        // PageWidth and PageHeight must equal the paper rectangle, in device pixels, that a job
        // opened on the same selection reports.
        QCOMPARE(d.PageWidth(), job->paperRect(QPrinter::DevicePixel).toRect().width());
        QCOMPARE(d.PageHeight(), job->paperRect(QPrinter::DevicePixel).toRect().height());
        QVERIFY(d.PageWidth() > 1000);
    }

    // Switching to millimetres (radio 106) multiplies each margin by 25.4 and writes it five wide
    // with one decimal: 1 gives " 25.4" and 0 gives "  0.0". Switching back divides by 25.4 and
    // writes two decimals, so 25.4 gives " 1.00".
    void switchingUnitsRewritesTheMargins() {
        PdfPrinter printer;
        PageSetup setup;
        PageSetupDialog d(nullptr, setup, &printer.selection);
        SetMargins(d, {u"1"_s, u"0.5"_s, u"0"_s, u"2"_s});
        Click(Radio(d, 106));
        QVERIFY(d.Millimetres());
        QCOMPARE(Edit(d, 101)->text(), u" 25.4"_s);
        QCOMPARE(Edit(d, 102)->text(), u" 12.7"_s);
        QCOMPARE(Edit(d, 103)->text(), u"  0.0"_s);
        QCOMPARE(Edit(d, 104)->text(), u" 50.8"_s);
        Click(Radio(d, 105));
        QVERIFY(!d.Millimetres());
        QCOMPARE(Edit(d, 101)->text(), u" 1.00"_s);
        QCOMPARE(Edit(d, 102)->text(), u" 0.50"_s);
        QCOMPARE(Edit(d, 104)->text(), u" 2.00"_s);
        // The radio of the unit in force changes nothing.
        Edit(d, 101)->setText(u"1"_s);
        Click(Radio(d, 105));
        QCOMPARE(Edit(d, 101)->text(), u"1"_s);
        // A valid switch shows no message box.
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    // Each row names the expected message and the edit that must get focus; an empty message means
    // OK succeeds. "1e999" overflows to infinity and is refused like text. 30 + 30 inches across,
    // or 40 + 40 down, exceeds the page. Blanks around a number and a leading '+' are accepted,
    // and the text is stored exactly as typed, " 1.00" included.
    void marginChecks_data() {
        QTest::addColumn<QStringList>("margins");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focused");
        const QString invalid = u"Invalid margin."_s;
        const QString wide = u"Total of left and right margins is more than the width of the page."_s;
        const QString tall = u"Total of top and bottom margins is more than the height of the page."_s;
        QTest::newRow("negative") << QStringList{u"1"_s, u"1"_s, u"-1"_s, u"1"_s} << invalid << 103;
        QTest::newRow("not a number") << QStringList{u"1"_s, u"x"_s, u"1"_s, u"1"_s} << invalid << 102;
        QTest::newRow("trailing junk") << QStringList{u"1cm"_s, u"1"_s, u"1"_s, u"1"_s} << invalid << 101;
        QTest::newRow("empty") << QStringList{u"1"_s, u"1"_s, u"1"_s, u""_s} << invalid << 104;
        QTest::newRow("infinite") << QStringList{u"1e999"_s, u"1"_s, u"1"_s, u"1"_s} << invalid << 101;
        QTest::newRow("too wide") << QStringList{u"30"_s, u"1"_s, u"30"_s, u"1"_s} << wide << 101;
        QTest::newRow("too tall") << QStringList{u"1"_s, u"40"_s, u"1"_s, u"40"_s} << tall << 102;
        QTest::newRow("zero") << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << QString() << 0;
        QTest::newRow("blanks around") << QStringList{u" 1.00"_s, u"+1"_s, u"1 "_s, u"1"_s} << QString() << 0;
    }
    void marginChecks() {
        QFETCH(QStringList, margins);
        QFETCH(QString, message);
        QFETCH(int, focused);
        PdfPrinter printer;
        PageSetup setup;
        PageSetupDialog d(nullptr, setup, &printer.selection);
        // The dialog is shown and activated so the focus widget can be checked after a refusal.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        SetMargins(d, margins);
        // Button 1 is OK; on success the dialog result is Accepted.
        Click(Button(d, 1));
        const auto shown = MessageBoxSeam::TakeShown();
        if (message.isEmpty()) {
            QVERIFY(shown.empty());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(QString::fromStdString(setup.leftMargin.Get()), margins[0]);
            return;
        }
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].caption, u"Margins"_s);
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(d.isVisible());
        // After a refusal the dialog stays open, and the offending edit has focus with all its
        // text selected.
        QCOMPARE(QApplication::focusWidget(), Edit(d, focused));
        QCOMPARE(Edit(d, focused)->selectedText(), Edit(d, focused)->text());
        // Nothing was stored.
        QCOMPARE(setup.leftMargin.Get(), std::string("1"));
        QCOMPARE(setup.rightMargin.Get(), std::string("1"));
    }

    // A unit switch is refused, under its own caption, when a margin is invalid or too large. The
    // radio, the unit and the texts then stay as they were, unconverted. 400 + 400 mm is 800 mm,
    // about 31.5 inches.
    void aRefusedSwitchKeepsTheUnit() {
        PdfPrinter printer;
        PageSetup setup;
        PageSetupDialog d(nullptr, setup, &printer.selection);
        Edit(d, 102)->setText(u"-1"_s);
        Click(Radio(d, 106));
        auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, u"Change to mm"_s);
        QVERIFY(Radio(d, 105)->isChecked());
        QVERIFY(!d.Millimetres());
        QCOMPARE(Edit(d, 101)->text(), u"1"_s);
        // In millimetres, 400 mm on each side is wider than the page.
        Edit(d, 102)->setText(u"1"_s);
        Click(Radio(d, 106));
        SetMargins(d, {u"400"_s, u"10"_s, u"400"_s, u"10"_s});
        Click(Radio(d, 105));
        shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, u"Change to inches"_s);
        QVERIFY(Radio(d, 106)->isChecked());
        QVERIFY(d.Millimetres());
        QCOMPARE(Edit(d, 101)->text(), u"400"_s);
    }

    // Button 2 is Cancel, and nothing reaches the PageSetup, not even the unit. After OK the texts
    // are stored as shown, so the converted left margin is " 25.4". The unit is kept as a pair of
    // flags, inches 0 and millimetres 1. With both check boxes off, footerInclude and footerDate
    // are stored as 0.
    void okStoresEveryFieldAndCancelNone() {
        PdfPrinter printer;
        PageSetup setup;
        {
            PageSetupDialog d(nullptr, setup, &printer.selection);
            Click(Radio(d, 106));
            Edit(d, 103)->setText(u"20"_s);
            d.findChild<QCheckBox *>(u"check107"_s)->setChecked(false);
            d.findChild<QCheckBox *>(u"check109"_s)->setChecked(false);
            Edit(d, 115)->setText(u"Version \u00e9"_s);
            Click(Button(d, 2));
            QCOMPARE(setup.unitMillimetres, 0);
            QCOMPARE(setup.rightMargin.Get(), std::string("1"));
        }
        PageSetupDialog d(nullptr, setup, &printer.selection);
        Click(Radio(d, 106));
        Edit(d, 103)->setText(u"20"_s);
        d.findChild<QCheckBox *>(u"check107"_s)->setChecked(false);
        d.findChild<QCheckBox *>(u"check109"_s)->setChecked(false);
        Edit(d, 115)->setText(u"Version \u00e9"_s);
        Click(Button(d, 1));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(setup.leftMargin.Get(), std::string(" 25.4"));
        QCOMPARE(setup.rightMargin.Get(), std::string("20"));
        QCOMPARE(setup.unitInches, 0);
        QCOMPARE(setup.unitMillimetres, 1);
        QCOMPARE(setup.footerInclude, 0);
        QCOMPARE(setup.footerDate, 0);
        QCOMPARE(setup.footerText.Get(), std::string("Version é"));
        // What a print job then takes: 20 mm is 0.787 inch.
        QCOMPARE(std::lround(MarginsInInches(setup)[2] * 1000), 787L);
        // A dialog opened on millimetres starts in them.
        PageSetupDialog again(nullptr, setup, &printer.selection);
        QVERIFY(again.Millimetres());
        QVERIFY(Radio(again, 106)->isChecked());
    }

    // With no printer there is no page to compare with, so 30 inches across passes. The switch to
    // millimetres still converts, 30 × 25.4 giving "762.0", and that text is what OK stores.
    void withoutAPrinterOnlyTheNumbersAreChecked() {
        PageSetup setup;
        PageSetupDialog d(nullptr, setup, nullptr);
        SetMargins(d, {u"30"_s, u"40"_s, u"30"_s, u"40"_s});
        Click(Radio(d, 106));
        QCOMPARE(Edit(d, 101)->text(), u"762.0"_s);
        Click(Button(d, 1));
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QCOMPARE(setup.leftMargin.Get(), std::string("762.0"));
    }

    // Radio 201 lists the 15 print styles and radio 202 the 5 screen styles. CurrentStyle 0 means
    // no style is chosen; Change (button 340) is then disabled and the sample shows style 0.
    // Choosing row 3 makes Details/Census Title current and shows it in the sample.
    void fontsListsBothStyleTables() {
        ProgramOptions options;
        SetDefaultOptions(options);
        PdfPrinter printer;
        FontsDialog d(nullptr, options.tree, &printer.selection);
        QCOMPARE(d.windowTitle(), u"Fonts"_s);
        QVERIFY(d.PrinterOpen());
        QVERIFY(Radio(d, 201)->isChecked());
        QListWidget *list = d.List();
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        QCOMPARE(names, (QStringList{u"Desc/Anc tree : Title"_s, u"Desc/Anc tree : Names"_s,
                                     u"Desc/Anc tree : Details"_s, u"Details/Census : Title"_s,
                                     u"Details/Census : Code"_s, u"Details/Census : Headings"_s,
                                     u"Details/Census : Names"_s, u"Details/Census : Notes"_s,
                                     u"Index : Title"_s, u"Index : Text"_s, u"Timeline : Title"_s,
                                     u"Timeline : Text"_s, u"Timeline : Events"_s,
                                     u"Revision footer"_s, u"Tree layout : Text"_s}));
        QVERIFY(!Button(d, 340)->isEnabled());
        QCOMPARE(d.CurrentStyle(), 0);
        list->setCurrentRow(3);
        QCOMPARE(d.CurrentStyle(), int(kStyleDetailsTitle));
        QVERIFY(Button(d, 340)->isEnabled());
        QCOMPARE(d.findChild<StyleSample *>()->StyleIndex(), int(kStyleDetailsTitle));
        Click(Radio(d, 202));
        names.clear();
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        QCOMPARE(names, (QStringList{u"Family rectangle text"_s, u"Family summary text"_s,
                                     u"Timeline : Normal"_s, u"Timeline : Highlight"_s,
                                     u"Timeline : Event"_s}));
        // Refilling clears the choice.
        QCOMPARE(d.CurrentStyle(), 0);
        QVERIFY(!Button(d, 340)->isEnabled());
        QCOMPARE(d.findChild<StyleSample *>()->StyleIndex(), 0);
    }

    // The list opens with no line selected and none current: Change waits
    // for a line, and the first Down selects the first line.
    void fontsOpensWithNoStyleChosen() {
        ProgramOptions options;
        SetDefaultOptions(options);
        FontsDialog d(nullptr, options.tree, nullptr);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.List());
        QCOMPARE(d.CurrentStyle(), 0);
        QVERIFY(!Button(d, 340)->isEnabled());
        QCOMPARE(d.findChild<StyleSample *>()->StyleIndex(), 0);
        // The first Down moves from no line to row 0.
        QTest::keyClick(d.List(), Qt::Key_Down);
        QCOMPARE(d.CurrentStyle(), int(kStyleChartTitle));  // the first line
        QVERIFY(Button(d, 340)->isEnabled());
    }

    // OK on the font as offered leaves every style as it was, its face
    // included; the offer is an installed face, upright unless the style is italic.
    void okOnTheOfferedFontChangesNothing_data() {
        // One row for each text style, named by TextStyleName.
        QTest::addColumn<int>("styleIndex");
        for (int i = kFirstTextStyle; i < kFirstTextStyle + kTextStyleCount; ++i)
            QTest::newRow(TextStyleName(i)) << i;
    }
    void okOnTheOfferedFontChangesNothing() {
        QFETCH(int, styleIndex);
        ProgramOptions options;
        SetDefaultOptions(options);
        FontsDialog d(nullptr, options.tree, nullptr);
        // Styles in the screen list are looked for after switching to radio 202, and the others in
        // the print list shown at first. Each line's style index is its UserRole data.
        const bool screen = std::any_of(ScreenStyleList().begin(), ScreenStyleList().end(),
                                        [&](const StyleListEntry &e) { return e.styleIndex == styleIndex; });
        if (screen) Click(Radio(d, 202));
        QListWidget *list = d.List();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == styleIndex) list->setCurrentRow(i);
        QCOMPARE(d.CurrentStyle(), styleIndex);
        const TextStyle before = options.tree.Style(styleIndex);
        QFont offered;
        // The queued action runs when the font chooser opens: it records the offered font and
        // accepts it unchanged. HasPendingDialogAction being false afterwards shows the chooser
        // did open.
        SetNextDialogAction([&](QDialog &dialog) {
            offered = static_cast<QFontDialog &>(dialog).currentFont();
            dialog.accept();
        });
        Click(Button(d, 340));
        QVERIFY(!HasPendingDialogAction());
        QVERIFY(QFontDatabase::families().contains(offered.family()));
        // The offer carries the style's italic flag and weight, and its family is an installed
        // one.
        QCOMPARE(offered.italic(), before.lfItalic != 0);
        QCOMPARE(int(offered.weight()), int(before.lfWeight));
        const TextStyle &after = options.tree.Style(styleIndex);
        // Every stored field must be unchanged, so accepting the offer as it stands rewrites
        // nothing.
        QCOMPARE(after.lfFaceName.Get(), before.lfFaceName.Get());
        QCOMPARE(after.pointSize, before.pointSize);
        QCOMPARE(after.lfHeight, before.lfHeight);
        QCOMPARE(after.lfWeight, before.lfWeight);
        QCOMPARE(after.lfItalic, before.lfItalic);
        QCOMPARE(after.lfUnderline, before.lfUnderline);
        QCOMPARE(after.lfStrikeOut, before.lfStrikeOut);
        QCOMPARE(after.lfPitchAndFamily, before.lfPitchAndFamily);
        QCOMPARE(after.colour, before.colour);
    }

    // WriteChosenFont stores lfHeight as minus the pixel height, round(points × factor). It stores
    // pointSize as that height divided back by factor and rounded. 12 pt at 96/72 gives 16 px, so
    // -16 and -12. 7.5 pt gives 10 px, and -10 / (96/72) = -7.5 rounds away from zero to -8.
    void aChosenFontIsStoredInPoints_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("12 pt at 96") << 12.0 << 96.0 / 72 << -16 << -12;
        QTest::newRow("10 pt at 96") << 10.0 << 96.0 / 72 << -13 << -10;
        QTest::newRow("9 pt at 120") << 9.0 << 120.0 / 72 << -15 << -9;
        QTest::newRow("7.5 pt at 96") << 7.5 << 96.0 / 72 << -10 << -8;
    }
    void aChosenFontIsStoredInPoints() {
        QFETCH(double, points);
        QFETCH(double, factor);
        QFETCH(int, height);
        QFETCH(int, pointSize);
        TextStyle style;
        QFont font(SomeFamily());
        font.setPointSizeF(points);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        // Bold is stored as weight 700, italic and underline as 1, strike-out as 0, and the colour
        // as passed.
        WriteChosenFont(style, font, 0x000080, factor);
        QCOMPARE(int(style.lfHeight), height);
        QCOMPARE(int(style.pointSize), pointSize);
        QCOMPARE(int(style.lfWeight), 700);
        QCOMPARE(int(style.lfItalic), 1);
        QCOMPARE(int(style.lfUnderline), 1);
        QCOMPARE(int(style.lfStrikeOut), 0);
        QCOMPARE(QString::fromStdString(style.lfFaceName.Get()), SomeFamily());
        QCOMPARE(style.colour, 0x000080u);
    }

    // The face name field holds 31 bytes: a longer UTF-8 name loses whole
    // characters.
    void aLongFaceNameIsCutBetweenCharacters() {
        // The 57-byte name does not fit. "Ωμέγα Ελληνικά Γ" takes 30 bytes, two for each Greek
        // letter and one for each space. The next letter would make 32, over the 31, so it is
        // dropped whole.
        TextStyle style;
        QFont font;
        font.setFamily(u"Ωμέγα Ελληνικά Γράμματα Πλάγια"_s);  // 30 characters, 57 bytes
        font.setPointSize(10);
        WriteChosenFont(style, font, 0, 96.0 / 72);
        const std::string stored = style.lfFaceName.Get();
        QVERIFY(IsValidUtf8(stored));
        QCOMPARE(QString::fromStdString(stored), u"Ωμέγα Ελληνικά Γ"_s);
    }

    // Without a printer PrinterOpen is false. Row 0 of the screen list is the family rectangle
    // style, and the chooser offers it at its own 8 pt bold.
    void changeWritesTheChoiceIntoTheStyle() {
        ProgramOptions options;
        SetDefaultOptions(options);
        FontsDialog d(nullptr, options.tree, nullptr);
        QVERIFY(!d.PrinterOpen());
        Click(Radio(d, 202));
        d.List()->setCurrentRow(0);  // Family rectangle text
        QCOMPARE(d.CurrentStyle(), int(kStyleFamilyRectangle));
        QFont offered;
        SetNextDialogAction([&](QDialog &dialog) {
            auto &chooser = static_cast<QFontDialog &>(dialog);
            offered = chooser.currentFont();
            QFont font(SomeFamily());
            font.setPointSize(12);
            chooser.setCurrentFont(font);
            // The chooser has a colour combo named "fontColour" that starts on Black for this
            // style; choosing Maroon is stored as 0x000080.
            auto *colour = chooser.findChild<QComboBox *>(u"fontColour"_s);
            QVERIFY(colour);
            QCOMPARE(colour->currentText(), u"Black"_s);
            colour->setCurrentIndex(colour->findText(u"Maroon"_s));
            chooser.accept();
        });
        Click(Button(d, 340));
        // The style's own size and weight were offered.
        QCOMPARE(offered.pointSize(), 8);
        QCOMPARE(offered.weight(), QFont::Bold);
        const TextStyle &style = options.tree.Style(kStyleFamilyRectangle);
        // The chosen 12 pt goes through the pixel round trip at ScreenFactor and comes back as
        // -12. The font is not bold, so weight 400 is stored.
        QCOMPARE(int(style.pointSize), int(std::lround(-std::lround(12 * d.ScreenFactor()) / d.ScreenFactor())));
        QCOMPARE(int(style.pointSize), -12);
        QCOMPARE(QString::fromStdString(style.lfFaceName.Get()), SomeFamily());
        QCOMPARE(int(style.lfWeight), 400);
        QCOMPARE(style.colour, 0x000080u);

        // Cancel in the font choice changes nothing; a double-click is Change.
        const TextStyle before = style;
        bool opened = false;
        // This action sets a different size and then rejects, so the style must be left as it was.
        // Emitting itemDoubleClicked opens the chooser the same way Change does.
        SetNextDialogAction([&](QDialog &dialog) {
            opened = true;
            QFont font(SomeFamily());
            font.setPointSize(30);
            static_cast<QFontDialog &>(dialog).setCurrentFont(font);
            dialog.reject();
        });
        QListWidgetItem *item = d.List()->item(0);
        emit d.List()->itemDoubleClicked(item);
        QVERIFY(opened);
        QCOMPARE(int(style.pointSize), int(before.pointSize));
        QCOMPARE(style.lfFaceName.Get(), before.lfFaceName.Get());
        QCOMPARE(style.colour, before.colour);
    }

    // The program is started by the fixture. Inside the Fonts dialog, a second action is queued
    // before Change, so it answers the font chooser that Change opens. The new 20 pt size reaches
    // the options, and the canvas remeasures with taller boxes.
    void fontsCommandRedrawsTheBoxesWithTheNewFont() {
        fixture::UserFolder folder;
        fixture::Started s;
        QVERIFY(s.started);
        QAction *command = s.window->Commands().Action(CmFonts);
        QVERIFY(command->isEnabled());
        const int oldHeight = s.window->Canvas()->Metrics().boxHeight;
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog2003"_s);
            Click(Radio(d, 202));
            static_cast<FontsDialog &>(d).List()->setCurrentRow(0);
            SetNextDialogAction([](QDialog &chooser) {
                QFont font(SomeFamily());
                font.setPointSize(20);
                static_cast<QFontDialog &>(chooser).setCurrentFont(font);
                chooser.accept();
            });
            Click(Button(d, 340));
            Click(Button(d, 333));
        });
        command->trigger();
        // No action left over means both the Fonts dialog and the font chooser were opened.
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(int(s.app.options.tree.Style(kStyleFamilyRectangle).pointSize), -20);
        QVERIFY(s.window->Canvas()->Metrics().boxHeight > oldHeight);
    }

    // The Page setup command opens its dialog, and OK there writes the margin into the program's
    // tree options.
    void pageSetupCommandStoresOnOk() {
        fixture::UserFolder folder;
        fixture::Started s;
        QVERIFY(s.started);
        QAction *command = s.window->Commands().Action(CmPageSetup);
        QVERIFY(command->isEnabled());
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog2009"_s);
            Edit(d, 101)->setText(u"0.5"_s);
            Click(Button(d, 1));
        });
        command->trigger();
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(s.app.options.tree.pageSetup.leftMargin.Get(), std::string("0.5"));
    }
};

QTEST_MAIN(TestPrintDialogs)
#include "test_print_dialogs.moc"
