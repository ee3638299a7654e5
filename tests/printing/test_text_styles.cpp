// Text styles as fonts on a device, their names and lists, page-setup values.
#include "model/date_value.h"
#include "persist/tree_options.h"
#include "printing/text_styles.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Sets the image's resolution through dots per metre (1 inch = 0.0254 m). For 96 dpi, 96/0.0254 =
// 3779.5 rounds to 3780, and Qt reports that back as round(3780·0.0254) = 96.
QImage DeviceAt(int dpi) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return image;
}

}  // namespace

class TestTextStyles : public QObject {
    Q_OBJECT

private slots:
    // The four margins are kept as text "1". The footer is on by default, with the date and the
    // text "Rev:".
    void pageSetupDefaults() {
        const PageSetup setup;
        for (const auto *m : {&setup.leftMargin, &setup.topMargin, &setup.rightMargin, &setup.bottomMargin})
            QCOMPARE(QString::fromStdString(m->Get()), QStringLiteral("1"));
        QCOMPARE(setup.unitInches, 1);
        QCOMPARE(setup.unitMillimetres, 0);
        QCOMPARE(setup.footerInclude, 1);
        QCOMPARE(setup.footerDate, 1);
        QCOMPARE(QString::fromStdString(setup.footerText.Get()), QStringLiteral("Rev:"));
    }

