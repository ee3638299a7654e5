// The index: families and people, one paragraph each, by name (a sorted
// list that keeps a record's equal lines once) or by code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Family;
class FamilyTree;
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

// Ordered by the collation of the user's language, texts that collate equal
// by their bytes, equal texts by record number. A text equal to one already
// held for the same record is not added again: a person's two equal aliases
// give one line, two people of one name two.
class SortedTexts {
public:
    using Entry = std::pair<std::string, std::uint16_t>;

    void Insert(std::string text, std::uint16_t record) {
        entries_.emplace_back(std::move(text), record);
        sorted_ = false;
    }
    std::size_t Size() const { return Sorted().size(); }
    auto begin() const { return Sorted().begin(); }
    auto end() const { return Sorted().end(); }

private:
    // Sorted once, when first read: each ASCII text's collation key is made
    // once rather than at every comparison.
    const std::vector<Entry> &Sorted() const;

    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
};

std::string FamilyIndexLine(const Family &family, const IndexParameters &p,
                            const ModelContext &model);
std::string PersonIndexLine(const Person &person, const IndexParameters &p,
                            const ModelContext &model);
// One line per alias (by name only).
std::vector<std::string> AliasIndexLines(const Person &person, const IndexParameters &p,
                                         const ModelContext &model);

// Whether a chosen index has any record to list.
bool HasIndexLines(const FamilyTree &tree, const IndexParameters &p);

// Returns whether the last page holds something (never: it ends with a break).
bool WriteIndex(ReportRun &run, const IndexParameters &p);
