// The help window: Escape closes it from any of its fields, and it answers
// while the dialog whose Help button opened it is still open.
#include "app_fixture.h"

#include "app/command_ids.h"
#include "app/help_window.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
        QTimer::singleShot(0, s.window.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("button998")), Qt::LeftButton);
            HelpWindow *help = s.window->Help();
            QVERIFY(help->isVisible());
            topic = help->Browser()->source().fragment();
            auto *search = help->findChild<QLineEdit *>(QStringLiteral("helpSearch"));
            search->setFocus();
            // Through the window system, where a blocked window drops the keys.
            for (char c : {'d', 'a', 't', 'e'}) QTest::keyClick(help->windowHandle(), c);
            typed = search->text();
            QTest::keyClick(s.window->windowHandle(), Qt::Key_F, Qt::AltModifier);
            mainBlocked = !s.window->Menu(0)->isVisible();
            static_cast<QDialog *>(dialog)->reject();
        });
        s.window->DispatchCommand(CmPreferences);
        QCOMPARE(topic, QStringLiteral("5"));
        QCOMPARE(typed, QStringLiteral("date"));
        QVERIFY(mainBlocked);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
