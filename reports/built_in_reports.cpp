#include "printing/report_registry.h"

void RegisterTreeLayoutReports(ReportRegistry &);
void RegisterChartsReports(ReportRegistry &);
void RegisterTimelineReports(ReportRegistry &);
void RegisterDetailsReports(ReportRegistry &);

// Each group of reports adds its Register call here as it is written; until
// then its kinds are offered disabled.
void RegisterBuiltInReports(ReportRegistry &registry) {
    RegisterTreeLayoutReports(registry);
    RegisterChartsReports(registry);
    RegisterTimelineReports(registry);
    RegisterDetailsReports(registry);
}
