// The program-wide state the data model reads: date tables and formats,
// report labels and the captions of the two user fields (kept in step with
// the options by whoever owns them).
#pragma once

#include "model/date_value.h"
#include "model/report_labels.h"

#include <string>

struct ModelContext {
    DateSettings dates;
    ReportLabels labels;
    std::string userField1Name;
    std::string userField2Name;
};
