/*
 * Finds the nearest common blood ancestor of two persons and words their relationship.
 * FindRelationship maps one person's ancestors by depth with WalkAncestors and then walks the
 * other's, keeping the smallest total of generations. It orders the pair so the person further
 * from the ancestor comes first. RelationPhrase then looks the two capped counts up in
 * kRelationTable and adds ordinals, removals or greats for the generations beyond the cap.
 */
#include "analysis/relationship.h"

#include "analysis/text_search.h"
#include "model/record_text.h"
#include "model/records.h"

#include <unordered_map>
#include <vector>

namespace {

// One table cell. A cell with cousinBase set builds "Nth cousin k times removed"; any other cell
// gives the male or female word, prefixed with greats and "grand" when greatBase is set.
struct RelationEntry {
    const char *male;
    const char *female;
    int cousinBase;  // -1: absent
    int removedBase;
    int greatBase;
};

constexpr int kAbsent = -1;

// Indexed by the capped counts [cP][cQ]; only cP >= cQ is used.
const RelationEntry kRelationTable[4][4] = {
    {{"same person as", "same person as", kAbsent, kAbsent, kAbsent}, {}, {}, {}},
    {{"son", "daughter", kAbsent, kAbsent, kAbsent},
     {"brother", "sister", kAbsent, kAbsent, kAbsent}, {}, {}},
    {{"son", "daughter", kAbsent, kAbsent, 0},
     {"nephew", "niece", kAbsent, kAbsent, kAbsent},
     {"", "", 1, 0, kAbsent}, {}},
    {{"son", "daughter", kAbsent, kAbsent, 1},
     {"nephew", "niece", kAbsent, kAbsent, 0},
     {"", "", 1, 1, kAbsent},
     {"", "", 2, 0, kAbsent}},
};

// Splits a generation count into a table index of at most 3 and the excess; for example, g = 5
// gives c = 3 and x = 2.
void Cap(int g, int &c, int &x) {
    c = g <= 3 ? g : 3;
    x = g <= 3 ? 0 : g - 3;
}

// Teens take "th" whatever the last digit, so 11, 12, 13 and 111 end in "th", while 21 ends in
// "st" and 22 in "nd".
std::string Ordinal(int n) {
    std::string text = std::to_string(n);
    const int tens = (n / 10) % 10, last = n % 10;
    if (text.size() >= 2 && tens == 1) return text + "th";
    if (last == 1) return text + "st";
    if (last == 2) return text + "nd";
    if (last == 3) return text + "rd";
    return text + "th";
}

using Depths = std::unordered_map<const Person *, int>;

// Generations from p up to each of its ancestors, the fewest along any line.
// Breadth first with each person taken once, so wrong links that make a
// person his own ancestor end the walk instead of looping, and no depth of
// tree can exhaust the stack.
template <class Visit> void WalkAncestors(const Person &p, Visit &&visit) {
    Depths seen;
    std::vector<const Person *> level{&p}, next;
    seen.emplace(&p, 0);
    // Each level is visited whole before the next is built, so depths reach visit in ascending
    // order, and a false return stops the walk at once.
    for (int depth = 0; !level.empty(); ++depth) {
        for (const Person *person : level)
            if (!visit(*person, depth)) return;
        next.clear();
        for (const Person *person : level) {
            const Family *parents = person->parentFamily;
            if (!parents) continue;
            for (const Person *parent : {parents->father, parents->mother})
                if (parent && seen.emplace(parent, depth + 1).second) next.push_back(parent);
        }
        level.swap(next);
    }
}

}  // namespace

// For gP = 3 and gQ = 2, cell [3][2] with cousinBase 1 + 0 gives "1st cousin", and removed 1 + 0 -
// 0 = 1 adds "once removed", making "is the 1st cousin once removed of". For gP = 2 and gQ = 0,
// cell [2][0] has k = 0 and gives "is the grandson of" for a male.
std::string RelationPhrase(int gP, int gQ, std::uint8_t sexP) {
    int cP, xP, cQ, xQ;
    Cap(gP, cP, xP);
    Cap(gQ, cQ, xQ);
    const RelationEntry &entry = kRelationTable[cP][cQ];
    std::string text = "is the ";
    if (entry.cousinBase != kAbsent) {
        text += Ordinal(entry.cousinBase + xQ) + " cousin";
        const int removed = entry.removedBase + xP - xQ;
        if (removed > 0) {
            text += ' ';
            if (removed == 1) text += "once";
            else if (removed == 2) text += "twice";
            else text += std::to_string(removed) + " times";
            text += " removed";
        }
    } else {
        if (entry.greatBase != kAbsent) {
            const int k = entry.greatBase + xP;
            // k = 1 gives "great", k = 2 gives "greatgreat", and k of 3 or more gives "great"
            // followed by the number, such as "great3grand".
            if (k >= 1) text += "great";
            if (k == 2) text += "great";
            if (k >= 3) text += std::to_string(k);
            text += "grand";
        }
        text += sexP == 1 ? entry.male : entry.female;
    }
    // Only the same person, at 0 and 0, lacks " of".
    if (gP > 0 || gQ > 0) text += " of";
    return text;
}

Relationship FindRelationship(const Person &a, const Person &b) {
    Relationship r;
    int gA = -1, gB = -1;
    if (&a == &b) {
        gA = gB = 0;
    } else if (a.parentFamily && a.parentFamily == b.parentFamily) {
        gA = gB = 1;  // also when neither parent is recorded
    } else {
        Depths fromA;
        WalkAncestors(a, [&](const Person &p, int depth) {
            fromA.emplace(&p, depth);
            return true;
        });
        WalkAncestors(b, [&](const Person &p, int depth) {
            // Depths from b only grow, so once the depth alone reaches the best total, no later
            // ancestor can give a smaller one.
            if (gA >= 0 && depth >= gA + gB) return false;  // nothing nearer can follow
            auto found = fromA.find(&p);
            // Only a strictly smaller total replaces the best, so on a tie the first one found
            // stays: the one nearest b, and within one level the father's side before the
            // mother's.
            if (found != fromA.end() && (gA < 0 || found->second + depth < gA + gB)) {
                gA = found->second;
                gB = depth;
            }
            return true;
        });
    }
    // With no common ancestor, a stays upper, related stays false and the phrase states that there
    // is no blood relation.
    if (gA < 0) {
        r.upper = &a;
        r.lower = &b;
        r.phrase = kNotBloodRelation;
        return r;
    }
    r.related = true;
    r.gA = gA;
    r.gB = gB;
    // The person further from the ancestor is named first; of two equally
    // far, a man before a woman.
    const bool bFirst = gB > gA || (gA == gB && a.sex == 2 && b.sex == 1);
    r.upper = bFirst ? &b : &a;
    r.lower = bFirst ? &a : &b;
    // Passing the larger count first keeps RelationPhrase to the used half of the table, where cP
    // >= cQ.
    r.phrase = RelationPhrase(bFirst ? gB : gA, bFirst ? gA : gB, r.upper->sex);
    return r;
}

std::array<std::string, 3> RelationshipLines(const Relationship &relationship,
                                             const ModelContext &context) {
    return {relationship.upper ? PersonText(*relationship.upper, TextStandard, kResultTextMax, context)
                               : std::string(),
            relationship.phrase,
            relationship.lower ? PersonText(*relationship.lower, TextStandard, kResultTextMax, context)
                               : std::string()};
}
