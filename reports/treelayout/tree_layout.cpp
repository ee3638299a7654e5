/*
 * Turns the families' boxes and the people's child-to-parent links on the canvas into printable
 * items for a grid of pages. The constructor finds the extent of placed boxes. Scale then picks
 * canvas units per pixel and per page, Build fills items_ in scaled pixels, and Origins sets where
 * each page column and row starts, pulling seams back to boxes they would cut. The constructor
 * repeats this with a slightly smaller drawing while the seams need more pages than the first
 * grid. PageItems then shifts the shared item list onto one page. The text readers check the
 * options block's fields before any of this.
 */
#include "reports/treelayout/tree_layout.h"

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "persist/tree_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Coordinates stay well inside 32 bits even after a page's origin and
// margins are applied to them.
constexpr double kCoordinateLimit = 1 << 30;
// A text line this far down is far outside any box; a larger step would
// only overflow.
constexpr double kLineStepLimit = 1 << 20;
// The largest magnification: 10 printer pixels per canvas unit across.
constexpr double kSmallestScale = 0.1;

// Strips spaces and tabs at both ends, then one leading '+', which std::from_chars would otherwise
// reject; so " +2 " reads as 2.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

// Accepts only text that parses whole as a finite number of at least 0: " 1.5" gives 1.5, while
// "1.5x", "inf", "nan", "-1" and an empty field give none.
std::optional<double> ReadLineSpacing(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0)
        return std::nullopt;
    return value;
}

