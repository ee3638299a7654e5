#include "details_fixture.h"
#include <QDir>
class TestDetailsText : public QObject {
    Q_OBJECT
private slots:
    void dump() {
        auto save = [](const char *name, const QByteArray &b) {
            QFile f(QStringLiteral("/tmp/dgold/") + QString::fromLatin1(name)); QVERIFY(f.open(QIODevice::WriteOnly)); f.write(b); };
        QDir().mkpath(QStringLiteral("/tmp/dgold"));
        { DetailsTree t; t.BuildFamily();
          t.options.details.all = 0; t.options.details.range = 1; t.options.details.from.Set("1"); t.options.details.to.Set("1");
          save("family_f1", RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context));
          t.options.details.includePersonCodes = 1; t.options.details.includeAliases = 1; t.options.details.detailsEverywhere = 1;
          save("family_f1_codes", RunToText(ReportKind::FamilyDetails, t.tree, t.options, t.context));
          t.options.details = DetailsOptions{}; t.options.details.all = 0; t.options.details.range = 1; t.options.details.from.Set("3"); t.options.details.to.Set("3");
          save("person_p3", RunToText(ReportKind::PersonDetails, t.tree, t.options, t.context));
          t.options.census.date.Set("1 Jan 1930");
          save("census_1930", RunToText(ReportKind::Census, t.tree, t.options, t.context));
          t.options.index.aliases = 1; t.options.index.birthDetails = 1; t.options.index.deathDetails = 1; t.options.index.marriageDetails = 1;
          save("index_name", RunToText(ReportKind::Index, t.tree, t.options, t.context));
          t.options.index = IndexOptions{}; t.options.index.byName = 0; t.options.index.byCode = 1; t.options.index.aliases = 1;
          t.options.index.familyCodes = 1; t.options.index.personCodes = 1;
          save("index_code", RunToText(ReportKind::Index, t.tree, t.options, t.context));
        }
    }
};
QTEST_MAIN(TestDetailsText)
#include "test_details_text.moc"
