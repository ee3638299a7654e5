#include "printing/report_registry.h"

void RegisterDetailsReports(ReportRegistry &);

// Each group of reports adds its Register call here as it is written; until
// then its kinds are offered disabled.
void RegisterBuiltInReports(ReportRegistry &registry) {
    RegisterDetailsReports(registry);
}
