// Links the data dialogs must refuse: a sex change that would leave another
// family with two parents in one role, and any link that would make a person
// his own ancestor. Worked on the sample tree, and checked after a save.
#include "dialog_fixture.h"

#include "dialogs/data_dialog.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <QRadioButton>

using namespace dlg;

namespace {

// The sample tree: F1 is Thomas HOLLINS (P1) and Mary Ann PETCH (P2) with
// four children; P3 is their son and father of F2, whose son P11 founded F6.
bool LoadSample(FamilyTree &tree) {
    FileSource source;
    if (!source.Open(TARVISH_SOURCE_DIR "/samples/hollins.tre")) return false;
    StreamReader in(source);
    return ReadTree(in, tree, nullptr, nullptr) == kTreeRead;
}

// The tree as a save writes it and an open reads it back.
bool SaveAndReload(FamilyTree &tree, FamilyTree &read) {
    MemorySink sink;
    StreamWriter out(sink);
    if (!WriteTreeStream(out, tree, ObjectSources{}, nullptr, nullptr)) return false;
    MemorySource source(sink.Bytes());
    StreamReader in(source);
    return ReadTree(in, read, nullptr, nullptr) == kTreeRead;
}

void ExpectOneRefusal(const QString &text, const QString &caption) {
    const auto shown = MessageBoxSeam::TakeShown();
    QCOMPARE(shown.size(), std::size_t(1));
    QCOMPARE(shown[0].text, text);
    QCOMPARE(shown[0].caption, caption);
    QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
}

QRadioButton *Radio(QDialog &d, int id) {
    return d.findChild<QRadioButton *>(QStringLiteral("radio%1").arg(id));
}

}  // namespace

class TestDialogLinks : public QObject {
    Q_OBJECT

private slots:
    // Mary Ann PETCH is the mother of F1: making her the father of another
    // family would take Thomas HOLLINS's place in F1 once the file is read again.
    void parentOfTheOtherSexElsewhereIsRefused_data() {
        QTest::addColumn<int>("role");    // 104 identify father, 116 identify mother
        QTest::addColumn<int>("person");  // chosen: a parent of F1 of the other sex
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::newRow("mother as father") << 104 << 2
            << QStringLiteral("This person is the mother in family F1 and cannot be made male.")
            << QStringLiteral("Identify Father");
        QTest::newRow("father as mother") << 116 << 1
            << QStringLiteral("This person is the father in family F1 and cannot be made female.")
            << QStringLiteral("Identify Mother");
    }
    void parentOfTheOtherSexElsewhereIsRefused() {
        QFETCH(int, role);
        QFETCH(int, person);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        Tree t;
        QVERIFY(LoadSample(t.tree));
        Person *chosen = t.tree.FindPerson(std::uint16_t(person));
        const std::uint8_t sex = chosen->sex;
        Family *other = t.tree.AddFamily();
        SetNextDialogAction([&](QDialog &d) {
            ChooseCode(person);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);  // "make ... now?"
            Click(d, role);
            ExpectOneRefusal(message, caption);
            QVERIFY(Edit(d, role == 104 ? 101 : 102)->text().isEmpty());
            Click(d, 1);
        });
        QCOMPARE(OpenFamilyDialog(nullptr, t.context, other, 0, nullptr, true), int(QDialog::Accepted));
        QCOMPARE(chosen->sex, sex);
        QVERIFY(!other->father && !other->mother);
        QCOMPARE(t.tree.CheckInvariants(), std::string());

