// A report of 5,000 paragraphs with tabbed lines and page breaks, exported
// to a text file and printed into a PDF file at the printer's resolution.
#include "model/user_prompts.h"
#include "printing/file_name_dialog.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kParagraphs = 5000;

// Answers Yes to any question.
class YesPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer) override {
        return PromptAnswer::Yes;
    }
};

// About 200 pages of A4 in the first font of a page.
void Report(PrintJob &job) {
    const double tabs[] = {1.0, 3.0};
    job.SetTabs(tabs);
    char text[120];
    for (int i = 0; i < kParagraphs; ++i) {
        std::snprintf(text, sizeof text,
                      "Paragraph %d of the benchmark report, long enough to wrap on the page.", i);
        job.ReportParagraph(text);
        // Every fourth paragraph is followed by one tabbed line.
        if (i % 4 == 0) {
            std::snprintf(text, sizeof text, "P%d\tA. Name\t1 Jan 1900", i);
            job.ReportTabbedLine(text);
        }
        // Breaks after paragraphs 74, 149, and so on: 66 forced breaks in 5000 paragraphs.
        if (i % 75 == 74) job.ReportPageBreak();
    }
}

void BM_TextExport(benchmark::State &state) {
    QTemporaryDir dir;
    YesPrompts prompts;
    PrintJob job({nullptr, &prompts, nullptr, nullptr, nullptr});
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    for (auto _ : state) {
        // Names the same file again before each choose call, so every run writes over one path.
        SetNextFileName(path);
        job.ChooseTextFile(nullptr);
        Report(job);
        if (!job.CloseTextFile()) state.SkipWithError("export failed");
    }
    // Size of the file from the last iteration.
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond);

void BM_PdfPrint(benchmark::State &state) {
    QTemporaryDir dir;
    YesPrompts prompts;
    PrinterSelection printer;
    // An empty name is passed. If the job then cannot start, it is reported as no PDF printer.
    printer.Choose(QString(), nullptr);
    PrintJob job({nullptr, &prompts, nullptr, &printer, nullptr});
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    int pages = 0;
    for (auto _ : state) {
        SetNextFileName(path);
        if (!job.StartPrintJob("- Benchmark")) {
            state.SkipWithError("no PDF printer");
            break;
        }
        Report(job);
        // Adds the page still open when the report ends, read before EndJob closes it.
        pages = job.PagesFinished() + 1;
        job.EndJob(true);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PdfPrint)->Unit(benchmark::kMillisecond);

}  // namespace
