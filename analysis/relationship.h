// The blood relationship between two persons: their nearest common ancestor,
// the generations from it down to each of them, and the English phrase.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Person;
struct ModelContext;

inline constexpr const char *kNotBloodRelation = "is not a blood relation of";

struct Relationship {
    bool related = false;
    int gA = 0, gB = 0;  // generations from the first and second person up to the ancestor
    // The person named above the phrase and the one below it.
    const Person *upper = nullptr;
    const Person *lower = nullptr;
    std::string phrase;  // e.g. "is the 1st cousin once removed of"
};

// The phrase for counts gP >= gQ, P of the given sex (1 male).
std::string RelationPhrase(int gP, int gQ, std::uint8_t sexP);

// Walks the parent links only; ends on links that make a person his own
// ancestor, and takes the common ancestor fewest generations away from the
// two in all (on a tie, the one nearest to b, father's line first).
Relationship FindRelationship(const Person &a, const Person &b);

// The three lines shown top to bottom: the upper person's text, the phrase,
// the lower person's text.
std::array<std::string, 3> RelationshipLines(const Relationship &relationship,
                                             const ModelContext &context);