        FamilyTree read;
        QVERIFY(SaveAndReload(t.tree, read));
        const Family *f1 = read.FindFamily(1);
        QVERIFY(f1 && f1->father && f1->mother);
        QCOMPARE(f1->father->firstNames, std::string("Thomas"));
        QCOMPARE(f1->mother->surname, std::string("PETCH"));
        QVERIFY(std::find(f1->father->marriages.begin(), f1->father->marriages.end(), f1) !=
                f1->father->marriages.end());
        QCOMPARE(read.CheckInvariants(), std::string());
    }

    // A person without marriages may still change sex, and Cancel gives the
    // old sex back.
    void sexChangeWithoutOtherFamiliesIsAllowedAndUndone() {
        Tree t;
        Person *pat = t.Add("LEE", "Pat", 2);
        Family *f = t.Couple(nullptr, nullptr);
        SetNextDialogAction([&](QDialog &d) {
            ChooseCode(pat->code.number);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
            Click(d, 104);
            QCOMPARE(f->father, pat);
            QCOMPARE(pat->sex, std::uint8_t(1));
            QCOMPARE(t.tree.CheckInvariants(), std::string());
            Click(d, 2);
        });
        QCOMPARE(OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false), int(QDialog::Rejected));
        QCOMPARE(pat->sex, std::uint8_t(2));
        QVERIFY(!f->father);
        QVERIFY(pat->marriages.empty());
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // The sex radios of a mother, set to Male before a nested action, must
    // not make her the father of the family she then joins.
    void sexRadioCannotBreakAFamilyThroughANestedLink() {
        Tree t;
        QVERIFY(LoadSample(t.tree));
        Person *mary = t.tree.FindPerson(2);
        Family *other = t.tree.AddFamily();
        SetNextDialogAction([&](QDialog &d) {
            Radio(d, 134)->setChecked(true);  // male
            ChooseCode(other->code.number);
            Click(d, 189);                     // Identify Marriage reads the fields first
            QCOMPARE(t.tree.CheckInvariants(), std::string());
            MessageBoxSeam::TakeShown();
            Click(d, 1);
            ExpectOneRefusal(QStringLiteral("This person is the mother of a family and must be female."),
                             QStringLiteral("Person"));
            QVERIFY(d.isVisible());
            Radio(d, 135)->setChecked(true);
            Click(d, 1);
        });
        QCOMPARE(OpenPersonDialog(nullptr, t.context, mary, 0, nullptr, false), int(QDialog::Accepted));
        QCOMPARE(mary->sex, std::uint8_t(2));
        QCOMPARE(other->mother, mary);
        QVERIFY(!other->father);
        QCOMPARE(t.tree.FindFamily(1)->mother, mary);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
        FamilyTree read;
        QVERIFY(SaveAndReload(t.tree, read));
        QCOMPARE(read.FindFamily(1)->father->firstNames, std::string("Thomas"));
        QCOMPARE(read.CheckInvariants(), std::string());
    }

    // Every identify action through which a person could become his own ancestor.
    void linksThatMakeAnAncestorAreRefused_data() {
        QTest::addColumn<bool>("familyDialog");
        QTest::addColumn<int>("record");   // the dialog's family or person
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("chosen");   // the code chosen in the selection
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        const QString ancestor = QStringLiteral("This person is an ancestor of this family and cannot be its child.");
        QTest::newRow("own father as child") << true << 2 << 189 << 3 << ancestor << QStringLiteral("Identify Child");
        QTest::newRow("grandfather as child") << true << 6 << 189 << 1 << ancestor << QStringLiteral("Identify Child");
        QTest::newRow("grandmother as child") << true << 2 << 189 << 2 << ancestor << QStringLiteral("Identify Child");
        QTest::newRow("grandson as father") << true << 0 << 104 << 11
            << QStringLiteral("This person is a descendant of this family and cannot be its father.")
            << QStringLiteral("Identify Father");
        QTest::newRow("granddaughter as mother") << true << 0 << 116 << 4
            << QStringLiteral("This person is a descendant of this family and cannot be its mother.")
            << QStringLiteral("Identify Mother");
        QTest::newRow("child of own grandson") << false << 1 << 104 << 6 << ancestor
            << QStringLiteral("Identify As Child Of");
        QTest::newRow("marriage to own parents") << false << 11 << 189 << 1
            << QStringLiteral("This person is a descendant of this family and cannot be its parent.")
            << QStringLiteral("Identify Marriage");
    }
    void linksThatMakeAnAncestorAreRefused() {
        QFETCH(bool, familyDialog);
        QFETCH(int, record);
        QFETCH(int, button);
        QFETCH(int, chosen);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        Tree t;
        QVERIFY(LoadSample(t.tree));
        Family *family = nullptr;
        if (familyDialog && record == 0) {
            // A family without parents whose child is Thomas HOLLINS.
            family = t.tree.AddFamily();
            t.tree.LinkChild(family, t.tree.FindPerson(1), kAppendPosition);
        } else if (familyDialog) {
            family = t.tree.FindFamily(std::uint16_t(record));
        }
        Person *person = familyDialog ? nullptr : t.tree.FindPerson(std::uint16_t(record));
        FamilyTree before;
        QVERIFY(SaveAndReload(t.tree, before));
        SetNextDialogAction([&](QDialog &d) {
            ChooseCode(chosen);
            // Would the refusal be missing, these answers let the link through.
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
            Click(d, button);
            const auto shown = MessageBoxSeam::TakeShown();
            QVERIFY(!shown.empty());
            QCOMPARE(shown.back().text, message);
            QCOMPARE(shown.back().caption, caption);
            QCOMPARE(shown.back().icon, PromptIcon::Exclamation);
            MessageBoxSeam::Reset();
            MessageBoxSeam::SetQuiet(true);
            Click(d, 1);
        });
        const int result = familyDialog ? OpenFamilyDialog(nullptr, t.context, family, 0, nullptr, false)
                                        : OpenPersonDialog(nullptr, t.context, person, 0, nullptr, false);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(t.tree.CheckInvariants(), std::string());
        // Every link is as it was.
        t.tree.ForEach([&](const TreeRecord &r) {
            if (!r.IsFamily()) return;
            const auto &f = static_cast<const Family &>(r);
            const Family *old = before.FindFamily(f.code.number);
            QVERIFY(old);
            auto code = [](const Person *p) { return p ? int(p->code.number) : 0; };
            QCOMPARE(code(f.father), code(old->father));
            QCOMPARE(code(f.mother), code(old->mother));
            QCOMPARE(f.children.size(), old->children.size());
            for (std::size_t i = 0; i < f.children.size(); ++i)
                QCOMPARE(code(f.children[i]), code(old->children[i]));
        });
    }
};

QTEST_MAIN(TestDialogLinks)
#include "test_dialog_links.moc"
