// The help window: Escape closes it from any of its fields.
#include "app_fixture.h"

#include "app/command_ids.h"
#include "app/help_window.h"

#include <QTextBrowser>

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
};

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
