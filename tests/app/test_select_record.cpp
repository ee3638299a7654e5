// The code-selection dialog: its entries, their order, and what OK accepts.
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "dialogs/select_record.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/program_strings.h"
#include "model/records.h"
#include "model/unicode_text.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Tree holds a fresh FamilyTree and its ModelContext, and its constructor loads the month and day
// names into context.dates before any Add parses a date text against them.
struct Tree {
    Tree() { LoadMonthAndDayNames(context.dates, kStringJanuary, 0, nullptr); }
    // Add appends a person under the given names and stores each non-null date text as an event:
    // born as event 1 and baptised as event 2. It returns the person so a test can compare entries
    // or add aliases.
    Person *Add(const char *surname, const char *first, const char *born = nullptr,
                const char *baptised = nullptr) {
        Person *p = tree.AddPerson();
        p->SetNames(surname, first);
        auto date = [&](int event, const char *text) {
            // A null text leaves that event unset, so a person added with no dates is undated in
            // the dialog's ordering.
            if (!text) return;
            DateValue d;
            std::string message;
            // QVERIFY returns from this lambda, not from Add, so a date that fails to parse still
            // marks the test failed but the person comes back without that event.
            QVERIFY(TextToDateValue(d, text, DateFormat{1, ' '}, message, false, context.dates));
            p->SetEvent(event, &d, "");
        };
        date(1, born);
        date(2, baptised);
        return p;
    }
    FamilyTree tree;
    ModelContext context;
};

// Code and List find the dialog's code field and entry list by object name. findChild yields null
// when no child has that name, and the tests use the result without checking.
QLineEdit *Code(QDialog &d) { return d.findChild<QLineEdit *>(QStringLiteral("edit160")); }
QListWidget *List(QDialog &d) { return d.findChild<QListWidget *>(QStringLiteral("list162")); }

}  // namespace

