// The help window: Escape closes it from any of its fields, and it answers
// while the dialog whose Help button opened it is still open.
#include "app_fixture.h"

#include "app/command_ids.h"
#include "app/help_window.h"

#include <QDialog>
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
