/*
 * Computes tree canvas geometry in canvas units: box metrics from the font, grid snapping, the
 * rectangle and connection points of one family box, generation levels for unplaced families, and
 * the shift that keeps a dragged group on the canvas. PlaceQueuedFamilies assigns levels, sorts
 * the queued families by level and lays out each with LayoutFamilyBox, clearing its unplaced flag.
 * Every coordinate stored in a family passes through Coord and is clamped to the 16-bit range.
 */
#include "treeview/canvas_layout.h"

#include "model/record_text.h"
#include "model/records.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

std::int16_t Coord(long v) {
    return std::int16_t(std::clamp(v, long(SHRT_MIN), long(SHRT_MAX)));
}

}  // namespace

BoxMetrics BoxMetricsFrom(int wWidth, int wHeight) {
    BoxMetrics m;
    // With a W 12 units high and 10 wide, lineHeight is lround(9.6) = 10, boxHeight 34, gridStep
    // 68 and minBoxWidth 70, which are the defaults of BoxMetrics.
    m.lineHeight = int(std::lround(0.8 * wHeight));
    m.boxHeight = 2 * m.lineHeight + 14;
    m.minBoxWidth = 7 * wWidth;
    m.gridStep = 2 * m.boxHeight;
    return m;
}

int SnapY(int y, bool snapToGrid, int gridStep) {
    if (!snapToGrid || gridStep <= 0) return y;
    // lround rounds half away from zero: with step 68, y = 100 gives 68 and y = -34 gives -68.
    return int(std::lround(double(y) / gridStep)) * gridStep;
}

void LayoutFamilyBox(Family &family, int x, int y, bool keepWidth, const BoxLayoutRules &rules) {
    family.SetBoxCodeText(CodeText(family.code, false));
    family.SetBoxNamesText(FamilyText(family, TextSurnamesOnly, 60, *rules.context));

    long width = 0;
    if (keepWidth && family.boxRect)
        width = long(family.boxRect->right) - family.boxRect->left;
    else if (rules.textWidth)
        width = rules.textWidth(family.boxNamesText) + 10;

    const long left = x;
    const long top = SnapY(y, rules.snapToGrid, rules.metrics.gridStep);
    const long bottom = top + rules.metrics.boxHeight;
    const long n = long(family.children.size());
    // Each child needs 13 units, so five children give at least 73, and no box is narrower than
    // minBoxWidth even with no text width.
    width = std::max({width, 13 * n + 8, long(rules.metrics.minBoxWidth)});
    family.boxRect = BoxRect{Coord(left), Coord(top), Coord(left + width), Coord(bottom)};

    // Parent points sit 10 below the top, the father's at a quarter and the mother's at three
    // quarters of the width; an absent parent clears its point.
    if (family.father) family.fatherPoint = CanvasPoint{Coord(left + width / 4), Coord(top + 10)};
    else family.fatherPoint.reset();
    if (family.mother)
        family.motherPoint = CanvasPoint{Coord(left + 3 * (width / 4)), Coord(top + 10)};
    else family.motherPoint.reset();

    // Children are spread evenly along the bottom edge: width 100 with three children gives step
    // 25 and points at left + 25, 50 and 75.
    const long step = long(std::trunc(double(width) / double(n + 1) + 0.5));
    for (long k = 1; k <= n; ++k)
        family.children[std::size_t(k - 1)]->childPoint =
            CanvasPoint{Coord(left + k * step), Coord(bottom - 1)};
}