class TestSelectRecord : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so a message box recorded in one test never shows up in a later
    // test's TakeShown, and no box waits for an answer.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
    }

    // One person with two aliases plus one other person gives four rows, and three of them point
    // at Hannah's record. Each alias row, once selected and accepted, gives the person itself as
    // Chosen, not the alias.
    void aliasesAreListedWithTheirPerson() {
        Tree t;
        Person *p = t.Add("HOLLINS", "Hannah");
        p->AddAlias("CLEGG", "Hannah", nullptr);
        p->AddAlias("AKROYD", "Anne", nullptr);
        t.Add("SHAW", "Walter");
        SelectRecordDialog dialog(nullptr, t.tree, t.context, PersonKind, QStringLiteral("Edit Person"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Person"));
        QCOMPARE(List(dialog)->count(), 4);
        int forHannah = 0;
        // The bool adds as 0 or 1, so this counts the entries whose record is p.
        for (const SelectEntry &e : dialog.Entries()) forHannah += e.record == p;
        QCOMPARE(forHannah, 3);
        for (const auto *alias : {p->AliasAt(0), p->AliasAt(1)}) {
            // A new dialog for each alias, so the accept on the first alias has no effect on the
            // second.
            SelectRecordDialog again(nullptr, t.tree, t.context, PersonKind, QStringLiteral("Edit Person"));
            const int row = again.RowOf(p, alias);
            QVERIFY(List(again)->item(row)->text().contains(QStringLiteral(" (alias of ")));
            List(again)->setCurrentRow(row);
            again.accept();
            QCOMPARE(again.Chosen(), static_cast<TreeRecord *>(p));
        }
    }

    // Entries are added out of their expected order, so the check shows the dialog sorts them. An
    // empty surname comes first, then "adams" before "ADAMS", then Amy before Zoe under equal
    // surnames. The three people named John SMITH come in the order undated, then baptised 1850,
    // then born 1900.
    void entryOrder() {
        Tree t;
        Person *later = t.Add("SMITH", "John", "1 Jan 1900");
        Person *undated = t.Add("SMITH", "John");
        Person *baptised = t.Add("SMITH", "John", nullptr, "1 Jan 1850");
        Person *noSurname = t.Add("", "Mary");
        Person *adams = t.Add("ADAMS", "Zoe");
        Person *adamsA = t.Add("ADAMS", "Amy");
        Person *lower = t.Add("adams", "Amy");  // the language's order: lower case first
        SelectRecordDialog dialog(nullptr, t.tree, t.context, PersonKind, QStringLiteral("x"));
        const std::vector<Person *> expected = {noSurname, lower, adamsA, adams, undated, baptised, later};
        QCOMPARE(dialog.Entries().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(dialog.Entries()[i].record, static_cast<TreeRecord *>(expected[i]));
    }

    // Surnames in the order of the user's language (the root order under the
    // tests' C.UTF-8): accented capitals among their base letters, other
    // scripts after Latin; the rows show that order.
    void namesInLanguageOrder() {
        // The collation is set before the tree is built, so every row follows the order described
        // in the comment above.
        SetCollationLocale("");
        Tree t;
        const char *const surnames[] = {"ZIMMERMAN", "Чайковский", "ÁLVAREZ", "Παπαδόπουλος",
                                        "ŁUKASIEWICZ", "BAKER", "LUKAS", "ADAMS", "ČAPEK", "CERNY"};
        // Codes follow the array order: ZIMMERMAN is P1, Чайковский P2, ÁLVAREZ P3 and so on to
        // CERNY P10, and the Áron added next is P11.
        for (const char *surname : surnames) t.Add(surname, "A");
        t.Add("ÁLVAREZ", "Áron")->AddAlias("ALVAREZ", "Aaron", nullptr);
        SelectRecordDialog dialog(nullptr, t.tree, t.context, PersonKind, QStringLiteral("x"));
        // An alias row shows its own names first, followed by the owner's names and code. It sorts
        // by the alias names, which is why ALVAREZ Aaron comes before both ÁLVAREZ rows.
        const QStringList expected = {
            QStringLiteral("ADAMS A [P8]"), QStringLiteral("ALVAREZ Aaron (alias of ÁLVAREZ Áron [P11])"),
            QStringLiteral("ÁLVAREZ A [P3]"), QStringLiteral("ÁLVAREZ Áron [P11]"),
            QStringLiteral("BAKER A [P6]"), QStringLiteral("ČAPEK A [P9]"), QStringLiteral("CERNY A [P10]"),
            QStringLiteral("LUKAS A [P7]"), QStringLiteral("ŁUKASIEWICZ A [P5]"),
            QStringLiteral("ZIMMERMAN A [P1]"), QStringLiteral("Παπαδόπουλος A [P4]"),
            QStringLiteral("Чайковский A [P2]")};
        QStringList rows;
        for (int i = 0; i < List(dialog)->count(); ++i) rows << List(dialog)->item(i)->text();
        QCOMPARE(rows, expected);
    }

    // The family with no parent comes first. The family with only a mother sorts under BROWN,
    // before CLARK's family with only a father.
    void aFamilyWithoutFatherSortsByTheMother() {
        Tree t;
        Person *brown = t.Add("BROWN", "Ann");
        brown->SetSex(2);
        Person *clark = t.Add("CLARK", "Tom");
        Family *byMother = t.tree.AddFamily();
        t.tree.LinkParent(brown, byMother, kAppendPosition);
        Family *byFather = t.tree.AddFamily();
        t.tree.LinkParent(clark, byFather, kAppendPosition);
        Family *empty = t.tree.AddFamily();
        SelectRecordDialog dialog(nullptr, t.tree, t.context, FamilyKind, QStringLiteral("GoTo Family"));
        QCOMPARE(dialog.Entries().size(), std::size_t(3));
        QCOMPARE(dialog.Entries()[0].record, static_cast<TreeRecord *>(empty));
        QCOMPARE(dialog.Entries()[1].record, static_cast<TreeRecord *>(byMother));
        QCOMPARE(dialog.Entries()[2].record, static_cast<TreeRecord *>(byFather));
    }

    // Each row gives the text typed into the code field, whether the first person's list row is
    // also selected, the message box text expected (empty for none), and the code number of the
    // record returned.
    void typedCodes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("chosen");  // person number, 0: none
        QTest::newRow("existing") << QStringLiteral("2") << false << QString() << 2;
        QTest::newRow("zero") << QStringLiteral("0") << false
                              << QStringLiteral("The code entry must be a number and greater than 0.") << 0;
        QTest::newRow("negative") << QStringLiteral("-3") << false
                                  << QStringLiteral("The code entry must be a number and greater than 0.") << 0;
        QTest::newRow("letters") << QStringLiteral("P2") << false
                                 << QStringLiteral("The code entry must be a number and greater than 0.") << 0;
        // The tree has only two people, so 5 names no person even though five families exist, and
        // the person dialog rejects it.
        QTest::newRow("a family's number") << QStringLiteral("5") << false
                                           << QStringLiteral("This code does not exist.") << 0;
        QTest::newRow("beyond every code") << QStringLiteral("99999") << false
                                           << QStringLiteral("This code does not exist.") << 0;
        QTest::newRow("code and entry") << QStringLiteral("1") << true
                                        << QStringLiteral("You may select EITHER a code OR an item from the list, not both.") << 0;
        QTest::newRow("entry only") << QString() << true << QString() << 1;
        QTest::newRow("nothing") << QString() << false << QString() << 0;
    }
    void typedCodes() {
        QFETCH(QString, typed);
        QFETCH(bool, select);
        QFETCH(QString, message);
        QFETCH(int, chosen);
        Tree t;
        Person *first = t.Add("ONE", "A");
        t.Add("TWO", "B");
        for (int i = 0; i < 5; ++i) t.tree.AddFamily();
        TreeRecord *result = nullptr;
        // The action runs on the dialog that SelectRecord opens. It fills in the code, may select
        // a row, and presses OK.
        SetNextDialogAction([&](QDialog &d) {
            auto &dialog = static_cast<SelectRecordDialog &>(d);
            Code(d)->setText(typed);
            if (select) List(d)->setCurrentRow(dialog.RowOf(first));
            d.accept();
            if (!message.isEmpty()) {
                // When OK is refused with a message, the dialog is still showing. If a row was
                // selected, that selection has been cleared.
                QVERIFY(d.isVisible());  // the dialog stays open
                QVERIFY(List(d)->selectedItems().isEmpty() || !select);
            }
        });
        result = SelectRecord(nullptr, t.tree, t.context, PersonKind, QStringLiteral("Edit Person"));
        const auto shown = MessageBoxSeam::TakeShown();
        if (message.isEmpty()) {
            QVERIFY(shown.empty());
        } else {
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, message);
            // The message box caption is the title passed to SelectRecord.
            QCOMPARE(shown[0].caption, QStringLiteral("Edit Person"));
        }
        QCOMPARE(result ? int(result->code.number) : 0, chosen);
    }

    // The dialog is shown so the list has item geometry. The first click selects the second
    // person's row, and the double click on the same spot accepts the dialog with that record.
    void doubleClickChooses() {
        Tree t;
        t.Add("ONE", "A");
        Person *second = t.Add("TWO", "B");
        SelectRecordDialog dialog(nullptr, t.tree, t.context, PersonKind, QStringLiteral("x"));
        dialog.show();
        QListWidget *list = List(dialog);
        const QRect rect = list->visualItemRect(list->item(dialog.RowOf(second)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Chosen(), static_cast<TreeRecord *>(second));
    }
};

QTEST_MAIN(TestSelectRecord)
#include "test_select_record.moc"
