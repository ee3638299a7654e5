/*
 * Lays out a descendant or ancestral chart as positioned texts, lines and text blocks.
 * ChartRequestFrom turns the dialog options into a request, and MeasureChart derives line heights,
 * the gap and widths from the font measures. LayoutChart runs LayoutOnce, which walks the tree
 * recursively with a ChartBuilder. Descendants grow downward and rightward from the title space;
 * ancestors grow upward from the top of the 32-bit range and are then shifted up to sit below the
 * title. When the item list overflows, LayoutChart searches for the deepest generation limit that
 * still fits.
 */
#include "reports/charts/chart_layout.h"

#include "model/date_value.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Most characters of the unknown-spouse label that are drawn.
constexpr std::size_t kUnknownMax = 60;
constexpr std::size_t kUserFieldMax = 255;
// Ancestral charts start at this y and grow upward; minY starts here too, so every drawn person
// lowers it.
constexpr std::int64_t kTop32 = std::numeric_limits<std::int32_t>::max();

int Round(double value) { return int(std::lround(value)); }

// "date, place": the date in the output format, the place after it.
std::string DatePlaceText(const Event &event, const ModelContext &context) {
    std::string text = DateValueToText(event.date.get(), context.dates.dateOutputFormat, false,
                                       kDateTextMax, context.dates);
    if (!text.empty() && !event.place.empty()) text += ", ";
    text += event.place;
    return text;
}

std::string EventText(const std::string &label, const Event &event, const ModelContext &context) {
    return label + " " + DatePlaceText(event, context);
}

// Recursive walker that emits into one ChartLayout: depth_ counts generations from the root at 0,
// onLine_ flags the people on the current path, and block_ gathers the box of the texts emitted
// since the last EndBlock.
class ChartBuilder {
public:
    ChartBuilder(const ChartRequest &request, const ChartMeasure &measure,
                 const ModelContext &context, const std::function<bool()> &cancelled,
                 ChartLayout &layout)
        : request_(request), measure_(measure), context_(context), cancelled_(cancelled),
          layout_(layout), metrics_(layout.metrics), onLine_(65536, false) {}

    // Both return whether the person was drawn (not stopped by a check).
    bool Descendants(const Person &p, std::int64_t x, std::int64_t y, std::int64_t barY,
                     bool root, std::int64_t &maxX, std::int64_t &lineX);
    bool Ancestors(const Person &p, std::int64_t x, std::int64_t y, std::int64_t barY, bool root,
                   std::int64_t &maxX, std::int64_t &lineX);

    // Lowest parents-bar y seen by Ancestors, which is the chart's top before the shift; it stays
    // kTop32 for a descendant chart.
    std::int64_t minY = kTop32;

private:
    // Cancellation is polled only until it first answers true; layout_.cancelled then keeps that
    // answer.
    bool Stopped() {
        if (layout_.items.Closed()) return true;
        if (!layout_.cancelled && cancelled_ && cancelled_()) layout_.cancelled = true;
        return layout_.cancelled;
    }
    // With limit 2 the root (depth 0), its children (1) and its grandchildren (2) are drawn, and
    // depth 3 is refused; kChartDepthMax caps the depth even when the limit is 0, which means no
    // limit.
    bool BeyondLimit() const {
        const int limit = request_.generationLimit;
        return (limit > 0 && depth_ > limit) || depth_ > kChartDepthMax;
    }
    // Decides whether a stub line toward the next generation is drawn: with limit 2 there is none
    // at depth 2.
    bool GoesFurther() const {
        return request_.generationLimit == 0 || depth_ < request_.generationLimit;
    }
    void Emit(ChartFont font, std::string text, std::int64_t x, std::int64_t y,
              std::int64_t &maxX) {
        // An empty text adds nothing and leaves maxX alone, though callers still advance their y.
        if (text.empty()) return;
        const std::int64_t width = measure_.TextWidth(font, text);
        const std::int64_t height = measure_.TextHeight(font);
        const bool added = layout_.items.AddText(font, std::move(text), x, y, x + width, y + height);
        // maxX grows by the width plus one character even when the list refused the item, so
        // positions do not depend on which items were dropped.
        maxX = std::max(maxX, x + width + metrics_.charWidth);
        if (!added) return;
        // A block whose right is not past its left counts as empty, so the first added text starts
        // a new box.
        if (block_.right <= block_.left) {
            block_ = {x, y, x + width, y + height};
        } else {
            block_.left = std::min(block_.left, x);
            block_.top = std::min(block_.top, y);
            block_.right = std::max(block_.right, x + width);
            block_.bottom = std::max(block_.bottom, y + height);
        }
    }
    // The texts emitted since the last call form one block.
    void EndBlock() {
        if (block_.right > block_.left) layout_.blocks.push_back(block_);
        block_ = ChartBlock();
    }
    // The result is not needed here: a refused line sets the list's flags, which Stopped reads.
    void Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        layout_.items.AddLine(x1, y1, x2, y2);
    }
    std::string CodeLabel(const TreeRecord &record) const {
        return request_.codes ? CodeText(record.code, true) : std::string();
    }
    std::vector<std::string> DetailLines(const Person &p) const;
    // Marks a person as being on the current line; false when he already was.
    bool Enter(const Person &p) {
        // onLine_ is indexed by the person's code number and holds 65536 flags.
        if (onLine_[p.code.number]) return false;
        onLine_[p.code.number] = true;
        return true;
    }
    void Leave(const Person &p) { onLine_[p.code.number] = false; }

    const ChartRequest &request_;
    const ChartMeasure &measure_;
    const ModelContext &context_;
    const std::function<bool()> &cancelled_;
    ChartLayout &layout_;
    const ChartMetrics &metrics_;
    int depth_ = 0;
    std::vector<bool> onLine_;
    ChartBlock block_;
};

