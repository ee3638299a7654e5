// A full consistency check of the tree, for tests and debugging.
#include "model/family_tree.h"

#include "model/records.h"
#include "model/record_text.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

namespace {

// Counts by address; never follows a pointer it is given.
template <class List, class T> std::size_t CountOf(const List &list, const T *value) {
    return std::size_t(std::count_if(list.begin(), list.end(),
                                     [&](const auto *item) { return item == value; }));
}

std::string Name(const TreeRecord *record) { return CodeText(record->code, false); }

}  // namespace

// CheckInvariants returns an empty string when every rule holds, otherwise the text of the first
// rule that failed. The checks never stop early; later failures are still tested, but their
// messages are dropped.
std::string FamilyTree::CheckInvariants() const {
    std::ostringstream err;
    // Only the first fault is reported; the rest usually follow from it.
    auto fail = [&](const std::string &what) {
        // tellp stays at zero only while nothing has been written, so the first message is kept
        // and every later one is ignored.
        if (err.tellp() == 0) err << what;
    };
    // This holds the addresses of the records the tree owns. Each pointer is tested against it
    // before any check reads through that pointer.
    std::unordered_set<const TreeRecord *> all;
    for (const auto &record : records_) all.insert(record.get());
    auto inTree = [&](const TreeRecord *record) { return all.count(record) != 0; };

    if (records_.size() > kMaxTreeRecords) fail("more records than the collection holds");
    if (capacity_ < records_.size()) fail("capacity below the record count");
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TreeRecord *r = records_[i].get();
        // Codes must rise strictly, so two records with the same code also fail here.
        if (i > 0 && !(records_[i - 1]->code < r->code)) fail("records out of code order at " + Name(r));
        if (r->code.kind > FamilyKind) fail("record of unknown kind");
        if (r->code.number == 0) fail("record without a number");
        // Persons are numbered against lastPersonCode and families against lastFamilyCode. A
        // number above its counter could be handed out a second time.
        const RecordCode &last = r->IsPerson() ? lastPersonCode : lastFamilyCode;
        if (r->code.number > last.number) fail(Name(r) + " above the allotted counter");
        // Find must return this very record, not merely some record with an equal code.
        if (Find(r->code.kind, r->code.number) != r) fail(Name(r) + " not found by its code");
    }
    // This counts every non-null slot in byNumber_. Together with the Find check above, an equal
    // count means the index holds no extra entries.
    std::size_t indexed = 0;
    for (const auto &index : byNumber_)
        for (const TreeRecord *r : index) indexed += r != nullptr;
    if (indexed != records_.size()) fail("the code index does not match the records");

    for (const auto &record : records_) {
        if (record->IsPerson()) {
            const Person *p = static_cast<const Person *>(record.get());
            for (const Family *f : p->marriages) {
                // The remaining checks read the family, so they are skipped for a pointer outside
                // the tree.
                if (!inTree(f)) {
                    fail(Name(p) + " lists a family that is not in the tree");
                    continue;
                }
                if (CountOf(p->marriages, f) != 1) fail(Name(p) + " lists " + Name(f) + " twice");
                if (CountOf(f->listedBy_, p) != 1)
                    fail(Name(f) + " does not know that " + Name(p) + " lists it");
                // Sex 1 must be the father and sex 2 the mother of each listed family. Sex 0 may
                // be listed but must hold neither role.
                if (p->sex == 1 && f->father != p) fail(Name(p) + " is male but not father of " + Name(f));
                if (p->sex == 2 && f->mother != p) fail(Name(p) + " is female but not mother of " + Name(f));
                if (p->sex == 0 && (f->father == p || f->mother == p))
                    fail(Name(p) + " of sex 0 is a parent of " + Name(f));
            }
            // Child links must point both ways, with the person listed exactly once. A child point
            // is allowed only together with a parent family.
            if (p->parentFamily) {
                if (!inTree(p->parentFamily)) fail(Name(p) + " has a parent family not in the tree");
                else if (CountOf(p->parentFamily->children, p) != 1)
                    fail(Name(p) + " is not listed once among its parent family's children");
            } else if (p->childPoint) {
                fail(Name(p) + " has a child point without a parent family");
            }
        } else {
            const Family *f = static_cast<const Family *>(record.get());
            // The else-if chain stops at the first failure, so a father outside the tree is never
            // read. The same order is used for the mother and the children below.
            if (f->father) {
                if (!inTree(f->father)) fail(Name(f) + " has a father not in the tree");
                else if (f->father->sex != 1) fail(Name(f) + " has a father who is not male");
                else if (CountOf(f->father->marriages, f) != 1)
                    fail(Name(f) + " is not listed once in its father's marriages");
            } else if (f->fatherPoint) {
                fail(Name(f) + " has a father point without a father");
            }
            if (f->mother) {
                if (!inTree(f->mother)) fail(Name(f) + " has a mother not in the tree");
                else if (f->mother->sex != 2) fail(Name(f) + " has a mother who is not female");
                else if (CountOf(f->mother->marriages, f) != 1)
                    fail(Name(f) + " is not listed once in its mother's marriages");
            } else if (f->motherPoint) {
                fail(Name(f) + " has a mother point without a mother");
            }
            for (const Person *c : f->children) {
                if (!inTree(c)) fail(Name(f) + " has a child not in the tree");
                else if (c->parentFamily != f) fail(Name(c) + " is a child of " + Name(f) + " without knowing it");
                else if (CountOf(f->children, c) != 1)
                    fail(Name(c) + " is listed twice in " + Name(f));
            }
            // listedBy_ is the reverse of the persons' marriages lists; each entry must be matched
            // by exactly one marriages entry.
            for (const Person *p : f->listedBy_) {
                if (!inTree(p)) fail(Name(f) + " is listed by a person not in the tree");
                else if (CountOf(p->marriages, f) != 1)
                    fail(Name(f) + " thinks " + Name(p) + " lists it");
            }
            // isSelected must be true exactly when the family appears once in the selection.
            if (f->isSelected != (CountOf(selection, f) == 1))
                fail(Name(f) + " selection flag out of step");
        }
    }
    // The selection and the redraw queue may hold only families owned by the tree.
    for (const Family *f : selection)
        if (!inTree(f)) fail("the selection holds a family not in the tree");
    for (const Family *f : redrawQueue)
        if (!inTree(f)) fail("the redraw queue holds a family not in the tree");
    return err.str();
}
