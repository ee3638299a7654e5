// Geometry of the tree canvas that needs no window: box metrics, snapping,
// the layout of one family box, placement by generation levels and the
// shift that keeps a dropped group on the canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Family;
class FamilyTree;
struct ModelContext;

inline constexpr int kCanvasSize = 15500;
inline constexpr std::int16_t kLevelUnassigned = -32768;

struct BoxMetrics {
    int lineHeight = 10;
    int boxHeight = 34;
    int minBoxWidth = 70;
    int gridStep = 68;
};

// From the width and height of "W" in the box font, in canvas units.
BoxMetrics BoxMetricsFrom(int wWidth, int wHeight);

// Round half away from zero to the grid; y unchanged when snapping is off.
int SnapY(int y, bool snapToGrid, int gridStep);

// What laying out a box needs besides the family.
struct BoxLayoutRules {
    BoxMetrics metrics;
    bool snapToGrid = false;
    // Width of a text in the box font, in canvas units.
    std::function<int(std::string_view)> textWidth;
    const ModelContext *context = nullptr;
};

void LayoutFamilyBox(Family &family, int x, int y, bool keepWidth, const BoxLayoutRules &rules);

// Gives every unassigned, unplaced family of queue (in its order) and the new
// families connected to it a generation level; returns false when none got one.
bool AssignPlacementLevels(const std::vector<Family *> &queue, int *minLevel, int *maxLevel);

// Places the queued families in rows by level starting at (x, y) and
// clears their unplaced flag. The queue is in placement order.
void PlaceQueuedFamilies(const std::vector<Family *> &queue, int x, int y,
                         const BoxLayoutRules &rules);

// Where each box of a dragged group goes: lefts and tops proposed for the
// boxes (widths and heights given), moved as one so that none lies at a
// negative coordinate and, where the group fits, none passes the canvas end.
struct GroupShift {
    int dx = 0, dy = 0;
};
struct ProposedBox {
    int left, top, width, height;
};
GroupShift ShiftIntoCanvas(const std::vector<ProposedBox> &boxes);
