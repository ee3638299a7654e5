// The drawing items of a descendant or ancestral chart: texts and straight
// lines in signed 32-bit page coordinates, laid out once and then cut into
// a grid of pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The three fonts a chart draws its texts in.
enum class ChartFont : std::uint8_t { Title, Names, Details };

struct ChartItem {
    enum class Kind : std::uint8_t { Text, Line };
    Kind kind = Kind::Text;
    ChartFont font = ChartFont::Names;  // texts only
    // Text: top-left corner and the extent (right, bottom) measured with its
    // font. Line: the two ends.
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;  // UTF-8

    bool IsText() const { return kind == Kind::Text; }
    // The smallest box holding the item, ends included.
    std::int32_t Left() const { return x1 < x2 ? x1 : x2; }
    std::int32_t Top() const { return y1 < y2 ? y1 : y2; }
    std::int32_t Right() const { return x1 < x2 ? x2 : x1; }
    std::int32_t Bottom() const { return y1 < y2 ? y2 : y1; }
};

// A box in chart coordinates, right and bottom excluded.
struct ChartBlock {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// The list a chart is built into. It holds as many items as the tree's own
// collection can (16380 less one growth step); further items are dropped and
// the list remembers that it was truncated. An item whose coordinates leave
// the signed 32-bit range is refused as well, and the list remembers that.
class ChartItemList {
public:
    static constexpr std::size_t kCollectionLimit = 16380;
    static constexpr std::size_t kGrowth = 20;
    static constexpr std::size_t kInitialRoom = 200;

    ChartItemList() { items_.reserve(kInitialRoom); }

    // False when the item was dropped (list full, or out of range).
    bool AddText(ChartFont font, std::string text, std::int64_t x, std::int64_t y,
                 std::int64_t right, std::int64_t bottom);
    bool AddLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Moves every item up by distance (texts and both ends of lines); false,
    // with nothing moved, when a coordinate would leave the 32-bit range.
    bool ShiftUp(std::int64_t distance);

    // Keeps room for this many items after the list counts as full (the
    // title, added once the chart is laid out).
    void KeepRoom(std::size_t items) { keptRoom_ = items; }

    bool Truncated() const { return truncated_; }
    bool OutOfRange() const { return outOfRange_; }
    // Nothing more can be added: the layout may as well stop.
    bool Closed() const { return truncated_ || outOfRange_; }
    const std::vector<ChartItem> &Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }

    // The largest right and bottom over all items, starting from 0.
    std::int64_t RightMost() const;
    std::int64_t BottomMost() const;

private:
    bool Room();

    std::vector<ChartItem> items_;
    std::size_t keptRoom_ = 0;
    bool truncated_ = false;
    bool outOfRange_ = false;
};