// Lines come in a fixed order: birth, baptism, death, burial, then user fields 1 and 2.
std::vector<std::string> ChartBuilder::DetailLines(const Person &p) const {
    std::vector<std::string> lines;
    const ReportLabels &labels = context_.labels;
    const struct {
        bool on;
        const Event &event;
        ReportLabel label;
    } events[] = {
        {request_.birth, p.birth, ReportLabel::Born2},
        {request_.baptism, p.baptism, ReportLabel::Baptised2},
        {request_.death, p.death, ReportLabel::Died2},
        {request_.burial, p.burial, ReportLabel::Buried2},
    };
    for (const auto &e : events)
        if (e.on && e.event.HasValue()) lines.push_back(EventText(labels.Get(e.label), e.event, context_));
    const bool fields[] = {request_.userField1, request_.userField2};
    for (int n = 1; n <= 2; ++n) {
        std::size_t valueLength = 0;
        // Both fields are formatted even when switched off; a field is shown only when it is on
        // and UserFieldText reports a non-zero value length.
        std::string text = UserFieldText(p, n, kUserFieldMax, context_, &valueLength);
        if (fields[n - 1] && valueLength > 0) lines.push_back(std::move(text));
    }
    return lines;
}

bool ChartBuilder::Descendants(const Person &p, std::int64_t x, std::int64_t y,
                               std::int64_t barY, bool root, std::int64_t &maxX,
                               std::int64_t &lineX) {
    // Set before the checks, so a refused person reports no width (maxX equals x) and the caller's
    // curX stays put.
    maxX = x;
    lineX = x + metrics_.charWidth;
    if (Stopped() || BeyondLimit()) return false;
    std::int64_t curX = x, curY = y;
    std::int64_t ownLineX = lineX;
    const std::int64_t gap = metrics_.gap;
    // Stub from the parents' bar at barY down one gap to this person's top, which the caller
    // places at the bar plus one gap.
    if (!root) Line(ownLineX, barY + gap, ownLineX, barY);

    const bool surname = request_.childSurnames || root;
    std::string text = CodeLabel(p) + p.firstNames;
    // With wrapping, the first names and the surname get separate lines; otherwise they share one
    // line, which keeps a trailing space when the surname is left out.
    if (request_.wrapSurnames && surname) {
        Emit(ChartFont::Names, std::move(text), curX, curY, maxX);
        curY += metrics_.namesLineHeight;
        text.clear();
    } else {
        text += ' ';
    }
    if (surname) text += p.surname;
    Emit(ChartFont::Names, std::move(text), curX, curY, maxX);
    curY += metrics_.namesLineHeight;
    for (std::string &line : DetailLines(p)) {
        Emit(ChartFont::Details, std::move(line), curX, curY, maxX);
        curY += metrics_.detailsLineHeight;
    }
    EndBlock();

    // Met again below himself: a wrong link; his families are not repeated.
    const bool entered = Enter(p);
    // Every marriage starts at this y, just under the person's details; the marriages stand side
    // by side, each to the right of the previous family's children.
    const std::int64_t savedY = curY;
    std::int64_t blockLineX = ownLineX;
    for (std::size_t m = 0; entered && m < p.marriages.size() && !Stopped(); ++m) {
        const Family &f = *p.marriages[m];
        curY = savedY;
        std::string married = context_.labels.Get(ReportLabel::Married2) + " ";
        if (request_.marriage && f.marriage.HasValue())
            married += DatePlaceText(f.marriage, context_) + " ";
        married += CodeLabel(f);
        Emit(ChartFont::Details, std::move(married), curX, curY, maxX);
        curY += metrics_.detailsLineHeight;
        if (request_.divorce && f.divorce.HasValue()) {
            std::string divorced = EventText(context_.labels.Get(ReportLabel::Divorced2),
                                             f.divorce, context_) + " ";
            Emit(ChartFont::Details, std::move(divorced), curX, curY, maxX);
            curY += metrics_.detailsLineHeight;
        }

        // A person of sex 1 is shown with the family's mother, any other value with the father.
        const Person *spouse = p.sex == 1 ? f.mother : f.father;
        if (spouse) {
            std::string name = CodeLabel(*spouse) + spouse->firstNames;
            if (request_.wrapSurnames) {
                Emit(ChartFont::Names, std::move(name), curX, curY, maxX);
                curY += metrics_.namesLineHeight;
                name.clear();
            } else {
                name += ' ';
            }
            name += spouse->surname;
            Emit(ChartFont::Names, std::move(name), curX, curY, maxX);
            curY += metrics_.namesLineHeight;
            for (std::string &line : DetailLines(*spouse)) {
                Emit(ChartFont::Details, std::move(line), curX, curY, maxX);
                curY += metrics_.detailsLineHeight;
            }
        } else {
            // With wrapping, the second Emit gets an empty string and draws nothing, but curY
            // still advances, so the block is as tall as a wrapped known spouse.
            std::string name(FirstChars(context_.labels.Get(ReportLabel::Unknown), kUnknownMax));
            if (request_.wrapSurnames) {
                Emit(ChartFont::Names, std::move(name), curX, curY, maxX);
                curY += metrics_.namesLineHeight;
                name.clear();
            }
            Emit(ChartFont::Names, std::move(name), curX, curY, maxX);
            curY += metrics_.namesLineHeight;
        }
        EndBlock();

        // The children's bar lies one gap below the family block, and the children start one more
        // gap below it, where their stubs end.
        const std::int64_t childBarY = curY + gap;
        if (!f.children.empty() && GoesFurther())
            Line(blockLineX, childBarY - gap, blockLineX, childBarY);
        bool anyDrawn = false;
        std::int64_t lastChildLineX = 0;
        for (const Person *child : f.children) {
            if (Stopped()) break;
            std::int64_t childMaxX = 0, childLineX = 0;
            ++depth_;
            const bool drawn = Descendants(*child, curX, curY + 2 * gap, childBarY, false,
                                           childMaxX, childLineX);
            --depth_;
            // A refused child returns a maxX equal to curX, so it takes no room.
            curX = childMaxX;
            if (drawn) {
                anyDrawn = true;
                lastChildLineX = childLineX;
            }
        }
        // A single child starts at curX, so its lineX equals blockLineX and its stub continues the
        // family's line without a bar; with two or more, the bar runs to the last drawn child's
        // line.
        if (anyDrawn && f.children.size() >= 2)
            Line(blockLineX, childBarY, lastChildLineX, childBarY);
        // The next marriage starts right of both this family's texts and its children, and
        // blockLineX moves along with it.
        curX = std::max(curX, maxX);
        blockLineX = curX + metrics_.charWidth;
    }
    // Leaving the path lets the same person be drawn in full again when reached through another
    // branch.
    if (entered) Leave(p);
    maxX = std::max({maxX, curX, x + 2 * std::int64_t(metrics_.charWidth)});
    lineX = ownLineX;
    return true;
}

