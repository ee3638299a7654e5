// The 26 words of the [Reports] section of TARVISH.INI.
#pragma once

#include <array>
#include <string>

class UserPrompts;

enum class ReportLabel {
    Born, Baptised, Died, Buried, Married, Divorced,
    Born2, Baptised2, Died2, Buried2, Married2, Divorced2,
    At, Parents, Children, Family, Desc, Anc, Tree, Index, IndexF, IndexP,
    Census, Timeline, Unknown, Alias,
};

inline constexpr int kReportLabelCount = 26;
inline constexpr std::size_t kReportLabelMax = 50;

struct ReportLabels {
    // "*ERR*" until read, as a missing file leaves them.
    std::array<std::string, kReportLabelCount> labels;

    ReportLabels();
    const std::string &Get(ReportLabel label) const { return labels[int(label)]; }
    // The one-line texts' label of event n (person 1 to 4, family 1 to 2).
    const std::string &ShortEventLabel(bool isFamily, int eventNumber) const;
};

// The INI key of each label, in table order.
const char *ReportLabelKey(ReportLabel label);

// Reads all 26 keys; tells "Unable to find file TARVISH.INI" when the file
// cannot be read (prompts may be null). Returns whether the file was read.
bool ReadReportLabels(ReportLabels &labels, const std::string &iniPath, UserPrompts *prompts);
