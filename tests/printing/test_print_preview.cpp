// The preview frame driven through its buttons and the mouse, offscreen:
// layout of the strip, Next, Page, the zoom rectangle, Close during the
// report and after it, the frame's own close, Help and page objects.
#include "preview_driver.h"
#include "print_fixture.h"
#include "sample_report.h"

#include "guicommon/modal.h"
#include "persist/tree_options.h"
#include "printing/preview_window.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Pictures of the preview for a person to look at, when asked for.
void Shoot(PreviewWindow &window, const QString &name) {
    const QString folder = qEnvironmentVariable("TARVISH_PREVIEW_SHOTS");
    if (folder.isEmpty()) return;
    window.grab().save(folder + u'/' + name + u".png"_s);
    // Under a real X server, the whole screen as well.
    if (QGuiApplication::platformName() == u"xcb"_s) {
        QTest::qWait(200);
        QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, folder + u"/screen-"_s + name + u".png"_s});
    }
}

}  // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT

private:
    ScriptedPrompts prompts_;
    CancelProgress progress_;
    PrinterSelection printer_;
    PageSetup setup_;
    QWidget mainWindow_;

    PrintJobHost Host() { return {&mainWindow_, &prompts_, &progress_, &printer_, &setup_}; }

    // A report of some pages that stops when asked to, as reports do.
    static int Report(PrintJob &job, int pages) {
        int written = 0;
        for (int p = 0; p < pages && !job.CancelRequested(); ++p) {
            job.ReportParagraph("Page " + std::to_string(p + 1));
            ++written;
            if (p + 1 < pages) job.ReportPageBreak();
        }
        return written;
    }

