/*
 * Enforces the rules for adding items to the list. Every add first asks Room, which refuses a
 * closed list and marks it truncated when one growth step plus the kept room would pass the
 * collection limit. Fits then checks all four coordinates against the signed 32-bit range before
 * they are narrowed. ShiftUp checks every item before it moves any.
 */
#include "reports/charts/chart_items.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

bool Fits(std::initializer_list<std::int64_t> values) {
    for (std::int64_t v : values)
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
    return true;
}

}  // namespace

bool ChartItemList::Room() {
    if (Closed()) return false;
    // With no kept room an add succeeds while the size is at most 16360, so the list holds up to
    // 16361 items; KeepRoom(1) stops it one item earlier, and KeepRoom(0) frees that slot again.
    if (items_.size() + kGrowth + keptRoom_ > kCollectionLimit) {
        truncated_ = true;
        return false;
    }
    return true;
}

bool ChartItemList::AddText(ChartFont font, std::string text, std::int64_t x, std::int64_t y,
                            std::int64_t right, std::int64_t bottom) {
    if (!Room()) return false;
    if (!Fits({x, y, right, bottom})) {
        outOfRange_ = true;
        return false;
    }
    ChartItem item;
    item.kind = ChartItem::Kind::Text;
    item.font = font;
    item.x1 = std::int32_t(x);
    item.y1 = std::int32_t(y);
    item.x2 = std::int32_t(right);
    item.y2 = std::int32_t(bottom);
    item.text = std::move(text);
    items_.push_back(std::move(item));
    return true;
}

bool ChartItemList::AddLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (!Room()) return false;
    if (!Fits({x1, y1, x2, y2})) {
        outOfRange_ = true;
        return false;
    }
    ChartItem item;
    item.kind = ChartItem::Kind::Line;
    item.x1 = std::int32_t(x1);
    item.y1 = std::int32_t(y1);
    item.x2 = std::int32_t(x2);
    item.y2 = std::int32_t(y2);
    items_.push_back(std::move(item));
    return true;
}

bool ChartItemList::ShiftUp(std::int64_t distance) {
    // All items are checked in 64 bits first, so nothing wraps, and nothing moves when any
    // coordinate would leave the range.
    for (const ChartItem &item : items_)
        if (!Fits({std::int64_t(item.y1) - distance, std::int64_t(item.y2) - distance})) {
            outOfRange_ = true;
            return false;
        }
    for (ChartItem &item : items_) {
        item.y1 = std::int32_t(item.y1 - distance);
        item.y2 = std::int32_t(item.y2 - distance);
    }
    return true;
}

std::int64_t ChartItemList::RightMost() const {
    std::int64_t most = 0;
    // Starts from 0, so an empty list, or one lying wholly left of 0, gives 0.
    for (const ChartItem &item : items_) most = std::max<std::int64_t>(most, item.Right());
    return most;
}

std::int64_t ChartItemList::BottomMost() const {
    std::int64_t most = 0;
    for (const ChartItem &item : items_) most = std::max<std::int64_t>(most, item.Bottom());
    return most;
}
