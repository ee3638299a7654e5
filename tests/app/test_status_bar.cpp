// The status bar: its layout, progress, cancel and timed texts.
#include "app/status_bar.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

class TestStatusBar : public QObject {
    Q_OBJECT

private slots:
    // In every row the progress bar ends at the right edge: 213 + 187 = 400 and 48 + 22 = 70. As
    // the width shrinks, the text goes first (gone at 60) and then the bar (gone at 36). A
    // progressX of -1 means the position is not checked.
    void narrowWindowsHideBarThenText_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("progressX");
        QTest::addColumn<int>("progressWidth");
        QTest::addColumn<int>("textWidth");
        QTest::newRow("wide") << 400 << 213 << 187 << 188;
        QTest::newRow("both just shown") << 70 << 48 << 22 << 23;
        QTest::newRow("text hidden") << 60 << 43 << 17 << 0;
        QTest::newRow("bar at its least") << 38 << 32 << 6 << 0;
        QTest::newRow("both hidden") << 36 << -1 << 0 << 0;
    }
    void narrowWindowsHideBarThenText() {
        QFETCH(int, width);
        QFETCH(int, progressX);
        QFETCH(int, progressWidth);
        QFETCH(int, textWidth);
        QWidget main;
        StatusBar bar(&main, &main);
        main.show();
        // The resize happens after the window is shown, and the layout is read back from the bar's
        // own accessors.
        bar.resize(width, bar.BarHeight());
        QCOMPARE(bar.ProgressWidth(), progressWidth);
        if (progressX >= 0) QCOMPARE(bar.ProgressX(), progressX);
        QCOMPARE(bar.TextWidth(), textWidth);
        // The text runs from x 31 to textWidth + 20. At width 400 that is 31 to 208, which leaves
        // a gap before the bar at 213. At width 70 it ends at 43, before the bar at 48.
        if (textWidth) QCOMPARE(bar.TextRect(), QRect(QPoint(31, 2), QPoint(textWidth + 20, bar.BarHeight() - 3)));
        // The cancel button keeps the same place and size at every width, even when both the text
        // and the bar are hidden.
        QCOMPARE(bar.CancelButton()->geometry(), QRect(-1, 0, 26, bar.BarHeight()));
    }

    // Percent rounds to the nearest whole number (2 of 3 gives 67, not 66). A zero total gives 0,
    // and the result is held between 0 and 100.
    void percentages_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("percent");
        QTest::newRow("quarter") << qint64(200) << qint64(50) << 25;
        QTest::newRow("rounded") << qint64(3) << qint64(2) << 67;
        QTest::newRow("zero total") << qint64(0) << qint64(10) << 0;
        QTest::newRow("below zero") << qint64(100) << qint64(-5) << 0;
        QTest::newRow("beyond the total") << qint64(100) << qint64(250) << 100;
    }
    void percentages() {
        QFETCH(qint64, total);
        QFETCH(qint64, position);
        QFETCH(int, percent);
        QWidget main;
        StatusBar bar(&main, &main);
        bar.Start(total, "Working");
        bar.Step(position);
        QCOMPARE(bar.Percent(), percent);
        bar.End();
        // End resets the percentage to 0.
        QCOMPARE(bar.Percent(), 0);
    }

    // Cancel is disabled until a progress starts and again after it ends. An 80-character text is
    // cut to kTextMax characters.
    void progressShowsItsTextAndEnablesCancel() {
        QWidget main;
        StatusBar bar(&main, &main);
        bar.resize(500, bar.BarHeight());
        QVERIFY(!bar.CancelButton()->isEnabled());
        const std::string longText(80, 'x');
        bar.Start(10, longText);
        QVERIFY(bar.ProgressActive());
        QCOMPARE(bar.Text(), QString(StatusBar::kTextMax, u'x'));
        QVERIFY(bar.CancelButton()->isEnabled());
        bar.End();
        QVERIFY(!bar.ProgressActive());
        QVERIFY(bar.Text().isEmpty());
        QVERIFY(!bar.CancelButton()->isEnabled());
    }

    // The text is cut between characters, whatever their script.
    void statusTextIsCutByCharacters_data() {
        QTest::addColumn<QString>("character");
        QTest::newRow("Greek") << QStringLiteral("Σ");
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U00020000");
    }
    // U+20000 takes two UTF-16 units. The expected text repeats it kTextMax times, so the cut
    // counts characters, not QString length, and never splits a surrogate pair.
    void statusTextIsCutByCharacters() {
        QFETCH(QString, character);
        QWidget main;
        StatusBar bar(&main, &main);
        const QString longText = character.repeated(StatusBar::kTextMax + 5);
        // The cast selects the Progress interface's std::string overload, which gets the text as
        // UTF-8 from toStdString.
        static_cast<Progress &>(bar).ShowStatusText(longText.toStdString());
        QCOMPARE(bar.Text(), character.repeated(StatusBar::kTextMax));
    }

    void escapeCancelsOnlyForTheMainWindow_data() {
        QTest::addColumn<bool>("toMain");
        QTest::newRow("main window") << true;
        QTest::newRow("another window") << false;
    }
    // The Escape key goes either to the main window passed to the bar or to a second window. Only
    // the first one requests a cancel.
    void escapeCancelsOnlyForTheMainWindow() {
        QFETCH(bool, toMain);
        QWidget main, other;
        StatusBar bar(&main, &main);
        main.show();
        other.show();
        bar.Start(100, "Loading");
        QCoreApplication::postEvent(toMain ? &main : &other,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // A posted event is delivered only once events are processed, so the check after Step
        // shows the key had been seen by then.
        bar.Step(1);
        QCOMPARE(bar.CancelRequested(), toMain);
        bar.End();
        // Still readable after the end, as a load examines it then.
        QCOMPARE(bar.CancelRequested(), toMain);
        bar.Start(100, "Again");
        // A new Start clears a cancel left from the previous run.
        QVERIFY(!bar.CancelRequested());
        bar.End();
    }

    void cancelButtonCancelsARunningProgress() {
        QWidget main;
        StatusBar bar(&main, &main);
        bar.resize(300, bar.BarHeight());
        bar.Start(100, "Saving");
        bar.CancelButton()->click();
        QVERIFY(bar.CancelRequested());
        bar.End();
        // QAbstractButton::click does nothing on a disabled button, and the button is disabled
        // after End.
        bar.CancelButton()->click();  // disabled now
        bar.Start(100, "Saving");
        QVERIFY(!bar.CancelRequested());
        bar.End();
    }

    // A Start during a running progress drops the earlier 80 percent and the earlier text.
    void startWhileRunningStartsAfresh() {
        QWidget main;
        StatusBar bar(&main, &main);
        bar.Start(100, "First");
        bar.Step(80);
        bar.Start(10, "Second");
        QCOMPARE(bar.Percent(), 0);
        QCOMPARE(bar.Text(), QStringLiteral("Second"));
        bar.End();
    }

    void timedTextClearsItself() {
        QWidget main;
        StatusBar bar(&main, &main);
        bar.resize(400, bar.BarHeight());
        bar.ShowStatusText(QStringLiteral("Snap-to grid is now ON"), true);
        QCOMPARE(bar.ClearTimer()->interval(), StatusBar::kTimedTextMs);
        QVERIFY(bar.ClearTimer()->isActive());
        // QTRY_VERIFY_WITH_TIMEOUT processes events while it waits, letting the clear timer fire.
        // It waits at most 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(bar.Text().isEmpty(), 10000);
    }

    void aReplacedTimedTextStays() {
        QWidget main;
        StatusBar bar(&main, &main);
        bar.ShowStatusText(QStringLiteral("first"), true);
        // An untimed text replacing a timed one stops the timer, so the second text is not
        // cleared.
        bar.ShowStatusText(QStringLiteral("second"), false);
        QVERIFY(!bar.ClearTimer()->isActive());
        QCOMPARE(bar.Text(), QStringLiteral("second"));
        // The core's short notices are timed.
        static_cast<Progress &>(bar).ShowStatusText("Operation terminated by user");
        QVERIFY(bar.ClearTimer()->isActive());
    }

    // The bar is filled to 100 percent, and the pixel 5 px inside its left end at mid-height must
    // be exactly (128, 0, 0). The grab needs the window shown.
    void progressColourAvoidsTheFaceColour() {
        QWidget main;
        StatusBar bar(&main, &main);
        main.show();
        bar.resize(200, bar.BarHeight());
        bar.Start(100, "x");
        bar.Step(100);
        const QImage shot = bar.grab().toImage();
        const QColor filled = shot.pixelColor(bar.ProgressX() + 5, bar.BarHeight() / 2);
        QCOMPARE(filled, QColor(128, 0, 0));
        bar.End();
    }
};

QTEST_MAIN(TestStatusBar)
#include "test_status_bar.moc"
