// The file-name rules of the file dialogs, without a window.
#include "printing/file_name_dialog.h"
#include "printing/file_name_rules.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Home folder given to ExpandPath and PlanOk; the rows expect a leading "~" to become this path.
const QString kHome = QStringLiteral("/home/u");
// Folder the dialog is in. Relative typed names are resolved against it, so "Family" becomes
// "/home/u/trees/Family" and ".." climbs to "/home/u".
const QString kHere = QStringLiteral("/home/u/trees");

}  // namespace

class TestFileNameRules : public QObject {
    Q_OBJECT

private slots:
    // Each row splits one text four ways. The name is what follows the last slash, and the
    // directory keeps that slash. The extension starts at the first dot of the name, so "b.c.d"
    // gives ".c.d", and the dot in "/x.y/" counts for nothing. A '*' or '?' anywhere, the folder
    // included, counts as a wildcard.
    void parts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("wildcards");
        QTest::newRow("filter") << u"*.tre"_s << u"*.tre"_s << u""_s << u".tre"_s << true;
        QTest::newRow("path") << u"/home/u/My Tree.TRE"_s << u"My Tree.TRE"_s << u"/home/u/"_s << u".TRE"_s << false;
        QTest::newRow("first dot") << u"a/b.c.d"_s << u"b.c.d"_s << u"a/"_s << u".c.d"_s << false;
        QTest::newRow("dotted folder") << u"/x.y/name"_s << u"name"_s << u"/x.y/"_s << u""_s << false;
        QTest::newRow("question mark") << u"tree?.ged"_s << u"tree?.ged"_s << u""_s << u".ged"_s << true;
        QTest::newRow("folder only") << u"/tmp/"_s << u""_s << u"/tmp/"_s << u""_s << false;
        QTest::newRow("wildcard folder") << u"/t*/x.tre"_s << u"x.tre"_s << u"/t*/"_s << u".tre"_s << true;
    }
    void parts() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, directory);
        QFETCH(QString, extension);
        QFETCH(bool, wildcards);
        QCOMPARE(FileNamePart(text), name);
        QCOMPARE(DirectoryPart(text), directory);
        QCOMPARE(ExtensionOf(text), extension);
        QCOMPARE(HasWildcards(text), wildcards);
    }

    // Type 0 is the tree type (.tre) and type 1 the GEDCOM type (.ged). WithDefaultExtension adds
    // an extension only to a name without one, and leaves filters and existing extensions as they
    // are, case included. WithTypeExtension swaps whatever extension the name has. So "a.b.tre",
    // whose extension is ".b.tre", becomes "a.ged", "*.*" becomes "*.tre", and an empty name
    // becomes just ".tre".
    void extensionsFromTheTypeList_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("withDefault");
        QTest::addColumn<QString>("afterTypeChange");
        QTest::newRow("tree filter to gedcom") << u"*.tre"_s << 1 << u"*.tre"_s << u"*.ged"_s;
        QTest::newRow("plain name") << u"/home/u/MyTree"_s << 0 << u"/home/u/MyTree.tre"_s << u"/home/u/MyTree.tre"_s;
        QTest::newRow("gedcom") << u"Export"_s << 1 << u"Export.ged"_s << u"Export.ged"_s;
        QTest::newRow("upper case kept") << u"Old.TRE"_s << 1 << u"Old.TRE"_s << u"Old.ged"_s;
        QTest::newRow("dotted folder") << u"/home/u.v/Name"_s << 0 << u"/home/u.v/Name.tre"_s << u"/home/u.v/Name.tre"_s;
        QTest::newRow("two dots") << u"a.b.tre"_s << 1 << u"a.b.tre"_s << u"a.ged"_s;
        QTest::newRow("all files") << u"*.*"_s << 0 << u"*.*"_s << u"*.tre"_s;
        QTest::newRow("empty") << u""_s << 0 << u""_s << u".tre"_s;
    }
    void extensionsFromTheTypeList() {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, withDefault);
        QFETCH(QString, afterTypeChange);
        QCOMPARE(WithDefaultExtension(name, TreeFileTypes().at(type)), withDefault);
        QCOMPARE(WithTypeExtension(name, TreeFileTypes().at(type)), afterTypeChange);
    }

    // A wildcard name yields no extension and so no type. Extensions match the type list without
    // regard to case. A longer one is cut to a dot and three letters, so ".gedcom" becomes ".ged",
    // which is type 1. An extension not in the list gives -1.
    void initialTypeEntry_data() {
        QTest::addColumn<QString>("resultPath");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("index");
        QTest::newRow("filter selects nothing") << u"*.ged"_s << u""_s << -1;
        QTest::newRow("gedcom name") << u"family.GED"_s << u".GED"_s << 1;
        QTest::newRow("tree name") << u"/a/b.tre"_s << u".tre"_s << 0;
        QTest::newRow("long extension cut") << u"x.gedcom"_s << u".ged"_s << 1;
        QTest::newRow("unknown") << u"print.txt"_s << u".txt"_s << -1;
        QTest::newRow("none") << u"name"_s << u""_s << -1;
    }
    void initialTypeEntry() {
        QFETCH(QString, resultPath);
        QFETCH(QString, extension);
        QFETCH(int, index);
        QCOMPARE(InitialExtension(resultPath), extension);
        QCOMPARE(TypeIndexForExtension(TreeFileTypes(), extension), index);
        QCOMPARE(TypeLetters(TreeFileTypes().at(1)), QStringLiteral("GED"));
        // The ".txt" that has no tree type is entry 0 of the text-file types.
        QCOMPARE(TypeIndexForExtension(TextFileTypes(), InitialExtension(QStringLiteral("print.txt"))), 0);
    }

    // "~" is expanded only as the first part of a name, so "a~b" stays literal. ".." is resolved,
    // a doubled slash is collapsed and a closing slash survives.
    void expandingTypedNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("full");
        QTest::newRow("relative") << u"Family"_s << u"/home/u/trees/Family"_s;
        QTest::newRow("absolute") << u"/tmp/x.tre"_s << u"/tmp/x.tre"_s;
        QTest::newRow("parent") << u"../other/*.tre"_s << u"/home/u/other/*.tre"_s;
        QTest::newRow("home") << u"~/a.ged"_s << u"/home/u/a.ged"_s;
        QTest::newRow("home alone") << u"~"_s << u"/home/u"_s;
        QTest::newRow("closing slash kept") << u"sub/"_s << u"/home/u/trees/sub/"_s;
        QTest::newRow("tilde inside a name") << u"a~b"_s << u"/home/u/trees/a~b"_s;
        QTest::newRow("double slash") << u"/tmp//x"_s << u"/tmp/x"_s;
    }
    void expandingTypedNames() {
        QFETCH(QString, typed);
        QFETCH(QString, full);
        QCOMPARE(ExpandPath(typed, kHere, kHome), full);
    }

    // Every plan uses "*.tre" as the current filter. A wildcard name, or a folder ending in a
    // slash, is listed with no file, and the dialog stays put if that fails; a folder with a
    // closing slash gets the current filter appended. A name typed into the folder list is listed
    // as given. A plain name is first tried as a folder with the filter. If that fails, it becomes
    // a file carrying the chosen type's extension unless it has one of its own, as "../A.Tre"
    // keeps ".Tre" under the GEDCOM type.
    void whatOkDoes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("onDirectories");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<bool>("stay");
        QTest::addColumn<QString>("file");
        QTest::newRow("filter") << u"*.ged"_s << false << 0 << u"/home/u/trees/*.ged"_s << true << u""_s;
        QTest::newRow("folder with slash") << u"/tmp/"_s << false << 0 << u"/tmp/*.tre"_s << true << u""_s;
        QTest::newRow("entry of the folder list") << u"sub/*.tre"_s << true << 0 << u"/home/u/trees/sub/*.tre"_s
                                                  << true << u""_s;
        QTest::newRow("enter on the folder list") << u"sub"_s << true << 0 << u"/home/u/trees/sub"_s << true << u""_s;
        QTest::newRow("plain name: folder first, else the file")
            << u"Family"_s << false << 0 << u"/home/u/trees/Family/*.tre"_s << false << u"/home/u/trees/Family.tre"_s;
        QTest::newRow("gedcom type") << u"Family"_s << false << 1 << u"/home/u/trees/Family/*.tre"_s << false
                                     << u"/home/u/trees/Family.ged"_s;
        QTest::newRow("extension kept") << u"../A.Tre"_s << false << 1 << u"/home/u/A.Tre/*.tre"_s << false
                                        << u"/home/u/A.Tre"_s;
    }
    void whatOkDoes() {
        QFETCH(QString, typed);
        QFETCH(bool, onDirectories);
        QFETCH(int, type);
        QFETCH(QString, listPath);
        QFETCH(bool, stay);
        QFETCH(QString, file);
        const OkPlan plan = PlanOk(typed, kHere, kHome, QStringLiteral("*.tre"), onDirectories,
                                   TreeFileTypes().at(type));
        QCOMPARE(plan.listPath, listPath);
        QCOMPARE(plan.stayOnFailure, stay);
        QCOMPARE(plan.file, file);
    }
};

QTEST_MAIN(TestFileNameRules)
#include "test_file_name_rules.moc"
