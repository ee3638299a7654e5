// The figures of the tree statistics: file, counts, generations, earliest
// date, biggest family and oldest person, each as the text shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class FamilyTree;
struct ModelContext;

// A living person counts as the oldest only up to this many days of age.
inline constexpr std::int32_t kLivingSpanMaxDays = 54712;

struct TreeStatistics {
    std::string fileName;
    std::string fileSize;  // "1234 bytes"; empty without a file or when it cannot be measured
    std::string people;
    std::string male;
    std::string female;
    std::string families;
    std::string generations;  // "3 from [P1] John Smith"
    std::string earliestDate;
    std::string biggestFamily;
    std::string oldestPerson;
};

struct StatisticsField {
    const char *label;
    int editId;  // the read-only edit that shows the value
    const std::string *value;
};

// The fields in display order: Filename, File size, People, Male, Female,
// Families, Generations, Earliest date, Biggest family, Oldest person.
std::array<StatisticsField, 10> StatisticsFields(const TreeStatistics &statistics);

// todayDayNumber is the day number of the current date (living persons' age).
TreeStatistics ComputeStatistics(const FamilyTree &tree, const ModelContext &context,
                                 std::int32_t todayDayNumber);
// The same with today's date.
TreeStatistics ComputeStatistics(const FamilyTree &tree, const ModelContext &context);