    // Each row gives the top-margin text, its unit and the expected inches rounded to three
    // places. For "10" in millimetres, 10/25.4 = 0.3937 rounds to 0.394. Text that is not wholly a
    // number, or is empty, gives 0; blanks around a number are allowed.
    void margins_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("millimetres");
        QTest::addColumn<double>("inches");
        QTest::newRow("inch") << "1" << false << 1.0;
        QTest::newRow("fraction") << "0.75" << false << 0.75;
        QTest::newRow("25.4 mm") << "25.4" << true << 1.0;
        QTest::newRow("10 mm") << "10" << true << 0.394;
        QTest::newRow("not a number") << "abc" << false << 0.0;
        QTest::newRow("number then letters") << "1cm" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks around") << " 2.5 " << false << 2.5;
    }
    void margins() {
        QFETCH(QString, text);
        QFETCH(bool, millimetres);
        QFETCH(double, inches);
        PageSetup setup;
        setup.topMargin.Set(text.toStdString());
        setup.unitInches = millimetres ? 0 : 1;
        setup.unitMillimetres = millimetres ? 1 : 0;
        const auto m = MarginsInInches(setup);
        // Index 1 carries the top margin set above. Index 0 is an untouched margin still at "1";
        // in millimetres that is 1/25.4 = 0.0394, which rounds to 0.039.
        QCOMPARE(std::round(m[1] * 1000) / 1000, inches);
        QCOMPARE(std::round(m[0] * 1000) / 1000, millimetres ? 0.039 : 1.0);  // "1" in either unit
    }

    // Point sizes are negative, and height = −round(points·dpi/72). For example 10·300/72 = 41.67
    // gives −42, and 7·96/72 = 9.33 gives −9. 2000·1200/72 = 33333 does not fit in 16 bits, so it
    // is held at −32767.
    void fontHeight_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("height");
        QTest::newRow("10 pt at 300") << -10 << 300 << -42;
        QTest::newRow("8 pt at 96") << -8 << 96 << -11;
        QTest::newRow("7 pt at 96") << -7 << 96 << -9;
        QTest::newRow("4 pt at 600") << -4 << 600 << -33;
        QTest::newRow("18 pt at 72") << -18 << 72 << -18;
        QTest::newRow("2000 pt at 1200 held") << -2000 << 1200 << -32767;
    }
    // Besides the plain formula, `CreateStyleFont` writes the height back into the style's
    // `lfHeight` and sets the font's pixel size to its positive value.
    void fontHeight() {
        QFETCH(int, points);
        QFETCH(int, dpi);
        QFETCH(int, height);
        QCOMPARE(StyleFontHeight(points, dpi), height);
        TreeOptions options;
        options.Style(104).pointSize = std::int16_t(points);
        const QImage device = DeviceAt(dpi);
        const StyleFont font = CreateStyleFont(options, 104, device);
        QVERIFY(font.isCreated);
        QCOMPARE(int(options.Style(104).lfHeight), height);
        QCOMPARE(font.font.pixelSize(), -height);
    }

    // When a second device is given, it sets the size. −42 matches the 10-point row at 300 dpi, so
    // the printer's resolution is used, not the screen's 96.
    void previewMeasuresOnThePrinter() {
        TreeOptions options;
        const QImage screen = DeviceAt(96), printer = DeviceAt(300);
        const StyleFont font = CreateStyleFont(options, 117, screen, &printer);
        QCOMPARE(int(options.Style(117).lfHeight), -42);
        QCOMPARE(font.font.pixelSize(), 42);
    }

    // Each face name maps to a family to use instead, and a name not in the table is kept.
    // `QFontInfo` reports the family actually matched, so these rows also need the replacement
    // fonts installed.
    void facesAreSubstituted_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("installed");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Times") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("Narrow") << "Arial Narrow" << "Liberation Sans Narrow";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "DejaVu Sans";
        QTest::newRow("Small Fonts") << "Small Fonts" << "DejaVu Sans";
        QTest::newRow("other kept") << "DejaVu Serif" << "DejaVu Serif";
    }

    // A face name in the options is UTF-8 like every other text.
    void faceNamesAreUtf8() {
        // The bytes are read as UTF-8, so non-ASCII names come back unchanged.
        QCOMPARE(SubstituteFace("Gëorgia Ünïcode"), QStringLiteral("Gëorgia Ünïcode"));
        QCOMPARE(SubstituteFace("思源黑体"), QStringLiteral("思源黑体"));
    }
    void facesAreSubstituted() {
        QFETCH(QString, face);
        QFETCH(QString, installed);
        QCOMPARE(SubstituteFace(face.toStdString()), installed);
        TreeOptions options;
        options.Style(100).lfFaceName.Set(face.toStdString());
        const StyleFont font = CreateStyleFont(options, 100, DeviceAt(96));
        QCOMPARE(QFontInfo(font.font).family(), installed);
    }

    // By default style 116 is bold and 118 italic. The underline and strike-out fields are copied
    // onto the font. Indexes outside 100–119 give no font.
    void fontFieldsFollowTheStyle() {
        TreeOptions options;
        const QImage device = DeviceAt(96);
        const StyleFont bold = CreateStyleFont(options, 116, device);
        QCOMPARE(bold.font.weight(), QFont::Bold);
        QVERIFY(!bold.font.italic());
        const StyleFont italic = CreateStyleFont(options, 118, device);
        QVERIFY(italic.font.italic());
        QCOMPARE(italic.font.weight(), QFont::Normal);
        options.Style(104).lfUnderline = 1;
        options.Style(104).lfStrikeOut = 1;
        const StyleFont marked = CreateStyleFont(options, 104, device);
        QVERIFY(marked.font.underline() && marked.font.strikeOut());
        QVERIFY(!CreateStyleFont(options, 99, device).isCreated);
        QVERIFY(!CreateStyleFont(options, 120, device).isCreated);
    }

    void defaults() {
        const TreeOptions options;
        int italics = 0;
        // Checks all 20 styles, 100 to 119. Exactly one default is italic, and the
        // pitch-and-family value depends only on whether the face is Times New Roman.
        for (int i = 100; i <= 119; ++i) {
            const TextStyle &s = options.Style(i);
            italics += s.lfItalic;
            const bool times = s.lfFaceName.Get() == "Times New Roman";
            QCOMPARE(int(s.lfPitchAndFamily), times ? 0x12 : 0x22);
        }
        QCOMPARE(italics, 1);
        QCOMPARE(int(options.Style(118).lfItalic), 1);
        QCOMPARE(int(options.Style(108).pointSize), -4);
        QCOMPARE(ColourFromStyle(options.Style(113).colour), QColor(128, 0, 0));
        QCOMPARE(ColourFromStyle(options.Style(114).colour), QColor(128, 128, 128));
        QCOMPARE(ColourFromStyle(options.Style(115).colour), QColor(0, 0, 128));
    }

    void namesAndStringNumbers() {
        // An index outside the table, such as 120, yields no name.
        QCOMPARE(QString::fromLatin1(TextStyleName(100)), QStringLiteral("Details/Census : Title"));
        QCOMPARE(QString::fromLatin1(TextStyleName(116)), QStringLiteral("Family rectangle text"));
        QCOMPARE(QString::fromLatin1(TextStyleName(120)), QString());
        // 7536 to 7550 in this order of styles, then 7568 to 7572.
        const int printerOrder[15] = {100, 101, 102, 103, 104, 107, 105, 106, 108, 111, 109, 110, 117, 118, 119};
        // Position i in this order gets 7536+i. For example, style 107 at position 5 gets 7541,
        // and 105 at position 6 gets 7542.
        for (int i = 0; i < 15; ++i) QCOMPARE(TextStyleStringNumber(printerOrder[i]), 7536 + i);
        for (int i = 0; i < 5; ++i) QCOMPARE(TextStyleStringNumber(112 + i), 7568 + i);
        QCOMPARE(TextStyleStringNumber(99), 0);
    }

    void fontsDialogLists() {
        const int printer[15] = {111, 109, 110, 100, 101, 102, 103, 104, 105, 106, 119, 117, 118, 107, 108};
        const int screen[5] = {116, 115, 112, 113, 114};
        // Both lists are read up to index 19. Entries past the 15 printer styles, or the 5 screen
        // styles, must be all zero.
        for (int i = 0; i < 20; ++i) {
            const StyleListEntry p = PrinterStyleList()[std::size_t(i)];
            const StyleListEntry s = ScreenStyleList()[std::size_t(i)];
            QCOMPARE(p.styleIndex, i < 15 ? printer[i] : 0);
            QCOMPARE(p.stringNumber, i < 15 ? TextStyleStringNumber(printer[i]) : 0);
            QCOMPARE(s.styleIndex, i < 5 ? screen[i] : 0);
            QCOMPARE(s.stringNumber, i < 5 ? TextStyleStringNumber(screen[i]) : 0);
        }
    }

    // `SelectStyleFont` puts the style's font and colour on the painter and returns the font it
    // replaced, so the caller can restore it. Deleting a copy clears its `isCreated`.
    void selectSetsFontAndColour() {
        TreeOptions options;
        QImage image = DeviceAt(96);
        const StyleFont font = CreateStyleFont(options, 113, image);
        QPainter painter(&image);
        const QFont before = painter.font();
        const QFont previous = SelectStyleFont(painter, font);
        QCOMPARE(previous, before);
        QCOMPARE(painter.font().pixelSize(), font.font.pixelSize());
        QCOMPARE(painter.pen().color(), QColor(128, 0, 0));
        StyleFont gone = font;
        DeleteStyleFont(gone);
        QVERIFY(!gone.isCreated);
    }

    // The date, when included, follows the text after one space. An empty text therefore leaves a
    // leading space.
    void revisionText_data() {
        QTest::addColumn<int>("withDate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no date") << 0 << "Rev:" << "Rev:";
        QTest::newRow("date") << 1 << "Rev:" << "Rev: 4 Jul 1999";
        QTest::newRow("empty text, date") << 1 << "" << " 4 Jul 1999";
    }
    void revisionText() {
        QFETCH(int, withDate);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        PageSetup setup;
        setup.footerDate = std::uint16_t(withDate);
        setup.footerText.Set(text.toStdString());
        DateSettings settings;
        // Month names come from the source INI file. The output format is set to the format used
        // for parsing, so the date prints back as "4 Jul 1999".
        const std::string ini = TARVISH_SOURCE_INI;
        LoadMonthAndDayNames(settings, 0, 0, &ini);
        settings.dateOutputFormat = DateFormat{1, ' '};
        DateValue day;
        std::string message;
        QVERIFY(TextToDateValue(day, "4 JUL 1999", DateFormat{1, ' '}, message, true, settings));
        QCOMPARE(QString::fromStdString(RevisionText(setup, settings, day)), expected);
    }

    // A default setup includes the date and "Rev:". The two-argument `RevisionText` therefore uses
    // today's date, and the expected text is built with the same conversion call.
    void revisionTextWithToday() {
        PageSetup setup;
        DateSettings settings;
        DateValue today;
        SetDateValueToToday(today, settings);
        const std::string expected =
            "Rev: " + DateValueToText(&today, settings.dateOutputFormat, false, 60, settings);
        QCOMPARE(RevisionText(setup, settings), expected);
    }
};

// Generates `main`; the `.moc` include is needed for the `Q_OBJECT` class declared in this file.
QTEST_MAIN(TestTextStyles)
#include "test_text_styles.moc"