bool ChartBuilder::Ancestors(const Person &p, std::int64_t x, std::int64_t y, std::int64_t barY,
                             bool root, std::int64_t &maxX, std::int64_t &lineX) {
    // Here y is the person's bottom, and the texts are placed upward from it.
    maxX = x;
    lineX = x + metrics_.charWidth;
    if (Stopped() || BeyondLimit()) return false;
    std::int64_t curX = x, curY = y;
    const std::int64_t gap = metrics_.gap;
    // Stub from the child's bar at barY up one gap toward this person's bottom.
    if (!root) Line(lineX, barY - gap, lineX, barY);

    std::vector<std::string> details = DetailLines(p);
    // Details are emitted last to first while moving up, so they read top-down in the order
    // DetailLines gives.
    for (auto line = details.rbegin(); line != details.rend(); ++line) {
        curY -= metrics_.detailsLineHeight;
        Emit(ChartFont::Details, std::move(*line), curX, curY, maxX);
    }

    // Met again above himself: a wrong link; his parents are not repeated.
    // A parent family with neither parent known has nobody to draw a line to.
    const bool entered = Enter(p);
    const Family *parents = entered ? p.parentFamily : nullptr;
    if (parents && !parents->father && !parents->mother) parents = nullptr;
    const int limit = request_.generationLimit;
    // The surname shows with childSurnames, where the known line ends (no parents), and on the
    // topmost drawn generation, where depth equals a non-zero limit.
    const bool showSurname =
        request_.childSurnames || !parents || (limit != 0 && depth_ == limit);
    // The wrapped surname sits above the details and below the first names, the same reading order
    // as the descendant chart.
    if (request_.wrapSurnames && showSurname) {
        curY -= metrics_.namesLineHeight;
        Emit(ChartFont::Names, p.surname, curX, curY, maxX);
    }
    std::string text = CodeLabel(p) + p.firstNames;
    if (!request_.wrapSurnames && showSurname) (text += ' ') += p.surname;
    curY -= metrics_.namesLineHeight;
    Emit(ChartFont::Names, std::move(text), curX, curY, maxX);
    EndBlock();

    // With namesHeight 20: namesLineHeight 22 and gap 10, so the bar is at curY − 22 + 9 = curY −
    // 13, the parents' bottom is at curY − 22, and this person's stub runs from curY − 3 up to the
    // bar.
    const std::int64_t parentsBarY =
        curY - metrics_.namesLineHeight + Round(metrics_.namesHeight / 2.2);
    // Taken for every person, with parents or without, so minY ends above the highest name drawn.
    minY = std::min(minY, parentsBarY);
    if (parents && GoesFurther()) Line(lineX, parentsBarY + gap, lineX, parentsBarY);
    if (parents) {
        // The father starts at curX, so his lineX equals this person's and his stub continues the
        // same line; the mother follows right of his subtree.
        if (parents->father && !Stopped()) {
            std::int64_t fatherMaxX = 0, fatherLineX = 0;
            ++depth_;
            Ancestors(*parents->father, curX, curY - metrics_.namesLineHeight, parentsBarY, false,
                      fatherMaxX, fatherLineX);
            --depth_;
            curX = fatherMaxX;
        }
        if (parents->mother && !Stopped()) {
            std::int64_t motherMaxX = 0, motherLineX = 0;
            ++depth_;
            const bool drawn = Ancestors(*parents->mother, curX, curY - metrics_.namesLineHeight,
                                         parentsBarY, false, motherMaxX, motherLineX);
            --depth_;
            curX = motherMaxX;
            // The bar runs from this person's line right to the mother's; a refused mother gets
            // none.
            if (drawn) Line(lineX, parentsBarY, motherLineX, parentsBarY);
        }
    }
    if (entered) Leave(p);
    maxX = std::max({maxX, curX, x + 2 * std::int64_t(metrics_.charWidth)});
    return true;
}

}  // namespace