namespace {

// The recursion of level assignment, kept on the heap so that a long line of
// generations cannot exhaust the stack.
struct LevelFrame {
    Family *family;
    Family *from;
    int level;
    int stage = 0;  // 0 father's parents, 1 mother's parents, 2 children's marriages
    std::size_t child = 0;
    std::size_t marriage = 0;
};

// Walks from start up to the parents' families at one level less and down to the children's
// marriages at one level more, giving each unplaced, unassigned family a level; a family already
// placed or assigned stops the walk there.
void Assign(Family *start, int level, int &minLevel, int &maxLevel) {
    auto enter = [&](std::vector<LevelFrame> &stack, Family *f, Family *from, int l) {
        if (!f || !f->isUnplaced || f->layoutLevel != kLevelUnassigned) return;
        // The clamp keeps -32768 out, so a stored level never reads back as kLevelUnassigned.
        f->layoutLevel = std::int16_t(std::clamp(l, -32767, 32767));
        minLevel = std::min(minLevel, int(f->layoutLevel));
        maxLevel = std::max(maxLevel, int(f->layoutLevel));
        stack.push_back({f, from, int(f->layoutLevel)});
    };
    std::vector<LevelFrame> stack;
    enter(stack, start, nullptr, level);
    while (!stack.empty()) {
        // Each branch updates top and reads what it needs before calling enter, because push_back
        // may reallocate the stack and leave top dangling.
        LevelFrame &top = stack.back();
        Family *f = top.family;
        if (top.stage == 0) {
            top.stage = 1;
            Family *p = f->father ? f->father->parentFamily : nullptr;
            if (p != top.from) enter(stack, p, f, top.level - 1);
        } else if (top.stage == 1) {
            top.stage = 2;
            Family *p = f->mother ? f->mother->parentFamily : nullptr;
            if (p != top.from) enter(stack, p, f, top.level - 1);
        } else if (top.child < f->children.size()) {
            Person *child = f->children[top.child];
            if (top.marriage < child->marriages.size()) {
                Family *m = child->marriages[top.marriage++];
                Family *from = top.from;
                int l = top.level + 1;
                if (m != from) enter(stack, m, f, l);
            } else {
                ++top.child;
                top.marriage = 0;
            }
        } else {
            stack.pop_back();
        }
    }
}

}  // namespace

bool AssignPlacementLevels(const std::vector<Family *> &queue, int *minLevel, int *maxLevel) {
    int lo = SHRT_MAX, hi = SHRT_MIN;
    for (Family *f : queue)
        if (f->layoutLevel == kLevelUnassigned) Assign(f, 0, lo, hi);
    *minLevel = lo;
    *maxLevel = hi;
    // False when every queued family was already assigned or placed; minLevel then stays above
    // maxLevel.
    return lo <= hi;
}

void PlaceQueuedFamilies(const std::vector<Family *> &queue, int x, int y,
                         const BoxLayoutRules &rules) {
    int minLevel = 0, maxLevel = 0;
    if (!AssignPlacementLevels(queue, &minLevel, &maxLevel)) return;
    std::vector<Family *> byLevel;
    for (Family *f : queue)
        if (f->layoutLevel != kLevelUnassigned) byLevel.push_back(f);
    std::stable_sort(byLevel.begin(), byLevel.end(), [](const Family *a, const Family *b) {
        return a->layoutLevel < b->layoutLevel;
    });
    std::size_t i = 0;
    // Each level starts a row at x, 120 below the previous one; a row passing the canvas end wraps
    // to x = 10 and 80 down, and y wraps to 10. A level holding only families outside the queue
    // still moves y down.
    for (int level = minLevel; level <= maxLevel; ++level) {
        int rowX = x;
        for (; i < byLevel.size() && byLevel[i]->layoutLevel == level; ++i) {
            Family *f = byLevel[i];
            LayoutFamilyBox(*f, rowX, y, false, rules);
            f->isUnplaced = false;
            rowX = f->boxRect->right + 30;
            if (rowX > kCanvasSize) {
                rowX = 10;
                y += 80;
                if (y > kCanvasSize) y = 10;
            }
        }
        y += 120;
        if (y > kCanvasSize) y = 10;
    }
}

GroupShift ShiftIntoCanvas(const std::vector<ProposedBox> &boxes) {
    GroupShift shift;
    if (boxes.empty()) return shift;
    auto axis = [&](auto start, auto size) {
        long lo = 0, hi = 0;
        bool first = true;
        for (const ProposedBox &b : boxes) {
            long s = start(b), e = s + size(b);
            lo = first ? s : std::min(lo, s);
            hi = first ? e : std::max(hi, e);
            first = false;
        }
        long d = lo < 0 ? -lo : 0;
        // If the right end then passes the canvas, pull back by the overflow but never past a left
        // end of 0: lo = 50, hi = 15600 gives d = -50, and lo = 100, hi = 15600 gives d = -100.
        if (hi + d > kCanvasSize) d -= std::min(hi + d - kCanvasSize, lo + d);
        return int(d);
    };
    shift.dx = axis([](const ProposedBox &b) { return long(b.left); },
                    [](const ProposedBox &b) { return long(b.width); });
    shift.dy = axis([](const ProposedBox &b) { return long(b.top); },
                    [](const ProposedBox &b) { return long(b.height); });
    return shift;
}