// Accepts a whole number above 0 written alone: "3" gives 3, while "0", "-2", "2.5" and a number
// too big for 64 bits give none.
std::optional<std::int64_t> ReadPageCount(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Reads the three text fields in order and stops at the first that fails, leaving settings
// untouched. Only after all three read are the switches (each true when nonzero) and the numbers
// copied in.
TreeLayoutField ReadTreeLayoutSettings(const TreeLayoutOptions &options,
                                       TreeLayoutSettings &settings) {
    const std::optional<double> spacing = ReadLineSpacing(options.lineSpacing.Get());
    if (!spacing) return TreeLayoutField::LineSpacing;
    const std::optional<std::int64_t> wide = ReadPageCount(options.pagesWide.Get());
    if (!wide) return TreeLayoutField::PagesWide;
    const std::optional<std::int64_t> tall = ReadPageCount(options.pagesTall.Get());
    if (!tall) return TreeLayoutField::PagesTall;
    settings.familyCode = options.familyCode != 0;
    settings.marriageDetails = options.marriageDetails != 0;
    settings.childrenIcons = options.childrenIcons != 0;
    settings.lineSpacing = *spacing;
    settings.femaleLinesDotted = options.femaleLinesDotted != 0;
    settings.fatherSurname = options.fatherSurname != 0;
    settings.bothSurnames = options.bothSurnames != 0;
    settings.fullNames = options.fullNames != 0;
    settings.pagesWide = *wide;
    settings.pagesTall = *tall;
    settings.keepAspect = options.keepAspectRatio != 0;
    return TreeLayoutField::None;
}

// Widens the extent over every family that has a box; people and unplaced families add nothing,
// and when no box is found the starting values are never returned.
std::optional<CanvasExtent> PlacedExtent(const FamilyTree &tree) {
    CanvasExtent extent{32767, 32767, -1, -1};
    bool any = false;
    tree.ForEach([&](const TreeRecord &record) {
        if (!record.IsFamily()) return;
        const auto &box = static_cast<const Family &>(record).boxRect;
        if (!box) return;
        any = true;
        // A rectangle read the wrong way round still counts by its corners.
        extent.minX = std::min({extent.minX, int(box->left), int(box->right)});
        extent.minY = std::min({extent.minY, int(box->top), int(box->bottom)});
        extent.maxX = std::max({extent.maxX, int(box->left), int(box->right)});
        extent.maxY = std::max({extent.maxY, int(box->top), int(box->bottom)});
    });
    if (!any) return std::nullopt;
    return extent;
}

TreeLayout::TreeLayout(const FamilyTree &tree, const TreeLayoutSettings &settings,
                       const LayoutPage &page, const ModelContext &context)
    : page_(page) {
    const std::optional<CanvasExtent> extent = PlacedExtent(tree);
    // With no placed box, a tree with no families is told apart from one whose families all lack a
    // box, so the message can say which.
    if (!extent) {
        bool anyFamily = false;
        tree.ForEach([&](const TreeRecord &record) { anyFamily = anyFamily || record.IsFamily(); });
        problem_ = anyFamily ? TreeLayoutProblem::NotPlaced : TreeLayoutProblem::NoFamilies;
        return;
    }
    extent_ = *extent;
    // Seams moved back to the boxes they would cut can ask for a page more
    // than the grid; the tree is then drawn a little smaller, so that the
    // pages asked for still hold it.
    int wanted = 0, wantedRows = 0;
    double shrink = 1;
    // Allows up to 13 passes, each at a scale 1.03 times the last. After the pass with tries at
    // 12, about 1.43 times the first scale, the grid is kept even if it is still larger than the
    // first.
    for (int tries = 0;; ++tries) {
        problem_ = TreeLayoutProblem::None;
        items_.clear();
        Scale(page, settings, shrink);
        if (problem_ != TreeLayoutProblem::None) break;
        // The grid Scale gives on the first pass, before any seam moves, is the target that every
        // later pass is measured against.
        if (tries == 0) {
            wanted = columns_;
            wantedRows = rows_;
        }
        if (!Build(tree, settings, context)) {
            problem_ = TreeLayoutProblem::TooLarge;
            items_.clear();
            break;
        }
        originsX_ = Origins(true);
        originsY_ = Origins(false);
        columns_ = int(originsX_.size());
        rows_ = int(originsY_.size());
        pagesNeeded_ = std::int64_t(columns_) * rows_;
        // Origins may add a column or row when seams are pulled back; the loop stops as soon as
        // both counts fit the first grid.
        if ((columns_ <= wanted && rows_ <= wantedRows) || tries == 12) break;
        shrink *= 1.03;
    }
    // Origins stops one past kMaxLayoutPages, so an overlong row or column shows up here as too
    // many pages.
    if (problem_ == TreeLayoutProblem::None && pagesNeeded_ > kMaxLayoutPages) {
        problem_ = TreeLayoutProblem::TooManyPages;
        items_.clear();
    }
    // On any problem the grid is emptied, so PageItems returns nothing for every page.
    if (problem_ != TreeLayoutProblem::None) {
        columns_ = rows_ = 0;
        originsX_.clear();
        originsY_.clear();
    }
}

// Walks the canvas from the extent's least coordinate, a page's units at a time, turning each
// start into scaled pixels. It stops once the next start would reach the far edge, or once more
// than kMaxLayoutPages origins exist.
std::vector<int> TreeLayout::Origins(bool across) const {
    const double scale = across ? scaleX_ : scaleY_;
    const double units = across ? pageUnitsX_ : pageUnitsY_;
    const double least = across ? extent_.minX : extent_.minY;
    const double most = across ? extent_.maxX : extent_.maxY;
    const int span = across ? page_.pageWidth - page_.marginLeft - page_.marginRight
                            : page_.pageHeight - page_.marginTop - page_.marginBottom;
    std::vector<int> origins;
    double canvas = least;
    for (;;) {
        const int origin = int(std::lround(canvas / scale));
        origins.push_back(origin);
        if (!(canvas + units < most) || std::int64_t(origins.size()) > kMaxLayoutPages) break;
        double next = canvas + units;
        const int edge = origin + span;
        int back = int(std::lround(next / scale));
        // Among boxes that start inside this page but run past its printable edge, the nearest
        // start becomes the next origin, so that box begins the next page. Example: scale 2,
        // origin 0, span 498, natural next origin 500; a box from 450 to 520 sets back to 450 and
        // the next canvas start to 900.
        for (const LayoutItem &item : items_) {
            if (item.kind != LayoutItem::Box) continue;
            const int from = across ? item.left : item.top, to = across ? item.right : item.bottom;
            // Requiring from > origin keeps every origin past the last, so the walk moves on even
            // when a box is wider than a page.
            if (from > origin && from < back && to > edge) back = from;
        }
        // Only a seam pulled back changes the step; otherwise next stays exactly one page's units
        // on, free of pixel rounding.
        if (back < int(std::lround(next / scale))) next = back * scale;
        canvas = next;
    }
    return origins;
}

std::string TreeLayout::ProblemText() const {
    switch (problem_) {
    case TreeLayoutProblem::None: return {};
    case TreeLayoutProblem::NoFamilies: return "No families in tree.";
    case TreeLayoutProblem::NotPlaced: return kNotPlacedBatchText;
    case TreeLayoutProblem::TooManyPages:
        return "The tree layout would need " + std::to_string(pagesNeeded_) +
               " pages; at most " + std::to_string(kMaxLayoutPages) +
               " can be printed. Choose fewer pages.";
    case TreeLayoutProblem::TooLarge:
        return "The tree layout is too large to print at this scale. Choose fewer pages.";
    }
    return {};
}

// Sets scaleX_ and scaleY_ as canvas units per printer pixel, so that the extent spread over the
// pages asked for just fills their printable size less 2 pixels. Example: an extent 1000 wide on 2
// pages with a printable width of 502 gives width 500 and scaleX_ 1000 / 1000 = 1.
void TreeLayout::Scale(const LayoutPage &page, const TreeLayoutSettings &settings,
                       double shrink) {
    const double width = std::max(1, page.pageWidth - page.marginLeft - page.marginRight - 2);
    const double height = std::max(1, page.pageHeight - page.marginTop - page.marginBottom - 2);
    const double extentX = extent_.maxX - extent_.minX;
    const double extentY = extent_.maxY - extent_.minY;
    // Down the page, the smallest scale follows the ratio of the printer's resolutions, so one
    // canvas unit at the limit takes the same length of paper each way.
    const double aspect = page.resolutionY > 0 ? double(page.resolutionX) / page.resolutionY : 1.0;
    const double smallestY = kSmallestScale * aspect;
    scaleX_ = extentX / (width * double(settings.pagesWide));
    scaleY_ = extentY / (height * double(settings.pagesTall));
    // A small tree would be blown up to fill the pages. When both directions would magnify more
    // than the limit allows, both are held at it; a single direction below the limit is left
    // alone.
    if (scaleX_ < kSmallestScale && scaleY_ < smallestY) {
        scaleX_ = kSmallestScale;
        scaleY_ = smallestY;
    }
    // A row or column of boxes all at one coordinate has no extent there;
    // a scale of 0 would put every point at infinity.
    if (!(scaleX_ > 0)) scaleX_ = kSmallestScale;
    if (!(scaleY_ > 0)) scaleY_ = smallestY;
    // Keeping the aspect uses the larger scale both ways, so the direction that needs more room
    // decides and the other has space to spare.
    if (settings.keepAspect) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    scaleX_ *= shrink;
    scaleY_ *= shrink;

    // Units per page and the pages they need; rounding the units down must
    // not add a sliver of a page beyond those asked for.
    auto grid = [](double extent, double pixels, double scale, std::int64_t asked, int &units,
                   std::int64_t &count) {
        // Canvas units per page are rounded. When rounding down makes the count exceed the pages
        // asked for, one more unit per page is tried. Example: extent 1000, 301 pixels, 3 pages
        // asked: scale 1000/903, so 333 units need 4 pages and 334 need 3.
        double perPage = std::max(1.0, std::round(pixels * scale));
        count = std::max<std::int64_t>(1, std::int64_t(std::ceil(extent / perPage)));
        if (count > asked && perPage + 1 <= kCoordinateLimit) {
            perPage += 1;
            count = std::max<std::int64_t>(1, std::int64_t(std::ceil(extent / perPage)));
        }
        units = int(std::min(perPage, kCoordinateLimit));
    };
    std::int64_t columns = 0, rows = 0;
    grid(extentX, width, scaleX_, settings.pagesWide, pageUnitsX_, columns);
    grid(extentY, height, scaleY_, settings.pagesTall, pageUnitsY_, rows);
    pagesNeeded_ = columns * rows;
    // Returning here leaves columns_, rows_ and lineStep_ as they were; the constructor then
    // breaks without building items.
    if (pagesNeeded_ > kMaxLayoutPages) {
        problem_ = TreeLayoutProblem::TooManyPages;
        return;
    }
    columns_ = int(columns);
    rows_ = int(rows);
    // Example: a spacing of 0.7 with a 50-pixel line height gives 35 pixels from one text line to
    // the next.
    lineStep_ = int(std::lround(std::min(settings.lineSpacing * page.lineHeight, kLineStepLimit)));
}

namespace {

// Canvas to scaled pixels, watching for coordinates that would not fit.
struct Scaler {
    double scaleX, scaleY;
    bool fits = true;

    // The negated comparison also catches NaN and infinities. A failing value yields 0 and clears
    // fits, so Build can finish its pass and report the failure once.
    int Value(double v) {
        if (!(std::fabs(v) < kCoordinateLimit)) {
            fits = false;
            return 0;
        }
        return int(std::lround(v));
    }
    int X(double x) { return Value(x / scaleX); }
    int Y(double y) { return Value(y / scaleY); }
};

// Gives the married label, then the date, then the place, with ", " only when both are present and
// a closing "."; gives nothing when neither is known. Example: date 1 May 1900 and place York give
// the label followed by " 1 May 1900, York.".
std::string MarriageText(const Family &family, const ModelContext &context) {
    const std::string date = DateValueToText(family.marriage.date.get(),
                                             context.dates.dateOutputFormat, false, kDateTextMax,
                                             context.dates);
    const std::string &place = family.marriage.place;
    if (date.empty() && place.empty()) return {};
    std::string text = context.labels.Get(ReportLabel::Married2) + " " + date;
    if (!date.empty() && !place.empty()) text += ", ";
    return text + place + ".";
}

std::string FullName(const Person *person) {
    return person ? person->firstNames + " " + person->surname : std::string(" ");
}

}  // namespace

bool TreeLayout::Build(const FamilyTree &tree, const TreeLayoutSettings &settings,
                       const ModelContext &context) {
    // Marker and corner sizes are fixed in canvas units and scaled like everything else, so they
    // shrink with the tree.
    Scaler s{scaleX_, scaleY_};
    const int markerWidth = s.X(7);
    const int markerHeight = s.Y(9);
    const int cornerWidth = s.X(16);
    const int cornerHeight = s.Y(16);

    auto lines = [&](const Person &person) {
        // Only people with a child point and sex 1 or 2 get lines. Each marriage gives one line,
        // from the child point to that family's father point for sex 1 or mother point for sex 2,
        // and is skipped where that point is unset.
        if (!person.childPoint || (person.sex != 1 && person.sex != 2)) return;
        const CanvasPoint from = *person.childPoint;
        for (const Family *family : person.marriages) {
            const auto &to = person.sex == 1 ? family->fatherPoint : family->motherPoint;
            if (!to) continue;
            LayoutItem item;
            item.kind = LayoutItem::Line;
            item.code = person.code.number;
            item.dotted = person.sex == 2 && settings.femaleLinesDotted;
            item.left = s.X(from.x);
            item.top = s.Y(from.y);
            item.right = s.X(to->x);
            item.bottom = s.Y(to->y);
            items_.push_back(std::move(item));
        }
    };

    auto box = [&](const Family &family) {
        if (!family.boxRect) return;
        const BoxRect &r = *family.boxRect;
        LayoutItem outline;
        outline.kind = LayoutItem::Box;
        outline.code = family.code.number;
        outline.left = s.X(r.left);
        outline.top = s.Y(r.top);
        // Width and height are scaled on their own and added to the scaled corner, so boxes of
        // equal canvas size get the same pixel size wherever they sit.
        outline.right = outline.left + s.X(r.right - r.left);
        outline.bottom = outline.top + s.Y(r.bottom - r.top);
        outline.cornerWidth = cornerWidth;
        outline.cornerHeight = cornerHeight;
        const int areaLeft = outline.left + 3, areaRight = outline.right - 3;
        const int areaTop = outline.top + 2, areaBottom = outline.bottom - 2;
        items_.push_back(outline);

        if (settings.childrenIcons) {
            for (const Person *child : family.children) {
                if (!child->childPoint || (child->sex != 1 && child->sex != 2)) continue;
                LayoutItem marker;
                marker.kind = LayoutItem::Marker;
                marker.code = child->code.number;
                marker.female = child->sex == 2;
                const int x = s.X(child->childPoint->x), y = s.Y(child->childPoint->y);
                // The marker is centred across on the child's point and sits just above it, its
                // bottom on the point.
                marker.left = x - markerWidth / 2;
                marker.right = marker.left + markerWidth;
                marker.top = y - markerHeight;
                marker.bottom = y;
                items_.push_back(std::move(marker));
            }
        }

        // Each text moves the next line down by lineStep_, whether or not it is kept. All texts of
        // a box share its inner area as their clip, so lines running below the box are still kept.
        int lineTop = areaTop;
        auto text = [&](std::string value, bool centred) {
            LayoutItem item;
            item.kind = LayoutItem::Text;
            item.code = family.code.number;
            item.centred = centred;
            item.left = areaLeft;
            item.top = areaTop;
            item.right = areaRight;
            item.bottom = areaBottom;
            item.x = centred ? areaLeft + (areaRight - areaLeft) / 2 : areaLeft;
            item.y = lineTop;
            item.text = std::move(value);
            lineTop += lineStep_;
            // A box too small for any text draws none.
            if (areaRight > areaLeft && areaBottom > areaTop) items_.push_back(std::move(item));
        };
        // Text lines run down in this order: code, father's surname when known, both surnames,
        // father's and mother's full names on two lines, then marriage details when there are any.
        if (settings.familyCode) text(family.boxCodeText, true);
        if (settings.fatherSurname && family.father && !family.father->surname.empty())
            text(family.father->surname, true);
        if (settings.bothSurnames) text(family.boxNamesText, true);
        if (settings.fullNames) {
            text(FullName(family.father), false);
            text("= " + FullName(family.mother), false);
        }
        if (settings.marriageDetails) {
            std::string married = MarriageText(family, context);
            if (!married.empty()) text(std::move(married), false);
        }
    };

    // People first, so that the boxes cover the ends of the lines.
    tree.ForEach([&](const TreeRecord &record) {
        if (record.IsPerson()) lines(static_cast<const Person &>(record));
        else box(static_cast<const Family &>(record));
    });
    // A single box, line or marker coordinate out of range fails the whole build, which the
    // constructor reports as too large.
    if (!s.fits) return false;
    // Every page's origin must fit as well.
    for (int c = 1; c <= columns_ && s.fits; ++c)
        s.X((double(c - 1) * pageUnitsX_ + extent_.minX));
    for (int r = 1; r <= rows_ && s.fits; ++r) s.Y((double(r - 1) * pageUnitsY_ + extent_.minY));
    // A page origin moved a margin's width on must not leave the range either.
    s.X(double(extent_.maxX) + double(page_.pageWidth) * scaleX_);
    s.Y(double(extent_.maxY) + double(page_.pageHeight) * scaleY_);
    return s.fits;
}

// Shifts items so that the page's origin lands on the left and top margins, and drops those whose
// bounds, widened by a pixel for the pen, miss the printable area. Example: origin 450 and left
// margin 40 give dx -410, so an item at 460 lands at 50.
std::vector<LayoutItem> TreeLayout::PageItems(int column, int row) const {
    std::vector<LayoutItem> out;
    if (column < 1 || column > columns_ || row < 1 || row > rows_) return out;
    const int originX = originsX_[std::size_t(column - 1)];
    const int originY = originsY_[std::size_t(row - 1)];
    const int dx = page_.marginLeft - originX;
    const int dy = page_.marginTop - originY;
    // The printable area of the page: what the margin box clips to.
    const int clipLeft = page_.marginLeft, clipTop = page_.marginTop;
    const int clipRight = page_.pageWidth - page_.marginRight;
    const int clipBottom = page_.pageHeight - page_.marginBottom;
    for (const LayoutItem &item : items_) {
        int l = item.left + dx, r = item.right + dx, t = item.top + dy, b = item.bottom + dy;
        // A line's ends may run either way; its pen is a pixel wide.
        const int minX = std::min(l, r), maxX = std::max(l, r) + 1;
        const int minY = std::min(t, b), maxY = std::max(t, b) + 1;
        // The comparisons are inclusive of the edge: an item whose last pixel is just left of
        // clipLeft has maxX equal to clipLeft and is left out.
        if (maxX <= clipLeft || minX >= clipRight || maxY <= clipTop || minY >= clipBottom)
            continue;
        LayoutItem moved = item;
        moved.left = l, moved.right = r, moved.top = t, moved.bottom = b;
        // Only texts carry an anchor apart from their rectangle, so only they move x and y as
        // well.
        if (item.kind == LayoutItem::Text) {
            moved.x += dx;
            moved.y += dy;
        }
        out.push_back(std::move(moved));
    }
    return out;
}