// A non-zero option counts as on; an unreadable generation count gives 0, meaning no limit. The
// title and margins keep the request's defaults.
ChartRequest ChartRequestFrom(const ChartOptions &options, bool descendants) {
    ChartRequest request;
    request.descendants = descendants;
    request.codes = options.codes != 0;
    request.childSurnames = options.childSurnames != 0;
    request.birth = options.birth != 0;
    request.baptism = options.baptism != 0;
    request.death = options.death != 0;
    request.burial = options.burial != 0;
    request.userField1 = options.userField1 != 0;
    request.userField2 = options.userField2 != 0;
    request.marriage = options.marriage != 0;
    request.divorce = options.divorce != 0;
    request.wrapSurnames = options.wrapSurnames != 0;
    request.insideMargins = options.insideMargins != 0;
    if (!ReadGenerationLimit(options.generations.Get(), request.generationLimit))
        request.generationLimit = 0;
    return request;
}

// Spaces or tabs around an optional '+' and decimal digits: " +3 " gives 3. Empty text, "3x", "-1"
// or a value beyond int fail and leave limit unchanged, while "0" is accepted.
bool ReadGenerationLimit(std::string_view text, int &limit) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return false;
    limit = value;
    return true;
}

// Line heights are 1.1 times the font heights, and the gap is a names line height less
// namesHeight/1.7, at least 2: namesHeight 20 gives 22 and 22 − 12 = 10. The inside margins are
// set only when asked for.
ChartMetrics MeasureChart(const ChartMeasure &measure, bool insideMargins) {
    ChartMetrics m;
    m.namesHeight = measure.TextHeight(ChartFont::Names);
    m.detailsHeight = measure.TextHeight(ChartFont::Details);
    m.titleHeight = measure.TextHeight(ChartFont::Title);
    m.namesLineHeight = Round(m.namesHeight * 1.1);
    m.detailsLineHeight = Round(m.detailsHeight * 1.1);
    m.gap = std::max(2, m.namesLineHeight - Round(m.namesHeight / 1.7));
    m.charWidth = measure.MaxCharWidth(ChartFont::Names);
    if (insideMargins) {
        m.insideX = std::max(m.charWidth, measure.MaxCharWidth(ChartFont::Details));
        m.insideY = std::max(m.namesHeight, m.detailsHeight);
    }
    return m;
}

