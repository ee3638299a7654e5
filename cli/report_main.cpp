// The report command of tarvish-cli, kept in a program of its own so that
// the other batch commands run without Qt: tarvish-cli hands "report" over
// to this program.
#include "cli/report_tool.h"
#include "printing/report_registry.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

namespace {

// The tool's messages are its own one-liners; Qt's notes about the session
// (no runtime folder and the like) are not for a batch run.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char **argv) {
    // A write past the file size limit fails with the usual message instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Pages are measured and drawn off screen; no window ever opens.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    ReportRegistry registry;
    RegisterBuiltInReports(registry);
    return RunReportTool(argc, argv, registry);
}
