// The detail reports on pages: the preview's recorded pages (the code at
// the right margin, the surname centred, a second marriage aligned after
// the name, the footer), PDF files of large records and of pages too small
// for a heading, and attached objects printed with the notes.
#include "../../printing/preview_driver.h"
#include "../../printing/print_fixture.h"
#include "../../printing/pdf_tools.h"
#include "details_fixture.h"

#include "objects/attached_object.h"
#include "printing/printer_selection.h"
#include "reports/details/details_writer.h"
#include "reports/details/object_printing.h"

#include <QBuffer>
#include <QPrinter>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDpi = 300;


int PdfImages(const QString &path) {
    QProcess list;
    list.start(u"pdfimages"_s, {u"-list"_s, path});
    if (!list.waitForFinished(30000)) return -1;
    return int(list.readAllStandardOutput().split('\n').size()) - 3;  // two heading lines, last newline
}

// The text of each page of a PDF, as pdftotext reads it.
QList<QByteArray> PdfPageTexts(const QString &path) {
    QProcess text;
    text.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    if (!text.waitForFinished(30000)) return {};
    QList<QByteArray> pages = text.readAllStandardOutput().split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

void Range(DetailsOptions &o, const char *from, const char *to) {
    o.all = 0, o.selection = 0, o.range = 1;
    o.from.Set(from);
    o.to.Set(to);
}

const DrawnText *Find(const std::vector<DrawnText> &drawn, const QString &text) {
    for (const DrawnText &d : drawn)
        if (d.text == text) return &d;
    return nullptr;
}

}  // namespace

class TestDetailsPages : public QObject {
    Q_OBJECT

private:
    PrinterSelection printer_;
    QWidget mainWindow_;
    SilentPrompts prompts_;
    CountingProgress progress_;
    QTemporaryDir dir_;

    PrintJobHost Host(const PageSetup &setup) {
        return {&mainWindow_, &prompts_, &progress_, &printer_, &setup};
    }

    // A run of the kind to a PDF file; its outcome.
    ReportOutcome ToPdf(PrintJob &job, ReportKind kind, const ReportEntry &entry, DetailsTree &t,
                        const QString &path) {
        job.SetPdfOutputFile(path);
        return RunReport(job, KindInfo(kind), entry, ReportInput{&t.tree, &t.options, &t.context},
                         ReportDestination::Printer);
    }

private slots:
    void initTestCase() {
        printer_.Choose(QString(), nullptr);
        printer_.SetPdfResolution(kDpi);
    }