namespace {

ChartLayout LayoutOnce(const Person &root, const ChartRequest &request,
                       const ChartMeasure &measure, const ModelContext &context,
                       const std::function<bool()> &cancelled) {
    ChartLayout layout;
    layout.metrics = MeasureChart(measure, request.insideMargins);
    const ChartMetrics &m = layout.metrics;
    // The title is added last (its place above an ancestral chart is known
    // only then) but must never be the item that no longer fits.
    if (!request.title.empty()) layout.items.KeepRoom(1);
    ChartBuilder builder(request, measure, context, cancelled, layout);
    // Room above the chart's top for the margin and 2.5 title heights: marginTop 100 and
    // titleHeight 30 give 175.
    const std::int64_t titleSpace = request.marginTop + Round(m.titleHeight * 2.5);
    std::int64_t maxX = 0, lineX = 0;
    if (request.descendants) {
        builder.Descendants(root, request.marginLeft, titleSpace, 0, true, maxX, lineX);
        layout.titleOffset = 0;
    } else {
        builder.Ancestors(root, request.marginLeft, kTop32, 0, true, maxX, lineX);
        // The ancestors grew upward from kTop32; shifting by this offset moves minY to titleSpace,
        // where a descendant chart starts.
        layout.titleOffset = builder.minY - titleSpace;
    }
    // Frees the kept slot for the title, which is added next.
    layout.items.KeepRoom(0);
    if (!request.title.empty() && !layout.items.OutOfRange()) {
        // After the shift by titleOffset the title lands at marginTop.
        const std::int64_t y = request.marginTop + layout.titleOffset;
        const std::int64_t right =
            request.marginLeft + measure.TextWidth(ChartFont::Title, request.title);
        if (layout.items.AddText(ChartFont::Title, request.title, request.marginLeft, y, right,
                                 y + m.titleHeight))
            layout.blocks.push_back({request.marginLeft, y, right, y + m.titleHeight});
    }
    // Blocks move only when the items did, which keeps them in step; for a descendant chart the
    // offset is 0.
    if (!layout.items.OutOfRange() && layout.items.ShiftUp(layout.titleOffset))
        for (ChartBlock &block : layout.blocks) {
            block.top -= layout.titleOffset;
            block.bottom -= layout.titleOffset;
        }
    return layout;
}

}  // namespace

ChartLayout LayoutChart(const Person &root, const ChartRequest &request,
                        const ChartMeasure &measure, const ModelContext &context,
                        const std::function<bool()> &cancelled) {
    ChartLayout layout = LayoutOnce(root, request, measure, context, cancelled);
    // Only a truncated layout is retried; one that fits, failed on range or was cancelled is
    // final.
    if (!layout.items.Truncated() || layout.items.OutOfRange() || layout.cancelled) return layout;
    // Too many items: the deepest generation limit whose chart fits, found by
    // halving between a limit known to fit and one known not to.
    int fits = 0;
    int fails = request.generationLimit > 0 ? std::min(request.generationLimit, kChartDepthMax)
                                            : kChartDepthMax;
    ChartLayout best;
    // With limit 10 overflowing: 5 fits, 7 fails, 6 fits, and the search stops with the limit-6
    // chart and truncatedAt 6. A trial that goes out of range counts as failing.
    while (fails - fits > 1) {
        const int limit = fits + (fails - fits) / 2;
        ChartRequest cut = request;
        cut.generationLimit = limit;
        ChartLayout tried = LayoutOnce(root, cut, measure, context, cancelled);
        // A cancelled trial is returned as it is.
        if (tried.cancelled) return tried;
        if (!tried.items.Truncated() && !tried.items.OutOfRange()) {
            fits = limit;
            best = std::move(tried);
        } else {
            fails = limit;
        }
    }
    // An overflowing requested limit of 1 never enters the loop and also ends here, with the
    // truncated first layout.
    if (fits == 0) return layout;  // not even the first generation fits
    best.truncatedAt = fits;
    return best;
}
