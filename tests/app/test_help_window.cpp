// The help window: Escape closes it from any of its fields, and it answers
// while the dialog whose Help button opened it is still open.
#include "app_fixture.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/help_window.h"
#include "treeview/timeline_window.h"

#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

using namespace fixture;

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { QuietBoxes(); }

    void escapeClosesTheWindow_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("page") << QStringLiteral("helpBrowser");
        QTest::newRow("search") << QStringLiteral("helpSearch");
        QTest::newRow("topics") << QStringLiteral("helpTopics");
    }
    void escapeClosesTheWindow() {
        QFETCH(QString, field);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        s.window->DispatchCommand(CmHelpContents);
        HelpWindow *help = s.window->Help();
        QVERIFY(help->isVisible());
        auto *target = help->findChild<QWidget *>(field);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(s.window->isVisible());
        // It opens again at the next request.
        s.window->DispatchCommand(CmKeyboard);
        QVERIFY(help->isVisible());
        QCOMPARE(help->Browser()->source().fragment(), QStringLiteral("24"));
    }

    // Each window's topic is a page of its own, with the context as its
    // anchor, listed on the contents page.
    void everyWindowHasItsOwnPage_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        const std::pair<int, const char *> pages[] = {
            {6, "text_search"}, {29, "date_error_setup"}, {28, "on_this_day"}, {35, "statistics"},
            {33, "relationship"}, {kHelpTimelineWindow, "timeline_window"}, {18, "objects"},
            {19, "insert_object"}, {30, "print"}, {kHelpSelectPrinter, "select_printer"}, {16, "page_setup"},
            {10, "fonts"}, {34, "preview"}, {7, "family_details"}, {25, "person_details"}, {8, "index"},
            {32, "census"}, {14, "tree_layout"}, {17, "chart"}, {31, "timeline_report"}};
        for (const auto &[context, page] : pages) QTest::newRow(page) << context << QString::fromLatin1(page);
    }
    void everyWindowHasItsOwnPage() {
        QFETCH(int, context);
        QFETCH(QString, page);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        ShowHelp(context);
        HelpWindow *help = s.window->Help();
        QVERIFY(help->isVisible());
        QCOMPARE(help->Browser()->source().fileName(), page + QStringLiteral(".html"));
        QCOMPARE(help->Browser()->source().fragment(), QString::number(context));
        QFile file(QStringLiteral(":/help/%1.html").arg(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("<a name=\"%1\">").arg(context)));
        for (const char *part : {"<h3>Controls</h3>", "<h3>Messages</h3>", "<h3>Keys</h3>"})
            QVERIFY2(html.contains(QLatin1String(part)), part);
        QFile contents(QStringLiteral(":/help/tarvish.html"));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(contents.readAll()).contains(QStringLiteral("href=\"%1.html#%2\"").arg(page).arg(context)));
    }

    // F1 in a window is its Help button, or its topic where it has none.
    void f1OpensTheTopicOfItsWindow_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("context");
        QTest::newRow("Preferences") << int(CmPreferences) << 5;
        QTest::newRow("Page setup") << int(CmPageSetup) << 16;
        QTest::newRow("Fonts") << int(CmFonts) << 10;
        QTest::newRow("Date error setup") << int(CmDateErrorSetup) << 29;
        QTest::newRow("Select Printer") << int(CmPrintSetup) << int(kHelpSelectPrinter);
    }
    void f1OpensTheTopicOfItsWindow() {
        QFETCH(int, command);
        QFETCH(int, context);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVector<int> shown;
        SetHelpHandler([&](const QString &, int c) { shown << c; });
        SetNextDialogAction([&](QDialog &d) {
            // The control that has the dialog's focus, or the dialog.
            QWidget *focus = d.focusWidget() ? d.focusWidget() : &d;
            QTest::keyClick(focus, Qt::Key_F1);
            d.reject();
        });
        s.window->Commands().Action(command)->trigger();
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(shown, QVector<int>{context});
        // The timeline window has its own topic too; the main window keeps F1 for the contents.
        shown.clear();
        s.window->Commands().Action(CmTimeline)->trigger();
        QVERIFY(s.window->Timeline()->isVisible());
        QTest::keyClick(s.window->Timeline(), Qt::Key_F1);
        QCOMPARE(shown, QVector<int>{kHelpTimelineWindow});
    }

    // The help opens over the main window, fully on its screen.
    void helpOpensFullyOnTheMainWindowsScreen() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        const QRect area = s.window->screen()->availableGeometry();
        s.window->setGeometry(area.x() + area.width() / 2, area.y() + area.height() / 3, area.width() / 2,
                              area.height() / 2);
        s.window->DispatchCommand(CmHelpContents);
        HelpWindow *help = s.window->Help();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->screen(), s.window->screen());
        QVERIFY(area.contains(help->frameGeometry()));
        QVERIFY(s.window->frameGeometry().contains(help->frameGeometry().center()));
    }

    void helpTakesKeysWhileItsDialogIsOpen() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QString typed, topic;
        bool mainBlocked = false;
        // The dialog runs for real (no queued action), so its modality is in force.
        bool helpShown = false;
        QTimer::singleShot(0, s.window.get(), [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Closed whatever the checks find, so a failure cannot leave the test waiting.
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("button998")), Qt::LeftButton);
            HelpWindow *help = s.window->Help();
            helpShown = help->isVisible();
            if (!helpShown) return;
            topic = help->Browser()->source().fragment();
            auto *search = help->findChild<QLineEdit *>(QStringLiteral("helpSearch"));
            search->setFocus();
            // Through the window system, where a blocked window drops the keys.
            for (char c : {'d', 'a', 't', 'e'}) QTest::keyClick(help->windowHandle(), c);
            typed = search->text();
            QTest::keyClick(s.window->windowHandle(), Qt::Key_F, Qt::AltModifier);
            mainBlocked = !s.window->Menu(0)->isVisible();
        });
        // A dialog that never became modal is closed here instead.
        QTimer::singleShot(10000, s.window.get(), [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) dialog->reject();
        });
        s.window->DispatchCommand(CmPreferences);
        QVERIFY(helpShown);
        QCOMPARE(topic, QStringLiteral("5"));
        QCOMPARE(typed, QStringLiteral("date"));
        QVERIFY(mainBlocked);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