    void previewPages() {
        DetailsTree t;
        t.BuildFamily();
        t.options.details.all = 0, t.options.details.range = 1;
        t.options.details.from.Set("1");
        t.options.details.to.Set("2");
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        PrintJob job(Host(t.options.pageSetup));
        std::vector<std::vector<DrawnText>> pages;
        PreviewDriver driver(job);
        for (int p = 0; p < 2; ++p)
            driver.steps.push_back([&, p](PreviewWindow &w) {
                CaptureDevice device;
                pages.push_back(device.Replay(*job.ShownPage()));
                // The last page has no Next: Close.
                const bool next = w.Button(951)->isEnabled();
                Click(w, next ? 951 : 2);
                QCOMPARE(next, p == 0);
            });
        const ReportOutcome outcome =
            RunReport(job, KindInfo(ReportKind::FamilyDetails), *registry.Find(ReportKind::FamilyDetails),
                      ReportInput{&t.tree, &t.options, &t.context}, ReportDestination::Preview);
        QCOMPARE(outcome, ReportOutcome::Done);
        QCOMPARE(driver.waits, 2);
        QCOMPARE(pages.size(), std::size_t(2));
        const int right = job.PageWidth() - job.MarginRight() - job.OffsetX();
        const int left = job.MarginLeft() - job.OffsetX();
        const double middle = (left + right) / 2.0;

        const std::vector<DrawnText> &first = pages[0];
        const DrawnText *code = Find(first, u"F1"_s);
        const DrawnText *surname = Find(first, u"SMITH"_s);
        QVERIFY(code && surname);
        QCOMPARE(code->at.y(), surname->at.y());
        // The code ends at the right margin; the surname straddles the middle.
        QVERIFY2(code->at.x() > middle + (right - middle) * 0.8 && code->at.x() < right,
                 qPrintable(QString::number(code->at.x())));
        QVERIFY(surname->at.x() < middle && surname->at.x() > middle - kDpi);
        for (const QString &heading : {u"Parents"_s, u"Children"_s, u"Family"_s})
            QVERIFY2(Find(first, heading), qPrintable(heading));
        // The second marriage starts after "Robert" and before the first
        // marriage's "= ", which follows "Robert " with its blank.
        const DrawnText *robert = Find(first, u"Robert "_s);
        const DrawnText *equals = nullptr;
        const DrawnText *second = nullptr;
        for (const DrawnText &d : first) {
            if (d.text == u"= "_s && robert && d.at.y() == robert->at.y()) equals = &d;
            if (d.text.startsWith(u" = Ruth WHITE"_s)) second = &d;
        }
        QVERIFY(robert && equals && second);
        QVERIFY(second->at.y() > robert->at.y());
        QVERIFY(second->at.x() > robert->at.x() && second->at.x() < equals->at.x());
        // The footer below the bottom margin, with the family's code label.
        const DrawnText *footer = nullptr;
        for (const DrawnText &d : first)
            if (d.text.startsWith(u"[F1]  Rev:"_s)) footer = &d;
        QVERIFY(footer);
        QVERIFY(footer->at.y() > job.PageHeight() - job.MarginBottom() - job.OffsetY());
        QVERIFY(Find(pages[1], u"F2"_s));
        job.ClosePreview();
    }

