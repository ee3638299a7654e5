// The tree layout report without a printer: the canvas as the user arranged
// it, scaled to a grid of pages, as a list of items (lines, boxes, child
// markers, texts) in page pixels, and the items of each page of the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FamilyTree;
struct ModelContext;
struct TreeLayoutOptions;

// The options of the report, read from the options block.
struct TreeLayoutSettings {
    bool familyCode = true;
    bool marriageDetails = false;
    bool childrenIcons = false;
    double lineSpacing = 0.7;
    bool femaleLinesDotted = true;
    bool fatherSurname = true;
    bool bothSurnames = false;
    bool fullNames = false;
    std::int64_t pagesWide = 1;
    std::int64_t pagesTall = 1;
    bool keepAspect = true;
};

// A line spacing: a number, not below 0.
std::optional<double> ReadLineSpacing(std::string_view text);
// A page count: a whole number above 0.
std::optional<std::int64_t> ReadPageCount(std::string_view text);

enum class TreeLayoutField { None, LineSpacing, PagesWide, PagesTall };
// The first field that does not read, or None with settings filled in.
TreeLayoutField ReadTreeLayoutSettings(const TreeLayoutOptions &options,
                                       TreeLayoutSettings &settings);

// The smallest and largest coordinates over all placed boxes.
struct CanvasExtent {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};
// None when no family has a box.
std::optional<CanvasExtent> PlacedExtent(const FamilyTree &tree);

// The printer's page as the print job measured it, in printer pixels.
struct LayoutPage {
    int pageWidth = 0, pageHeight = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int resolutionX = 0, resolutionY = 0;
    int lineHeight = 1;  // of the box text font
};

struct LayoutItem {
    enum Kind : std::uint8_t { Line, Box, Marker, Text };
    Kind kind = Line;
    bool dotted = false;   // a line of a woman with "dotted" chosen
    bool female = false;   // a marker
    bool centred = false;  // a text: x is its middle, otherwise its left end
    std::uint16_t code = 0;  // the person (line, marker) or family (box, text)
    // Line: (left, top) to (right, bottom) are its ends. Box and marker: the
    // rectangle, right and bottom exclusive. Text: the area that clips it.
    int left = 0, top = 0, right = 0, bottom = 0;
    int cornerWidth = 0, cornerHeight = 0;  // a box's corner ellipse
    int x = 0, y = 0;                       // a text's anchor and top
    std::string text;                       // UTF-8
};

// NoFamilies: the tree has none; NotPlaced: it has some, but none has a box yet.
enum class TreeLayoutProblem { None, NoFamilies, NotPlaced, TooManyPages, TooLarge };

// Told when the tree has families but none is on the canvas: in the program,
// and (naming the program) from the batch tool.
inline constexpr char kNotPlacedText[] =
    "No family has been placed on the canvas yet. Click on the canvas to place the families.";
inline constexpr char kNotPlacedBatchText[] =
    "No family has been placed on the canvas yet. Open the tree in the program and click on "
    "the canvas to place the families.";

// No grid is printed beyond this many pages.
inline constexpr std::int64_t kMaxLayoutPages = 4000;

class TreeLayout {
public:
    // Lays out the whole tree; on failure Problem() says why and there are
    // no pages.
    TreeLayout(const FamilyTree &tree, const TreeLayoutSettings &settings, const LayoutPage &page,
               const ModelContext &context);

    TreeLayoutProblem Problem() const { return problem_; }
    // The message for the user; empty when there is no problem.
    std::string ProblemText() const;

    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    int PageUnitsX() const { return pageUnitsX_; }
    int PageUnitsY() const { return pageUnitsY_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int LineStep() const { return lineStep_; }
    const CanvasExtent &Extent() const { return extent_; }
    // Pages that would have been needed, when there were too many.
    std::int64_t PagesNeeded() const { return pagesNeeded_; }

    // The items at the scale, before they are moved onto a page.
    const std::vector<LayoutItem> &Items() const { return items_; }
    // The items that meet the printable area of page (column, row), both
    // 1-based, in that page's pixels; in drawing order (lines first).
    std::vector<LayoutItem> PageItems(int column, int row) const;

private:
    // shrink above 1 draws the tree that much smaller than the pages asked
    // for would.
    void Scale(const LayoutPage &page, const TreeLayoutSettings &settings, double shrink);
    // Where each column (across) or row of pages starts, in scaled pixels: a
    // page as far on as the grid's units, or back at the edge of a box the
    // page before would cut, so that every box shows whole on some page.
    std::vector<int> Origins(bool across) const;
    bool Build(const FamilyTree &tree, const TreeLayoutSettings &settings,
               const ModelContext &context);

    TreeLayoutProblem problem_ = TreeLayoutProblem::None;
    CanvasExtent extent_;
    LayoutPage page_;
    double scaleX_ = 1, scaleY_ = 1;
    int pageUnitsX_ = 1, pageUnitsY_ = 1;
    int columns_ = 0, rows_ = 0;
    int lineStep_ = 0;
    std::int64_t pagesNeeded_ = 0;
    std::vector<LayoutItem> items_;
    std::vector<int> originsX_, originsY_;
};

// The grid and every page's items as JSON, for tests and the batch tool.
std::string TreeLayoutJson(const TreeLayout &layout);
