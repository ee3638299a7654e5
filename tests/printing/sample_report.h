// A small report that uses every primitive of the engine: a title, a footer,
// paragraphs that wrap, tabbed lines, text at a position, an indent, blank
// lines, page breaks and a free drawing. Printed to PDF and previewed by the
// engine tests, and looked at by hand.
#pragma once

#include "printing/print_job.h"

#include <QPainter>

#include <string>

inline void SampleReport(PrintJob &job, int paragraphs = 60) {
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(std::max(1, job.ResolutionY() * 18 / 72));
    titleFont.setBold(true);
    QFont bodyFont(QStringLiteral("Liberation Serif"));
    bodyFont.setPixelSize(std::max(1, job.ResolutionY() * 10 / 72));
    QFont footerFont(QStringLiteral("Liberation Serif"));
    footerFont.setPixelSize(std::max(1, job.ResolutionY() * 8 / 72));
    const StyleFont title{titleFont, Qt::black, true};
    const StyleFont body{bodyFont, Qt::black, true};
    const StyleFont footer{footerFont, QColor(128, 0, 0), true};

    job.ReportSelectFont(footer);
    job.SetFooter(footer, "Engine sample Rev: 1 Jan 2024");
    job.ReportSelectFont(title);
    job.ReportRefreshMetrics();
    job.ReportParagraph("Engine sample");
    job.ReportSelectFont(body);
    job.ReportRefreshMetrics();
    job.ReportBlankLines(1);
    const double tabs[] = {1.5, 3.0};
    job.SetTabs(tabs);
    job.ReportTabbedLine("Code\tName\tBorn");
    job.ReportTabbedLine("P1\tAnna Example\t1 Jan 1900");
    job.ReportTabbedLine("P2\tBertil Example\t2 Feb 1902");
    job.ReportBlankLines(1);
    for (int i = 1; i <= paragraphs; ++i) {
        job.ReportSetIndent(i % 3 == 0 ? 0.5 : 0.0, i % 3 == 0 ? 1.0 : 0.0);
        job.ReportParagraph("Paragraph " + std::to_string(i) +
                            ": the quick brown fox jumps over the lazy dog while the "
                            "margins, the wrapping and the footer are checked on every page.");
        if (i % 25 == 0) job.ReportPageBreak();
    }
    job.ReportSetIndent(0, 0);
    job.ReportTextAt("at two inches", job.MarginLeft() + 2 * job.ResolutionX());
    job.ReportParagraph("");
    if (QPainter *painter = job.Painter()) {
        // Free positioning: a box round the first inch inside the margins.
        const QPoint corner = job.ToPrintable(job.MarginLeft(), job.CurrentY());
        painter->drawRect(corner.x(), corner.y(), job.ResolutionX(), job.ResolutionY() / 2);
    }
}
