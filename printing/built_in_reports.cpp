#include "printing/report_registry.h"

// Each report adds its Register call here as it is written; until then
// every kind is offered disabled.
void RegisterBuiltInReports(ReportRegistry &) {}
