// The index: families and people, one paragraph each, by name (a sorted
// list that keeps equal lines once) or by code.
#pragma once

#include <set>
#include <string>
#include <vector>

class Family;
class Person;
class ReportRun;
struct IndexOptions;
struct ModelContext;

struct IndexParameters {
    bool byName = true;
    bool familyIndex = true, familyPersonCodes = false, marriageDetails = false;
    bool personIndex = true, personCodes = false, birthDetails = false, deathDetails = false;
    bool aliases = false;
};

IndexParameters IndexParametersFrom(const IndexOptions &options);

// Ordered by plain character codes; a text equal to one already held is
// not added again.
class SortedTexts {
public:
    void Insert(std::string text) { texts_.insert(std::move(text)); }
    std::size_t Size() const { return texts_.size(); }
    auto begin() const { return texts_.begin(); }
    auto end() const { return texts_.end(); }

private:
    std::set<std::string> texts_;  // std::string compares as unsigned bytes
};

std::string FamilyIndexLine(const Family &family, const IndexParameters &p,
                            const ModelContext &model);
std::string PersonIndexLine(const Person &person, const IndexParameters &p,
                            const ModelContext &model);
// One line per alias (by name only).
std::vector<std::string> AliasIndexLines(const Person &person, const IndexParameters &p,
                                         const ModelContext &model);

// Returns whether the last page holds something (never: it ends with a break).
bool WriteIndex(ReportRun &run, const IndexParameters &p);