private slots:
    void initTestCase() {
        printer_.Choose(QString(), nullptr);
        printer_.SetPdfResolution(300);
    }
    void init() {
        progress_.cancel = false;
        mainWindow_.show();
    }

    void framePagesAndZooms() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Index"));
        PreviewWindow *window = job.Window();
        QVERIFY(window);
        QVERIFY(!mainWindow_.isVisible());
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), u"Print preview - Index"_s);

        // The strip: four buttons of 63 x 39 at the right edge, evenly spaced.
        const int w = window->width(), h = (window->height() - 156) / 5;
        const int ids[] = {951, 952, 2, 998};
        const QString texts[] = {u"Next"_s, u"Page"_s, u"Close"_s, u"Help"_s};
        for (int k = 0; k < 4; ++k) {
            QPushButton *button = window->Button(ids[k]);
            QCOMPARE(button->text(), texts[k]);
            QCOMPARE(button->geometry(), QRect(w - 72, h + k * (h + 39), 63, 39));
            QVERIFY(!button->toolTip().isEmpty());
        }
        QVERIFY(!window->Button(952)->isEnabled());

        // The whole page fits the area left of the strip, centred.
        const QSize available = window->AvailableArea();
        QCOMPARE(available, QSize(w - 81, window->height()));
        const QRect view = window->PageView()->geometry();
        QCOMPARE(window->ViewWindow(), QRect(0, 0, job.PageWidth(), job.PageHeight()));
        QVERIFY(view.width() <= available.width() - 6 && view.height() <= available.height() - 6);
        QVERIFY(view.width() == available.width() - 6 || view.height() == available.height() - 6);
        QVERIFY(std::abs(view.center().x() - available.width() / 2) <= 2);

        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            Shoot(w, u"page1"_s);
            QVERIFY(!w.ZoomTo(QRect(100, 100, 150, 400)));  // too narrow
            QCOMPARE(w.ViewWindow(), QRect(0, 0, job.PageWidth(), job.PageHeight()));
            QVERIFY(w.ZoomTo(QRect(300, 300, 151, 151)));
            QVERIFY(w.Button(952)->isEnabled());
            QCOMPARE(w.PageView()->geometry(), QRect(QPoint(0, 0), w.AvailableArea()));
            Click(w, 952);  // Page: back to the whole page, still on page 1
        });
        driver.steps.push_back([&](PreviewWindow &w) {
            QVERIFY(!w.Button(952)->isEnabled());
            QCOMPARE(w.ViewWindow(), QRect(0, 0, job.PageWidth(), job.PageHeight()));
            // A drag with the mouse zooms to the rectangle it spans.
            QWidget *page = w.PageView();
            const QPoint from(page->width() / 4, page->height() / 4);
            const QPoint to(page->width() * 3 / 4, page->height() / 2);
            QTest::mousePress(page, Qt::LeftButton, {}, from);
            QTest::mouseMove(page, to);
            QTest::mouseRelease(page, Qt::LeftButton, {}, to);
            QVERIFY(w.Button(952)->isEnabled());
            const QRect zoomed = w.ViewWindow();
            QVERIFY(std::abs(zoomed.left() - job.PageWidth() / 4) < 20);
            QVERIFY(std::abs(zoomed.width() - job.PageWidth() / 2) < 20);
            Shoot(w, u"zoomed"_s);
            Click(w, 951);  // Next fits the whole page again
        });
        driver.steps.push_back([&](PreviewWindow &w) {
            QVERIFY(!w.Button(952)->isEnabled());
            QVERIFY(w.Button(951)->isEnabled());
            Click(w, 951);
        });
        driver.steps.push_back([&](PreviewWindow &w) {
            // The last page: Next is disabled; Close ends the preview.
            QVERIFY(!w.Button(951)->isEnabled());
            Shoot(w, u"last"_s);
            Click(w, 2);
        });
        QCOMPARE(Report(job, 3), 3);
        QVERIFY(!mainWindow_.isVisible());
        job.EndJob(true);
        QCOMPARE(driver.waits, 4);
        QVERIFY(!job.Window());
        QVERIFY(!job.Active());
        QVERIFY(mainWindow_.isVisible());
        QVERIFY(!job.Active());
    }

    void closeWhileTheReportRunsStopsIt() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Stopped"));
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) { Click(w, 2); });
        // Page 1 waits in the frame once page 2 has begun, so the report
        // stops after two.
        const int written = Report(job, 10);
        QCOMPARE(written, 2);
        QVERIFY(job.CancelRequested());
        QVERIFY(job.Window());  // still open until the report closes it
        job.ClosePreview();
        QVERIFY(!job.Window());
        QVERIFY(!job.Active());
        QVERIFY(mainWindow_.isVisible());
    }

    void statusBarCancelDiscardsTheJob() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Cancelled"));
        progress_.cancel = true;  // Escape or the status bar's cancel button
        QCOMPARE(Report(job, 5), 0);
        job.ClosePreview();
        QVERIFY(!job.Window());
        QVERIFY(!job.Active());
        QVERIFY(mainWindow_.isVisible());
    }

    // A report whose last action is a page break: its last page already
    // shows Next greyed. Enter is Next while there is one, then Close.
    void theLastPageHasNoNextAndEnterCloses_data() {
        QTest::addColumn<bool>("trailingBreak");
        QTest::newRow("ends with a page break") << true;
        QTest::newRow("ends with text") << false;
    }
    void theLastPageHasNoNextAndEnterCloses() {
        QFETCH(bool, trailingBreak);
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Ended"));
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            const auto next = qScopeGuard([&w] { QTest::keyClick(&w, Qt::Key_Return); });
            QVERIFY(w.Button(951)->isEnabled());
            QVERIFY(w.Button(951)->isDefault());
        });
        driver.steps.push_back([&](PreviewWindow &w) {
            QVERIFY(!w.Button(951)->isEnabled());
            // Closed whatever the checks find, so that a failure cannot leave the report waiting.
            const auto close = qScopeGuard([&w] { QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier); });
            QVERIFY(w.Button(2)->isDefault());
        });
        job.ReportParagraph("first page");
        job.ReportPageBreak();
        job.ReportParagraph("last page");
        if (trailingBreak) job.ReportPageBreak();
        job.EndJob(!trailingBreak);
        QCOMPARE(driver.waits, 2);
        QVERIFY(driver.steps.empty());
        QVERIFY(!job.Active());
        QVERIFY(!job.Window());
        QVERIFY(mainWindow_.isVisible());
    }

    void closingTheFrameActsAsClose() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Frame"));
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) { w.close(); });
        job.ReportParagraph("text");
        job.EndJob(true);
        QVERIFY(!job.Window());
        QVERIFY(mainWindow_.isVisible());
    }

    void escapeActsAsClose() {
        // The status bar is hidden with the main window: Escape stops the report here.
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Escape"));
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); });
        QCOMPARE(Report(job, 4), 2);
        QVERIFY(job.CancelRequested());
        job.ClosePreview();
        QVERIFY(mainWindow_.isVisible());
    }

    void helpShowsItsTopic() {
        int shown = -1;
        SetHelpHandler([&](const QString &, int context) { shown = context; });
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Help"));
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            Click(w, 998);
            QCOMPARE(shown, 34);
            Click(w, 2);
        });
        job.ReportParagraph("text");
        job.EndJob(true);
        SetHelpHandler({});
        QCOMPARE(shown, 34);
    }

    void pageObjectsAreDrawnOnEveryPaint() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Objects"));
        std::vector<QRect> drawnAt;
        const QRect where(600, 600, 900, 600);
        job.AddPageObject([&](QPainter &painter, const QRect &r) {
            drawnAt.push_back(r);
            painter.fillRect(r, Qt::blue);
        }, where);
        job.ReportParagraph("with an object");
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            w.PageView()->grab();
            QVERIFY(!drawnAt.empty());
            QCOMPARE(drawnAt.back(), where);
            const std::size_t before = drawnAt.size();
            QVERIFY(w.ZoomTo(QRect(0, 0, 1200, 1200)));
            w.PageView()->grab();
            QVERIFY(drawnAt.size() > before);
            Click(w, 2);
        });
        job.EndJob(true);
        QVERIFY(!job.Window());
    }

    void sampleReportPreviewed() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Sample"));
        PreviewDriver driver(job);
        for (int p = 1; p <= 10; ++p)
            driver.steps.push_back([&, p](PreviewWindow &w) {
                Shoot(w, u"sample%1"_s.arg(p));
                if (p == 1) {
                    // The top left of the first page, zoomed.
                    QVERIFY(w.ZoomTo(QRect(0, 0, job.PageWidth() / 2, job.PageHeight() / 3)));
                    Shoot(w, u"sample-zoomed"_s);
                }
                Click(w, w.Button(951)->isEnabled() ? 951 : 2);
            });
        SampleReport(job);
        job.EndJob(true);
        QVERIFY(driver.waits >= 3);
        QVERIFY(!job.Window());
    }
};

QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
