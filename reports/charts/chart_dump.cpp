/*
 * Writes a laid-out chart as indented JSON, built by plain string concatenation. It starts with a
 * header holding the truncation flag, title offset and metrics. When a page grid and paper are
 * both given, it adds the page size, the grid shape and each page's origin and margins. It then
 * writes every item in list order: texts with their font name, escaped text and box, lines with
 * their two ends. In paged output each item also lists the pages PagesOfItem reports for it.
 */
#include "reports/charts/chart_dump.h"

#include "model/unicode_text.h"
#include "reports/charts/chart_layout.h"
#include "reports/charts/chart_pages.h"

#include <cstdio>

namespace {

// The UTF-8 text as it is, only quotes, backslashes and controls escaped;
// a malformed sequence becomes U+FFFD so that the output stays JSON.
std::string Quoted(const std::string &raw) {
    // Only invalid input gets a repaired copy; an empty repaired string, as for valid input,
    // selects the raw bytes.
    const std::string repaired = IsValidUtf8(raw) ? std::string() : ValidUtf8(raw);
    const std::string &text = repaired.empty() ? raw : repaired;
    std::string out = "\"";
    // Bytes are read unsigned, so UTF-8 bytes of 0x80 and up fall to the default branch and are
    // copied unchanged, which JSON allows.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

const char *FontName(ChartFont font) {
    switch (font) {
    case ChartFont::Title: return "title";
    case ChartFont::Names: return "names";
    case ChartFont::Details: return "details";
    }
    // Reached only for a value outside the three enumerators; the JSON then shows an empty font
    // name.
    return "";
}

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

std::string ChartItemsJson(const ChartLayout &layout, const ChartPageGrid *grid,
                           const ChartPaper *paper) {
    const ChartMetrics &m = layout.metrics;
    std::string out = "{\n";
    out += "  \"truncated\": " + std::string(layout.items.Truncated() ? "true" : "false") + ",\n";
    out += "  \"titleOffset\": " + Number(layout.titleOffset) + ",\n";
    out += "  \"metrics\": {\"namesLineHeight\": " + Number(m.namesLineHeight) +
           ", \"detailsLineHeight\": " + Number(m.detailsLineHeight) +
           ", \"gap\": " + Number(m.gap) + ", \"charWidth\": " + Number(m.charWidth) +
           ", \"insideX\": " + Number(m.insideX) + ", \"insideY\": " + Number(m.insideY) + "},\n";
    // Pages are written only when both are given; one alone counts as none.
    const bool paged = grid && paper;
    if (paged) {
        out += "  \"pageWidth\": " + Number(paper->pageWidth) + ",\n";
        out += "  \"pageHeight\": " + Number(paper->pageHeight) + ",\n";
        out += "  \"columns\": " + Number(grid->columns) + ",\n";
        out += "  \"rows\": " + Number(grid->rows) + ",\n";
        out += "  \"pages\": [";
        for (std::size_t i = 0; i < grid->pages.size(); ++i) {
            const ChartPage &p = grid->pages[i];
            // The first element gets a newline and indent, later ones a comma before them; an
            // empty array comes out as an opening bracket, a newline and the closing bracket.
            out += i ? ",\n    " : "\n    ";
            out += "{\"column\": " + Number(p.column) + ", \"row\": " + Number(p.row) +
                   ", \"x\": " + Number(p.pageX) + ", \"y\": " + Number(p.pageY) +
                   ", \"margins\": [" + Number(p.margins.left) + ", " + Number(p.margins.top) +
                   ", " + Number(p.margins.right) + ", " + Number(p.margins.bottom) + "]}";
        }
        out += "\n  ],\n";
    }
    out += "  \"items\": [";
    const auto &items = layout.items.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ChartItem &item = items[i];
        out += i ? ",\n    " : "\n    ";
        // A text's x2 and y2 are its measured extent, written as right and bottom; a line keeps
        // them as its second end.
        if (item.IsText()) {
            out += "{\"kind\": \"text\", \"font\": \"" + std::string(FontName(item.font)) +
                   "\", \"text\": " + Quoted(item.text) + ", \"x\": " + Number(item.x1) +
                   ", \"y\": " + Number(item.y1) + ", \"right\": " + Number(item.x2) +
                   ", \"bottom\": " + Number(item.y2);
        } else {
            out += "{\"kind\": \"line\", \"x1\": " + Number(item.x1) + ", \"y1\": " +
                   Number(item.y1) + ", \"x2\": " + Number(item.x2) + ", \"y2\": " +
                   Number(item.y2);
        }
        if (paged) {
            out += ", \"pages\": [";
            // The page numbers keep the order PagesOfItem returns; an item on no page gets an
            // empty list.
            const std::vector<int> pages = PagesOfItem(item, *grid, *paper);
            for (std::size_t k = 0; k < pages.size(); ++k)
                out += (k ? ", " : "") + Number(pages[k]);
            out += "]";
        }
        out += "}";
    }
    out += "\n  ]\n}\n";
    return out;
}
