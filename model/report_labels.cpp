/*
 * Keeps the report words read from the INI file's Reports section. They are looked up by
 * ReportLabel through a key table that must stay in the enum's order. A key the file lacks gets
 * the fallback text passed to GetString.
 */
#include "model/report_labels.h"

#include "model/ini_file.h"
#include "model/user_prompts.h"

namespace {

const char *const kKeys[kReportLabelCount] = {
    "Born",     "Baptised", "Died",     "Buried",  "Married",  "Divorced", "Born2",
    "Baptised2", "Died2",   "Buried2",  "Married2", "Divorced2", "At",     "Parents",
    "Children", "Family",   "Desc",     "Anc",     "Tree",     "Index",    "IndexF",
    "IndexP",   "Census",   "Timeline", "Unknown", "Alias",
};

}  // namespace

ReportLabels::ReportLabels() { labels.fill("*ERR*"); }

// Example: a person's event 0 gives Born2 - 1, which is below Born2, so the Unknown label is used;
// a family's event 2 gives Born2 + 4 + 1, which is Divorced2.
const std::string &ReportLabels::ShortEventLabel(bool isFamily, int eventNumber) const {
    // Families' events follow the four of a person in the table.
    int index = int(ReportLabel::Born2) + (isFamily ? 4 : 0) + eventNumber - 1;
    if (index < int(ReportLabel::Born2) || index > int(ReportLabel::Divorced2))
        index = int(ReportLabel::Unknown);
    return labels[index];
}

const char *ReportLabelKey(ReportLabel label) { return kKeys[int(label)]; }

bool ReadReportLabels(ReportLabels &labels, const std::string &iniPath, UserPrompts *prompts) {
    IniFile ini;
    bool found = ini.Load(iniPath);
    if (!found && prompts)
        prompts->Tell("Unable to find file TARVISH.INI", "Tarvish", PromptIcon::Exclamation);
    // The keys are read even when the file was not found, and each value is capped at
    // kReportLabelMax characters.
    for (int i = 0; i < kReportLabelCount; ++i)
        labels.labels[i] = ini.GetString("Reports", kKeys[i], "*ERR*", kReportLabelMax);
    return found;
}
