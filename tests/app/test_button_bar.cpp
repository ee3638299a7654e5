// The button bar: its entries, layout, greying, hints and clicks.
#include "app_fixture.h"

#include "app/button_bar.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/status_bar.h"

#include <QAction>
#include <QTimer>

using namespace fixture;

// Each test writes options into a fresh UserFolder, starts the application through Started, and
// then checks the window's ButtonBar against the command table, the status bar and the window's
// own state.
class TestButtonBar : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and every data row, so each case starts from
    // the same message-box setup.
    void init() { QuietBoxes(); }

    // The two widths sit either side of the bar's total width of 546 (14 buttons at 31 plus 7 gaps
    // at 16), so both the centred start and the clamped start are covered.
    void entriesAndLayout_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 900;
        QTest::newRow("narrower than the bar") << 200;
    }
    void entriesAndLayout() {
        QFETCH(int, width);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        ButtonBar *bar = s.window->Buttons();
        bar->resize(width, ButtonBar::kHeight);
        QCOMPARE(int(ButtonBar::Entries().size()), 21);
        // The bar is centred but never starts left of -1: at 900 the first x is 450 - 273 - 1 =
        // 176, and at 200 it is 100 - 273 - 1 = -174, which is clamped to -1.
        int x = std::max(-1, int(width / 2.0 - bar->TotalWidth() / 2.0) - 1);
        int buttons = 0;
        for (std::size_t i = 0; i < ButtonBar::Entries().size(); ++i) {
            const ButtonEntry &entry = ButtonBar::Entries()[i];
            // An entry without a command is a gap that only advances x by 16 and has no button.
            if (!entry.command) {
                x += 16;
                continue;
            }
            ++buttons;
            BarButton *button = bar->ButtonFor(entry.command);
            QVERIFY(button);
            // Names count every entry, gaps included, so the entry at index 3 is expected as
            // button8004.
            QCOMPARE(button->objectName(), QStringLiteral("button%1").arg(8001 + int(i)));
            // Buttons are 32 wide but placed 31 apart, so neighbours share one pixel column.
            QCOMPARE(button->geometry(), QRect(x, 0, 32, 20));
            x += 31;
        }
        QCOMPARE(buttons, 14);
        QCOMPARE(bar->TotalWidth(), 14 * 31 + 7 * 16);
        // When the bar does not fit, the test expects the Open button at the clamped start of -1.
        if (width < bar->TotalWidth()) QCOMPARE(bar->ButtonFor(CmOpen)->x(), -1);
    }

    // Disabling a command must grey both the button and its picture, and enabling it again must
    // bring back exactly the same image.
    void greyingFollowsTheCommand() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        BarButton *zoomOut = s.window->Buttons()->ButtonFor(CmZoomOut);
        const QImage enabled = zoomOut->Face();
        s.window->EnableCommand(CmZoomOut, false);
        QVERIFY(!zoomOut->isEnabled());
        QVERIFY(zoomOut->Face() != enabled);  // the picture is drawn greyed
        s.window->EnableCommand(CmZoomOut, true);
        QVERIFY(zoomOut->isEnabled());
        QCOMPARE(zoomOut->Face(), enabled);
        // A command without a button changes only the menu.
        s.window->EnableCommand(CmSaveAs, false);
        QVERIFY(!s.window->Commands().Action(CmSaveAs)->isEnabled());
        // After these changes, every button's enabled state must still match its command's action.
        for (const ButtonEntry &entry : ButtonBar::Entries())
            if (entry.command) QCOMPARE(s.window->Buttons()->ButtonFor(entry.command)->isEnabled(),
                                        s.window->Commands().Action(entry.command)->isEnabled());
    }

    void holdingAButtonShowsItsHint_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("hint");
        QTest::newRow("open") << int(CmOpen) << QStringLiteral("Open tree file");
        QTest::newRow("save") << int(CmSave) << QStringLiteral("Save tree file");
        QTest::newRow("go to family") << int(CmGoToFamily) << QStringLiteral("Go to family");
        QTest::newRow("zoom out") << int(CmZoomOut) << QStringLiteral("Zoom out");
        // Here the snap hint reads ON; the later tests show that the hint names the opposite of
        // the current setting.
        QTest::newRow("snap") << int(CmSnapToGrid) << QStringLiteral("Snap-to grid ON");
        QTest::newRow("help") << int(CmHelpContents) << QStringLiteral("Read help file");
    }
    void holdingAButtonShowsItsHint() {
        QFETCH(int, command);
        QFETCH(QString, hint);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        BarButton *button = s.window->Buttons()->ButtonFor(command);
        // The point (10, 10) lies inside the 32 by 20 button, so this press holds it down.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(s.window->Status()->Text(), hint);
        // The hint stays for as long as the button is held: no clear timer is running, unlike the
        // notice after a snap toggle.
        QVERIFY(!s.window->Status()->ClearTimer()->isActive());
        // Slide off and let go there, so no command runs.
        const QPointF outside(-50, -50);
        // The move event reports the left button as still held, so the button sees a drag off
        // itself rather than a hover.
        QMouseEvent move(QEvent::MouseMove, outside, button->mapToGlobal(outside), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-50, -50), button->mapToGlobal(QPointF(-50, -50)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
        QVERIFY(s.window->Status()->Text().isEmpty());
    }

    // A button whose hint follows its state says the same in its tooltip.
    void tooltipsFollowTheState_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("snap") << int(CmSnapToGrid) << QStringLiteral("Snap-to grid ON")
                              << QStringLiteral("Snap-to grid OFF");
    }
    void tooltipsFollowTheState() {
        QFETCH(int, command);
        QFETCH(QString, before);
        QFETCH(QString, after);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        BarButton *button = s.window->Buttons()->ButtonFor(command);
        QCOMPARE(button->toolTip(), before);
        QTest::mouseClick(button, Qt::LeftButton);
        // QTRY_COMPARE keeps spinning the event loop until the tooltip changes or the wait times
        // out, so an update that arrives after the click still counts.
        QTRY_COMPARE(button->toolTip(), after);
        QCOMPARE(s.window->HintFor(command), after);
        // Triggering the action directly, as the menu does, must flip the tooltip and the hint
        // back, so both paths reach the button.
        s.window->Commands().Action(command)->trigger();
        QCOMPARE(button->toolTip(), before);
        QCOMPARE(s.window->HintFor(command), before);
    }

    // Snap to grid kept on from the last run: the tooltip says so from the start.
    void snapTooltipAtStartFollowsTheOptions() {
        UserFolder folder;
        ProgramOptions options;
        SetDefaultOptions(options);
        options.version = kVersion302;
        options.snapToGrid = 1;
        folder.WriteOptionsFile(options);
        Started s;
        QCOMPARE(s.window->Buttons()->ButtonFor(CmSnapToGrid)->toolTip(), QStringLiteral("Snap-to grid OFF"));
    }

    void aClickRunsTheCommand() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QTest::mouseClick(s.window->Buttons()->ButtonFor(CmZoomOut), Qt::LeftButton);
        // One step out from the starting 100 % lands on 0.5, and zoom in, which is greyed at 100
        // %, becomes available.
        QTRY_COMPARE(s.window->ZoomScale(), 0.5);
        QVERIFY(s.window->Buttons()->ButtonFor(CmZoomIn)->isEnabled());
    }
};

QTEST_MAIN(TestButtonBar)
#include "test_button_bar.moc"