    // A census page's footer names a family printed on it, not a later one
    // that was skipped because nobody in it was alive.
    void censusFooterNamesAPrintedFamily() {
        DetailsTree t;
        t.BuildFamily();
        t.options.census.date.Set("1 Jan 1900");  // John alive; F2 to F5 skipped
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        PrintJob job(Host(t.options.pageSetup));
        std::vector<DrawnText> page;
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            CaptureDevice device;
            page = device.Replay(*job.ShownPage());
            Click(w, 2);  // the only page is the last: Close
        });
        QCOMPARE(RunReport(job, KindInfo(ReportKind::Census), *registry.Find(ReportKind::Census),
                           ReportInput{&t.tree, &t.options, &t.context}, ReportDestination::Preview),
                 ReportOutcome::Done);
        QCOMPARE(driver.waits, 1);
        QStringList footers;  // texts below the bottom margin
        for (const DrawnText &d : page)
            if (d.at.y() > job.PageHeight() - job.MarginBottom() - job.OffsetY()) footers << d.text;
        QCOMPARE(footers.size(), 1);
        QVERIFY2(footers[0].startsWith(u"[F1]"_s) && footers[0].contains(u"Census"_s),
                 qPrintable(footers[0]));
        job.ClosePreview();
    }

    // Long names, sixty aliases, long notes and two hundred children: a
    // finished PDF of a bounded number of pages.
    void largeRecordsToPdf() {
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty()) QSKIP("needs poppler-utils");
        DetailsTree t;
        const std::string surname(59, 'W'), forenames(59, 'F');
        Person *father = t.Add(1, forenames.c_str(), surname.c_str());
        t.Event(father, 1, "1 Jan 1800", std::string(199, 'p'));
        for (int i = 0; i < 60; ++i) father->AddAlias("ALIAS" + std::to_string(i), forenames, nullptr);
        std::string notes;
        while (notes.size() < 9500) notes += "word\r\n";
        notes.resize(9500);
        father->SetNotes(notes);
        Family *family = t.Marry(father, nullptr);
        for (int i = 0; i < 200; ++i)
            t.tree.LinkChild(family, t.Add(1, ("Child" + std::to_string(i)).c_str(), "X"), kAppendPosition);
        t.options.details.includeAliases = 1;
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        for (ReportKind kind : {ReportKind::FamilyDetails, ReportKind::PersonDetails, ReportKind::Index}) {
            PrintJob job(Host(t.options.pageSetup));
            const QString pdf = dir_.filePath(u"large%1.pdf"_s.arg(int(kind)));
            QCOMPARE(ToPdf(job, kind, *registry.Find(kind), t, pdf), ReportOutcome::Done);
            const int pages = PdfPages(pdf);
            QVERIFY2(pages >= 1 && pages < 400, qPrintable(QString::number(pages)));
        }
    }

    // Margins that leave less than a section heading needs: every heading
    // cannot fit anywhere, yet the report ends.
    void pagesTooSmallForAHeading() {
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty()) QSKIP("needs poppler-utils");
        DetailsTree t;
        t.BuildFamily();
        t.options.pageSetup.topMargin.Set("4.9");
        t.options.pageSetup.bottomMargin.Set("5.5");
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        PrintJob job(Host(t.options.pageSetup));
        const QString pdf = dir_.filePath(u"small.pdf"_s);
        QCOMPARE(ToPdf(job, ReportKind::FamilyDetails, *registry.Find(ReportKind::FamilyDetails), t, pdf),
                 ReportOutcome::Done);
        const int pages = PdfPages(pdf);
        QVERIFY2(pages >= 5 && pages < 200, qPrintable(QString::number(pages)));
    }

    // A name too long for the middle of the line wraps onto further centred
    // lines; no line reaches the left margin or the code at the right.
    void longTitleWrapsClearOfTheCode_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("separator");  // between the title's lines
        QTest::newRow("latin") << u"Wilhelmina Augusta Victoria Carolina Maximiliana"_s
                               << u"VON HOHENZOLLERN-SIGMARINGEN"_s << u" "_s;
        // A word wider than the line is cut between characters.
        QString greek, chinese;
        for (int i = 0; i < 8; ++i) greek += u"ΠΑΠΑΔΟΠΟΥΛΟΣ"_s;
        for (int i = 0; i < 20; ++i) chinese += u"毛泽东"_s;
        QTest::newRow("greek word") << u"Σπύρος"_s << greek << QString();
        QTest::newRow("chinese word") << u"泽东"_s << chinese << QString();
    }

    void longTitleWrapsClearOfTheCode() {
        QFETCH(QString, first);
        QFETCH(QString, surname);
        QFETCH(QString, separator);
        DetailsTree t;
        const std::string firstNames = first.toStdString(), surnames = surname.toStdString();
        Person *p = t.Add(2, firstNames.c_str(), surnames.c_str());
        t.Event(p, 1, "1 Jan 1850");
        Range(t.options.details, "1", "1");
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        PrintJob job(Host(t.options.pageSetup));
        std::vector<DrawnText> page;
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            CaptureDevice device;
            page = device.Replay(*job.ShownPage());
            NextOrClose(w);
        });
        QCOMPARE(RunReport(job, KindInfo(ReportKind::PersonDetails),
                           *registry.Find(ReportKind::PersonDetails),
                           ReportInput{&t.tree, &t.options, &t.context}, ReportDestination::Preview),
                 ReportOutcome::Done);
        QVERIFY(page.size() > 3);
        const DrawnText &code = page[0];
        QCOMPARE(code.text, u"P1"_s);
        const double left = job.MarginLeft() - job.OffsetX();
        // The title's lines follow the code, in the title's font.
        QStringList title;
        double lastY = 0;
        for (std::size_t i = 1; i < page.size() && page[i].font == page[1].font; ++i) {
            const DrawnText &line = page[i];
            const double width = QFontMetricsF(line.font).horizontalAdvance(line.text);
            QVERIFY2(line.at.x() >= left, qPrintable(line.text));
            QVERIFY2(line.at.x() + width < code.at.x(), qPrintable(line.text));
            QVERIFY(line.at.y() > lastY);
            lastY = line.at.y();
            title << line.text;
        }
        QVERIFY2(title.size() >= 2, qPrintable(title.join(u'|')));
        QCOMPARE(title.join(separator), first + separator + surname);
        job.ClosePreview();
    }

    // Section rules and the rule under a person's title are half a point
    // wide at the least.
    void rulesAreHalfAPointWide() {
        DetailsTree t;
        t.BuildFamily();
        Range(t.options.details, "1", "1");
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        for (ReportKind kind : {ReportKind::FamilyDetails, ReportKind::PersonDetails}) {
            PrintJob job(Host(t.options.pageSetup));
            std::vector<DrawnLine> lines;
            PreviewDriver driver(job);
            driver.steps.push_back([&](PreviewWindow &w) {
                CaptureDevice device;
                device.Replay(*job.ShownPage());
                lines = device.Lines();
                NextOrClose(w);
            });
            QCOMPARE(RunReport(job, KindInfo(kind), *registry.Find(kind),
                               ReportInput{&t.tree, &t.options, &t.context},
                               ReportDestination::Preview),
                     ReportOutcome::Done);
            QCOMPARE(lines.size(), kind == ReportKind::FamilyDetails ? 3u : 1u);
            for (const DrawnLine &line : lines)
                QVERIFY2(line.penWidth >= kDpi * 0.5 / 72 - 1e-9, qPrintable(QString::number(line.penWidth)));
            job.ClosePreview();
        }
    }

    // Records that end at the foot of a page begin no page that holds the
    // footer alone, in any of the reports; a census family's title does not
    // end a page.
    void noPageHoldsTheFooterAlone() {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) QSKIP("needs poppler-utils");
        DetailsTree t;
        t.options.pageSetup.footerText.Set("FOOTMARK");
        t.options.census.date.Set("1 Jan 1900");
        // Families of every length from a few lines to two pages, in steps
        // of one line, so that some end on a page's last line.
        for (int children = 0; children < 24; ++children)
            for (int noteLines = 0; noteLines < 3; ++noteLines) {
                Person *father = t.Add(1, "Father", "LONG");
                t.Event(father, 1, "1 Jan 1850");
                std::string notes;
                for (int n = 0; n < noteLines; ++n) notes += "A line of notes.\r\n";
                father->SetNotes(notes);
                Family *family = t.Marry(father, nullptr);
                for (int c = 0; c < children; ++c) {
                    Person *child = t.Add(1, "Child", "LONG");
                    t.Event(child, 1, "1 Jan 1880");
                    t.tree.LinkChild(family, child, kAppendPosition);
                }
            }
        ReportRegistry registry;
        RegisterDetailsReports(registry);
        int pagesSeen = 0;
        for (ReportKind kind : {ReportKind::FamilyDetails, ReportKind::PersonDetails,
                                ReportKind::Census, ReportKind::Index}) {
            // The census prints a family a page, or one after another.
            for (bool perPage : {true, false}) {
                if (!perPage && kind != ReportKind::Census) continue;
                t.options.census.familyPerPage = perPage;
                PrintJob job(Host(t.options.pageSetup));
                const QString pdf = dir_.filePath(u"foot%1%2.pdf"_s.arg(int(kind)).arg(perPage));
                QCOMPARE(ToPdf(job, kind, *registry.Find(kind), t, pdf), ReportOutcome::Done);
                const QList<QByteArray> pages = PdfPageTexts(pdf);
                QCOMPARE(pages.size(), PdfPages(pdf));
                for (qsizetype i = 0; i < pages.size(); ++i) {
                    QByteArray body, last;
                    for (const QByteArray &line : pages[i].split('\n'))
                        if (!line.contains("FOOTMARK") && !line.trimmed().isEmpty()) {
                            body += line.trimmed();
                            last = line.simplified();
                        }
                    const QString where = u"kind %1, page %2 of %3"_s.arg(int(kind)).arg(i + 1).arg(pages.size());
                    QVERIFY2(!body.isEmpty(), qPrintable(where));
                    // Nor does a family's title stand alone at the foot.
                    QVERIFY2(!QRegularExpression(u"^(LONG )?F\\d+$"_s).match(QString::fromLatin1(last)).hasMatch(),
                             qPrintable(where + u": "_s + QString::fromLatin1(last)));
                }
                pagesSeen += int(pages.size());
            }
        }
        QVERIFY(pagesSeen > 100);
    }

    // An attached text file marked "Print with notes" prints its first
    // twenty lines in the notes' font, then its description; no picture.
    void attachedTextFilePrintsItsFirstLines() {
        DetailsTree t;
        t.BuildFamily();
        QTemporaryDir dir;
        const QString linked = dir.filePath(u"diary.txt"_s);
        std::string text;
        for (int i = 1; i <= 25; ++i) text += "Diary line " + std::to_string(i) + "\tend\r\n";
        QFile file(linked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(text));
        file.close();
        for (bool embedded : {true, false}) {
            AttachedObject object;
            object.description = "The diary";
            object.mimeType = "text/plain";
            object.fileName = "diary.txt";
            if (embedded) {
                object.bytes = text;
            } else {
                object.kind = std::uint8_t(ObjectKind::Linked);
                object.path = linked.toStdString();
            }
            t.john->hasObjects = true;
            ReportEntry entry;
            entry.write = [&](ReportRun &run) {
                DetailsParameters p;
                p.scope = DetailsScope::Range;
                p.from = p.to = 1;
                p.loadObjects = [&](const TreeRecord &record, ObjectListData &list) {
                    if (record.IsPerson()) list.objects.push_back(object);
                    return true;
                };
                return WriteFamilyDetails(run, p);
            };
            PrintJob job(Host(t.options.pageSetup));
            std::vector<DrawnText> page;  // all pages of the family
            PreviewDriver driver(job);
            for (int n = 0; n < 4; ++n)
                driver.steps.push_back([&](PreviewWindow &w) {
                    CaptureDevice device;
                    for (const DrawnText &d : device.Replay(*job.ShownPage())) page.push_back(d);
                    NextOrClose(w);
                });
            QCOMPARE(RunReport(job, KindInfo(ReportKind::FamilyDetails), entry,
                               ReportInput{&t.tree, &t.options, &t.context},
                               ReportDestination::Preview),
                     ReportOutcome::Done);
            QString joined;
            QFont notesFont, linesFont;
            for (const DrawnText &d : page) {
                joined += d.text + u' ';
                if (d.text.startsWith(u"London"_s)) notesFont = d.font;  // John's birth place
                if (d.text.startsWith(u"line "_s)) linesFont = d.font;
            }
            joined = joined.simplified();
            for (int i = 1; i <= 20; ++i)
                QVERIFY2(joined.contains(u"Diary line %1 end"_s.arg(i)), qPrintable(joined));
            QVERIFY(!joined.contains(u"Diary line 21"_s));
            QVERIFY(joined.contains(u"Diary line 20 end The diary"_s));
            QVERIFY(notesFont == linesFont);
            QVERIFY(driver.waits >= 2);  // the lines need a second page
            job.ClosePreview();
        }
    }

    // An attached text file in UTF-8 is read as it is, any other as
    // Windows-1252; a long line cut at the limit loses no character in part.
    void attachedTextFileEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("utf-8") << QByteArray("Σπύρος\r\nΚαλαμάτα 毛泽东\n")
                               << QStringList{u"Σπύρος"_s, u"Καλαμάτα 毛泽东"_s};
        QTest::newRow("windows-1252") << QByteArray("Caf\xe9 \x80 5\r\nS\xf8ren\n")
                                      << QStringList{u"Café € 5"_s, u"Søren"_s};
        // One line of 16 KiB and more: cut inside a Greek letter, then inside
        // a Chinese one.
        for (const QString &letter : {u"Σ"_s, u"毛"_s}) {
            QString line;
            while (line.toUtf8().size() <= 16 * 1024 + 8) line += letter;
            const QByteArray bytes = line.toUtf8();
            const qsizetype whole = 16 * 1024 / letter.toUtf8().size();
            QTest::addRow("long line of %s", qPrintable(letter)) << bytes << QStringList{line.left(whole)};
        }
    }

    void attachedTextFileEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        AttachedObject object;
        object.mimeType = "text/plain";
        object.fileName = "notes.txt";
        object.bytes = bytes.toStdString();
        const std::optional<std::vector<std::string>> read = AttachedTextLines(object);
        QVERIFY(read);
        QStringList got;
        for (const std::string &line : *read) got << QString::fromUtf8(line);
        QCOMPARE(got, lines);
    }

    // Objects marked "Print with notes" are drawn below the record's text;
    // the others are not.
    void objectsPrintWithTheNotes() {
        if (QStandardPaths::findExecutable(u"pdfimages"_s).isEmpty()) QSKIP("needs poppler-utils");
        DetailsTree t;
        t.BuildFamily();
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        AttachedObject object;
        object.description = "The mill";
        object.mimeType = "image/png";
        object.fileName = "mill.png";
        object.bytes = png.toStdString();
        t.f1->hasObjects = true;
        t.john->hasObjects = true;
        int loads = 0;
        auto entry = [&](bool printed) {
            ReportEntry e;
            e.write = [&, printed](ReportRun &run) {
                DetailsParameters p;
                p.scope = DetailsScope::Range;
                p.from = p.to = 1;
                p.loadObjects = [&, printed](const TreeRecord &record, ObjectListData &list) {
                    ++loads;
                    AttachedObject o = object;
                    o.printWithNotes = printed ? 1 : 0;
                    o.description = record.IsFamily() ? "The mill" : "John's portrait";
                    list.objects.push_back(o);
                    return true;
                };
                return WriteFamilyDetails(run, p);
            };
            return e;
        };
        for (bool printed : {true, false}) {
            PrintJob job(Host(t.options.pageSetup));
            const QString pdf = dir_.filePath(u"objects%1.pdf"_s.arg(printed));
            loads = 0;
            QCOMPARE(ToPdf(job, ReportKind::FamilyDetails, entry(printed), t, pdf), ReportOutcome::Done);
            QCOMPARE(loads, 2);  // the father and the family
            QCOMPARE(PdfImages(pdf), printed ? 2 : 0);
            QProcess text;
            text.start(u"pdftotext"_s, {pdf, u"-"_s});
            QVERIFY(text.waitForFinished(30000));
            const QByteArray words = text.readAllStandardOutput();
            QCOMPARE(words.contains("The mill"), printed);
            QCOMPARE(words.contains("portrait"), printed);
        }
        // Text export prints no objects and asks for none.
        loads = 0;
        QTemporaryDir dir;
        PrintJob job(Host(t.options.pageSetup));
        job.SetTextExportEnabled(true);
        QVERIFY(job.OpenTextFile(dir.filePath(u"o.txt"_s)));
        QCOMPARE(RunReport(job, KindInfo(ReportKind::FamilyDetails), entry(true),
                           ReportInput{&t.tree, &t.options, &t.context}, ReportDestination::TextFile),
                 ReportOutcome::Done);
        QFile file(dir.filePath(u"o.txt"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("The mill"));
    }
};

QTEST_MAIN(TestDetailsPages)
#include "test_details_pages.moc"
