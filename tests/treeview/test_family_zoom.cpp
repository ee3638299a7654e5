// The family zoom pop-up's lines, size and place, and the Custom zoom dialog.
#include "canvas_fixture.h"

#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "model/record_text.h"
#include "treeview/custom_zoom_dialog.h"
#include "treeview/family_zoom.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Each private slot is a QtTest test function; the pairs named x and x_data form data-driven
// tests, where QFETCH in x reads the columns declared in x_data, and x runs once per row.
class TestFamilyZoom : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function, so a quiet message box or a queued dialog
    // action set by one test cannot carry over into the next.
    void cleanup() {
        MessageBoxSeam::Reset();
        ClearDialogActions();
    }

    // A family with only a father yields four lines: the upper-cased title with its code, the
    // father, a marriage line, and a mother line. Families with children yield more lines.
    void linesOfAFamily() {
        CanvasFixture fx;
        Person *dad = fx.AddPerson(1, "Smith");
        dad->SetNames("Smith", "John");
        Family *f = fx.AddFamily(dad, nullptr, 2);
        // The fixture already made F1, and eleven more are added after it.
        for (int i = 1; i < 12; ++i) fx.tree.AddFamily();  // the shown family is F12
        Family *twelve = fx.tree.FindFamily(12);
        // Dad becomes a parent of F12 as well, so the same person appears in two families.
        fx.tree.LinkParent(dad, twelve, kAppendPosition);
        QStringList lines = FamilyZoomLines(*twelve, fx.context);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("FAMILY [F12] "));
        // The zoom does not format the person itself: the father line must match PersonText at
        // TextStandard with width 200, character for character.
        QCOMPARE(lines[1], QString::fromStdString(PersonText(*dad, TextStandard, 200, fx.context)));
        QVERIFY(lines[1].startsWith(QStringLiteral("[P1] ")));
        QCOMPARE(lines[2], QStringLiteral("m. "));  // no date, no place
        // The empty mother slot is written as "Unknown" and is not left out, which keeps the line
        // count at four.
        QCOMPARE(lines[3], QStringLiteral("Unknown"));
        lines = FamilyZoomLines(*f, fx.context);
        // With children, the list grows past four, and lines[4] is the first child's text in the
        // same PersonText form as the father.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[4], QString::fromStdString(PersonText(*f->children[0], TextStandard, 200, fx.context)));
    }

    // The title is upper-cased by the core's rules, not Qt's: "ß" and "µ"
    // stay as they are.
    void titleUpperCase_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ASCII") << "Family" << "FAMILY [F1] ";
        QTest::newRow("sharp s and micro") << "Straße µ" << "STRAßE µ [F1] ";
        QTest::newRow("Polish") << "Łukasiewicz" << "ŁUKASIEWICZ [F1] ";
        QTest::newRow("Greek") << "Οικογένεια" << "ΟΙΚΟΓΈΝΕΙΑ [F1] ";
        QTest::newRow("Russian") << "Семья" << "СЕМЬЯ [F1] ";
    }
    void titleUpperCase() {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        CanvasFixture fx;
        // The title word comes from the Family report label, so the test swaps that label for each
        // row.
        fx.context.labels.labels[int(ReportLabel::Family)] = label.toStdString();
        Family *f = fx.AddFamily(nullptr, nullptr);
        // value(0) returns an empty string on an empty list, so a missing title fails the compare
        // instead of reading out of range.
        QCOMPARE(FamilyZoomLines(*f, fx.context).value(0), expected);
    }

    // Dates are entered in the input form ("12 MAR 1900") and come back as "12 Mar 1900". The
    // place is joined with ", " only when both parts are present. A phrase date loses its leading
    // apostrophe.
    void marriageLine_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date and place") << "12 MAR 1900" << "Leeds" << "m. 12 Mar 1900, Leeds";
        QTest::newRow("date only") << "12 MAR 1900" << QString() << "m. 12 Mar 1900";
        QTest::newRow("place only") << QString() << "Leeds" << "m. Leeds";
        QTest::newRow("phrase, bare") << "'in the spring" << QString() << "m. in the spring";
    }
    void marriageLine() {
        QFETCH(QString, date);
        QFETCH(QString, place);
        QFETCH(QString, expected);
        CanvasFixture fx;
        Family *f = fx.AddFamily(nullptr, nullptr);
        DateValue value;
        // A null date column means no date at all: nothing is parsed, and nullptr is passed at the
        // SetEvent call below.
        if (!date.isNull()) {
            std::string message;
            // The parse must succeed, or the row tests nothing, so the result is checked with
            // QVERIFY.
            QVERIFY(TextToDateValue(value, date.toStdString(), fx.context.dates.dateInputFormat,
                                    message, true, fx.context.dates));
        }
        f->SetEvent(1, date.isNull() ? nullptr : &value, place.toStdString());
        // Index 2 is the marriage line, after the title and the father.
        QCOMPARE(FamilyZoomLines(*f, fx.context).value(2), expected);
    }

    // Each row puts a 300 by 120 window on an 800 by 600 screen. On the right edge, 700 + 300 >
    // 800 pulls x back to 800 - 300 - 2 = 498. At the bottom, 550 + 120 > 600 pulls y to 478. The
    // "exactly touching" row (500 + 300 = 800, 480 + 120 = 600) is still pulled in by two pixels
    // on both axes.
    void placeOnScreen_data() {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("right edge") << QPoint(700, 100) << QPoint(800 - 300 - 2, 100);
        QTest::newRow("bottom edge") << QPoint(100, 550) << QPoint(100, 600 - 120 - 2);
        QTest::newRow("exactly touching") << QPoint(500, 480) << QPoint(498, 478);
    }
    void placeOnScreen() {
        QFETCH(QPoint, pos);
        QFETCH(QPoint, expected);
        QCOMPARE(FamilyZoom::PlaceOnScreen(pos, QSize(300, 120), QRect(0, 0, 800, 600)), expected);
    }

    // A window 900 high cannot fit under 600. The bottom-edge rule would give 600 - 900 - 2 =
    // -302, so the top is clamped to 0, and x is left at 50 because the width fits.
    void tallerThanTheScreenStartsAtTheTop() {
        QCOMPARE(FamilyZoom::PlaceOnScreen(QPoint(50, 300), QSize(300, 900), QRect(0, 0, 800, 600)),
                 QPoint(50, 0));
    }

    // A family with no people gives a window of five lines plus 7 pixels, and a width that is a
    // positive multiple of 70.
    void windowSizeFromTheSummaryStyle() {
        CanvasFixture fx;
        Family *f = fx.AddFamily(nullptr, nullptr);
        TreeView &view = fx.View();
        FamilyZoom zoom(&view, *f, QPoint(10, 10), fx.options.tree, fx.context);
        const QFontMetrics metrics(zoom.font(), &zoom);
        QCOMPARE(zoom.height(), 5 * zoom.LineHeight() + 7);
        QVERIFY(zoom.LineHeight() > 0);
        QVERIFY(zoom.width() > 0 && zoom.width() % 70 == 0);
        // The style's height was written for the window's resolution (7 points).
        QCOMPARE(int(fx.options.tree.Style(115).lfHeight),
                 int(std::lround(zoom.logicalDpiY() / 72.0 * -7)));
        // Painted: a light-grey ground with navy text.
        zoom.show();
        // The grab is converted to RGB32 so that pixel() values can be compared after masking off
        // alpha.
        QImage image = zoom.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Three pixels above the bottom, in the middle, lies the background, which must be
        // 0xC0C0C0 exactly.
        QCOMPARE(image.pixel(zoom.width() / 2, zoom.height() - 3) & 0xFFFFFF, 0xC0C0C0u);
        bool navy = false;
        // The loops stop at the first pixel whose blue exceeds both red and green by more than 40,
        // which is enough evidence of navy text.
        for (int y = 0; y < image.height() && !navy; ++y)
            for (int x = 0; x < image.width() && !navy; ++x)
                navy = qBlue(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 40 &&
                       qBlue(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 40;
        QVERIFY(navy);
    }

    // Only whole numbers from 10 to 100 inclusive are accepted, with surrounding blanks trimmed.
    // The expected value 0 stands for the empty optional that value_or(0) turns into 0.
    void parsePercent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // 0: refused
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("100") << "100" << 100;
        QTest::newRow("blanks") << " 35 " << 35;
        QTest::newRow("9") << "9" << 0;
        QTest::newRow("101") << "101" << 0;
        QTest::newRow("fraction") << "50.5" << 0;
        QTest::newRow("word") << "half" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void parsePercent() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(ParseZoomPercent(text).value_or(0), expected);
    }

    // The dialog opens with 50 for scale 0.5. Typing 5 and pressing button1 must bring up exactly
    // one warning, keep the dialog open and select the bad text. Typing 35 then closes the dialog
    // with 0.35.
    void customZoomRefusesAndStaysOpen() {
        // A quiet seam records each message box instead of showing it, so the refusal does not
        // block the test.
        MessageBoxSeam::SetQuiet(true);
        bool stayedOpen = false;
        // The action runs on the next modal dialog that opens, which here is the one AskCustomZoom
        // shows.
        SetNextDialogAction([&stayedOpen](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edit101"));
            QCOMPARE(edit->text(), QStringLiteral("50"));
            edit->setText(QStringLiteral("5"));
            dialog.findChild<QPushButton *>(QStringLiteral("button1"))->click();
            // The check is stored rather than asserted, because a QVERIFY failing inside the
            // lambda would only return from the lambda.
            stayedOpen = dialog.isVisible() && edit->selectedText() == QStringLiteral("5");
            edit->setText(QStringLiteral("35"));
            dialog.findChild<QPushButton *>(QStringLiteral("button1"))->click();
        });
        const std::optional<double> scale = AskCustomZoom(nullptr, 0.5);
        QVERIFY(stayedOpen);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, QStringLiteral("Invalid scale"));
        QCOMPARE(shown[0].text, QStringLiteral("Scale must be a percentage between 10 and 100"));
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(scale);
        QCOMPARE(*scale, 0.35);
    }

    // Button2 dismisses the dialog, and AskCustomZoom then returns an empty optional.
    void customZoomCancel() {
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("button2"))->click();
        });
        QVERIFY(!AskCustomZoom(nullptr, 1.0));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestFamilyZoom)
#include "test_family_zoom.moc"
