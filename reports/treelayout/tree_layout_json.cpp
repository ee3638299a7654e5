/*
 * Serialises a computed tree layout to JSON: the scale, page units, grid size and line step at the
 * top, then one entry per page holding that page's items. Pages go row by row, with columns inside
 * each row. Column and row numbers start at 1, and the order matches the order the report prints
 * the pages in.
 */
#include "reports/treelayout/tree_layout.h"

#include "model/unicode_text.h"

#include <nlohmann/json.hpp>

namespace {

// Each kind writes its own key set. Lines use x1 to y2 plus dotted; boxes and markers use left to
// bottom. Text gives its anchor x and y and its clip rectangle as a four-number array of left,
// top, right and bottom. The code goes under "person" for lines and markers and under "family" for
// boxes and text.
nlohmann::json ItemJson(const LayoutItem &item) {
    nlohmann::json j;
    switch (item.kind) {
    case LayoutItem::Line:
        j = {{"kind", "line"}, {"person", item.code}, {"x1", item.left}, {"y1", item.top},
             {"x2", item.right}, {"y2", item.bottom}, {"dotted", item.dotted}};
        break;
    case LayoutItem::Box:
        j = {{"kind", "box"}, {"family", item.code}, {"left", item.left}, {"top", item.top},
             {"right", item.right}, {"bottom", item.bottom}, {"cornerWidth", item.cornerWidth},
             {"cornerHeight", item.cornerHeight}};
        break;
    case LayoutItem::Marker:
        j = {{"kind", "marker"}, {"person", item.code}, {"female", item.female},
             {"left", item.left}, {"top", item.top}, {"right", item.right},
             {"bottom", item.bottom}};
        break;
    case LayoutItem::Text:
        j = {{"kind", "text"}, {"family", item.code}, {"text", item.text},
             {"x", item.x}, {"y", item.y}, {"centred", item.centred},
             {"clip", {item.left, item.top, item.right, item.bottom}}};
        break;
    }
    return j;
}

}  // namespace

std::string TreeLayoutJson(const TreeLayout &layout) {
    nlohmann::json j;
    j["problem"] = layout.ProblemText();
    j["scaleX"] = layout.ScaleX();
    j["scaleY"] = layout.ScaleY();
    j["pageUnitsX"] = layout.PageUnitsX();
    j["pageUnitsY"] = layout.PageUnitsY();
    j["columns"] = layout.Columns();
    j["rows"] = layout.Rows();
    j["lineStep"] = layout.LineStep();
    nlohmann::json pages = nlohmann::json::array();
    for (int row = 1; row <= layout.Rows(); ++row)
        for (int column = 1; column <= layout.Columns(); ++column) {
            nlohmann::json items = nlohmann::json::array();
            for (const LayoutItem &item : layout.PageItems(column, row))
                items.push_back(ItemJson(item));
            pages.push_back({{"column", column}, {"row", row}, {"items", std::move(items)}});
        }
    j["pages"] = std::move(pages);
    // Texts go out as UTF-8 as they are; a malformed sequence becomes U+FFFD
    // instead of stopping the dump.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}
