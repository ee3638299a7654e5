// The chart layouts on a fixed measure: exact positions of small charts,
// the rules of names, spouses, generations and marriages, and charts built
// on wrong links or very deep lines that must still end.
#include "chart_fixture.h"
#include "model/unicode_text.h"

#include "model/record_text.h"

#include <chrono>
#include <limits>

namespace {

struct Expected {
    bool text;
    std::string content;
    std::int64_t x1, y1, x2, y2;  // text: x, y and width unused (x2, y2 = 0)
};

// "G12": a letter and a number.
std::string Numbered(char letter, int number) {
    std::string text = std::to_string(number);
    text.insert(text.begin(), letter);
    return text;
}

void ExpectItems(const ChartLayout &layout, const std::vector<Expected> &expected) {
    const auto &items = layout.items.Items();
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(std::string("item ") + std::to_string(i));
        const ChartItem &item = items[i];
        const Expected &e = expected[i];
        ASSERT_EQ(item.IsText(), e.text);
        if (e.text) {
            EXPECT_EQ(item.text, e.content);
            EXPECT_EQ(item.x1, e.x1);
            EXPECT_EQ(item.y1, e.y1);
            EXPECT_EQ(item.x2, e.x1 + 10 * std::int64_t(e.content.size()));
        } else {
            EXPECT_EQ(item.x1, e.x1);
            EXPECT_EQ(item.y1, e.y1);
            EXPECT_EQ(item.x2, e.x2);
            EXPECT_EQ(item.y2, e.y2);
        }
    }
}

}  // namespace

// Names line 22, details line 11, gap 10, character width 12; the chart
// starts below the title space of 2.5 title heights (100).
TEST_F(ChartTree, DescendantChartPlacesEveryItemByTheRules) {
    Person *ann = AddPerson(2, "Ann", "Root");
    Person *bob = AddPerson(1, "Bob", "Smith");
    Person *cy = AddPerson(1, "Cy", "Smith");
    Person *di = AddPerson(2, "Di", "Smith");
    AddFamily(bob, ann, {cy, di});
    const ChartLayout layout = Layout(*ann, Request(true));
    EXPECT_EQ(layout.metrics.namesLineHeight, 22);
    EXPECT_EQ(layout.metrics.detailsLineHeight, 11);
    EXPECT_EQ(layout.metrics.gap, 10);
    EXPECT_EQ(layout.metrics.charWidth, 12);
    ExpectItems(layout, {
        {true, "Ann", 100, 150, 0, 0},
        {true, "Root", 100, 172, 0, 0},
        {true, "m. ", 100, 194, 0, 0},
        {true, "Bob", 100, 205, 0, 0},
        {true, "Smith", 100, 227, 0, 0},
        {false, "", 112, 249, 112, 259},  // couple down to the children's bar
        {false, "", 112, 269, 112, 259},  // first child up to the bar
        {true, "Cy", 100, 269, 0, 0},
        {true, "Smith", 100, 291, 0, 0},
        {false, "", 174, 269, 174, 259},
        {true, "Di", 162, 269, 0, 0},  // right of her brother's block
        {true, "Smith", 162, 291, 0, 0},
        {false, "", 112, 259, 174, 259},  // the bar over both children
    });
    EXPECT_FALSE(layout.items.Truncated());
    EXPECT_EQ(layout.titleOffset, 0);
}

// Built upwards from the bottom of the coordinate range, then moved up so
// that the highest bar stands below the title space.
TEST_F(ChartTree, AncestralChartPlacesFatherAndMotherAbove) {
    Person *tom = AddPerson(1, "Tom", "Kid");
    Person *pa = AddPerson(1, "Pa", "Kid");
    Person *ma = AddPerson(2, "Ma", "Old");
    AddFamily(pa, ma, {tom});
    const ChartLayout layout = Layout(*tom, Request(false));
    ExpectItems(layout, {
        {true, "Kid", 100, 251, 0, 0},
        {true, "Tom", 100, 229, 0, 0},
        {false, "", 112, 226, 112, 216},  // up to the parents' bar
        {false, "", 112, 206, 112, 216},  // father down to the bar
        {true, "Kid", 100, 185, 0, 0},
        {true, "Pa", 100, 163, 0, 0},
        {false, "", 154, 206, 154, 216},
        {true, "Old", 142, 185, 0, 0},
        {true, "Ma", 142, 163, 0, 0},
        {false, "", 112, 216, 154, 216},  // the parents' bar
    });
    EXPECT_EQ(layout.titleOffset, std::int64_t(std::numeric_limits<std::int32_t>::max()) - 273);
}

TEST_F(ChartTree, TitleStandsAtTheTopMargin) {
    Person *tom = AddPerson(1, "Tom", "Kid");
    AddFamily(AddPerson(1, "Pa", "Kid"), nullptr, {tom});
    for (bool descendants : {true, false}) {
        ChartRequest request = Request(descendants);
        request.title = "The title";
        const ChartLayout layout = Layout(*tom, request);
        const ChartItem *title = Text(layout, "The title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font, ChartFont::Title);
        EXPECT_EQ(title->x1, 100);
        EXPECT_EQ(title->y1, 50);
        for (const ChartItem &item : layout.items.Items())
            if (&item != title) {
                EXPECT_GE(item.Top(), 150) << descendants;
            }
    }
}

TEST_F(ChartTree, SiblingsSideBySideAndDescendantsBelow) {
    Person *root = AddPerson(1, "Root", "A");
    std::vector<Person *> children;
    for (const char *name : {"One", "Two", "Three", "Four"}) children.push_back(AddPerson(1, name, "A"));
    AddFamily(root, AddPerson(2, "Wife", "B"), {children[0], children[1], children[2], children[3]});
    Person *grandchild = AddPerson(2, "Grand", "A");
    AddFamily(children[1], AddPerson(2, "Wife2", "C"), {grandchild});
    const ChartLayout layout = Layout(*root, Request(true));
    const ChartItem *previous = nullptr;
    for (const char *name : {"One", "Two", "Three", "Four"}) {
        const ChartItem *item = Text(layout, name);
        ASSERT_NE(item, nullptr);
        EXPECT_GT(item->y1, Text(layout, "Root")->y1);
        if (previous) {
            EXPECT_EQ(item->y1, previous->y1) << name;
            EXPECT_GT(item->x1, previous->x1) << name;
        }
        previous = item;
    }
    const ChartItem *grand = Text(layout, "Grand");
    ASSERT_NE(grand, nullptr);
    EXPECT_GT(grand->y1, Text(layout, "Two")->y1);
    EXPECT_GE(grand->x1, Text(layout, "Two")->x1);
    // Three starts right of the whole block of Two, his wife and daughter included.
    EXPECT_GE(Text(layout, "Three")->x1, Text(layout, "Wife2")->x2);
    EXPECT_GE(Text(layout, "Three")->x1, grand->x2);
    // No two texts overlap.
    const auto &items = layout.items.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const ChartItem &a = items[i], &b = items[j];
            if (!a.IsText() || !b.IsText()) continue;
            EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                << a.text << " overlaps " << b.text;
        }
}

TEST_F(ChartTree, GenerationLimitOfOneShowsChildrenWithoutStubsBelow) {
    Person *root = AddPerson(1, "Root", "A");
    Person *child = AddPerson(1, "Child", "A");
    Person *other = AddPerson(2, "Other", "A");
    AddFamily(root, AddPerson(2, "Wife", "B"), {child, other});
    Person *grandchild = AddPerson(1, "Grand", "A");
    AddFamily(child, AddPerson(2, "Daughter-in-law", "C"), {grandchild});
    ChartRequest request = Request(true);
    request.generationLimit = 1;
    const ChartLayout layout = Layout(*root, request);
    EXPECT_TRUE(TextsNamed(layout, "Grand").empty());
    // The child's own marriage is shown...
    ASSERT_NE(Text(layout, "Daughter-in-law"), nullptr);
    // ...but no line starts below it.
    const std::int64_t childBottom = Text(layout, "C")->y2;
    for (const ChartItem &line : Lines(layout))
        EXPECT_LT(line.Bottom(), childBottom) << line.x1 << "," << line.y1;

    request.generationLimit = 0;
    EXPECT_EQ(TextsNamed(Layout(*root, request), "Grand").size(), 1u);
}

TEST_F(ChartTree, AncestralGenerationLimitKeepsTheTopSurnames) {
    Person *tom = AddPerson(1, "Tom", "Kid");
    Person *pa = AddPerson(1, "Pa", "Kid");
    Person *grandpa = AddPerson(1, "Grandpa", "Kid");
    AddFamily(pa, AddPerson(2, "Ma", "Old"), {tom});
    AddFamily(grandpa, nullptr, {pa});
    ChartRequest request = Request(false);
    request.childSurnames = false;
    request.generationLimit = 1;
    const ChartLayout limited = Layout(*tom, request);
    EXPECT_TRUE(TextsNamed(limited, "Grandpa").empty());
    // Pa has parents of his own, but his is the top generation shown.
    EXPECT_EQ(TextsNamed(limited, "Kid").size(), 1u);
    EXPECT_EQ(TextsNamed(limited, "Old").size(), 1u);

    request.generationLimit = 0;
    const ChartLayout all = Layout(*tom, request);
    ASSERT_EQ(TextsNamed(all, "Grandpa").size(), 1u);
    // Only the top of the line keeps the surname: Tom and Pa show forenames alone.
    EXPECT_EQ(TextsNamed(all, "Kid").size(), 1u);
    EXPECT_GT(Text(all, "Kid")->y1, Text(all, "Grandpa")->y1);  // the surname below
}

TEST_F(ChartTree, ChildSurnamesOffLeavesSpousesTheirSurnames) {
    Person *root = AddPerson(1, "Root", "Line");
    Person *child = AddPerson(1, "Kid", "Line");
    AddFamily(child, AddPerson(2, "Bride", "Other"), {});
    AddFamily(root, AddPerson(2, "Wife", "Else"), {child});
    ChartRequest request = Request(true);
    request.childSurnames = false;
    request.wrapSurnames = false;
    const ChartLayout layout = Layout(*root, request);
    EXPECT_NE(Text(layout, "Root Line"), nullptr);  // the chosen person keeps it
    EXPECT_NE(Text(layout, "Kid "), nullptr);
    EXPECT_NE(Text(layout, "Wife Else"), nullptr);
    EXPECT_NE(Text(layout, "Bride Other"), nullptr);
}

TEST_F(ChartTree, UnknownSpouseTakesTwoNameLinesWhenWrapping) {
    Person *root = AddPerson(1, "Root", "A");
    Family *family = AddFamily(root, nullptr, {});
    family->SetEvent(1, MakeDate(context, "1 Jan 1900").get(), "York");
    ChartRequest request = Request(true);
    request.codes = true;
    const ChartLayout wrapped = Layout(*root, request);
    const std::string code = CodeText(family->code, true);
    const ChartItem *married = Text(wrapped, std::string("m. 1 January 1900, York ") + code);
    const ChartItem *unknown = Text(wrapped, "Unknown");
    ASSERT_NE(married, nullptr);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->y1, married->y1 + 11);
    const auto &items = wrapped.items.Items();
    EXPECT_EQ(&items.back(), unknown);  // the empty second line draws nothing

    request.wrapSurnames = false;
    request.marriage = false;
    const ChartLayout flat = Layout(*root, request);
    EXPECT_NE(Text(flat, std::string("m. ") + code), nullptr);
    EXPECT_NE(Text(flat, "Unknown"), nullptr);
}

// The label of an unknown spouse is kept to 60 characters, never cut
// inside one.
TEST_F(ChartTree, UnknownLabelIsCutByCharacters) {
    std::string label;
    while (CharCount(label) < 70) label += "Άγνωστος ";
    context.labels.labels[int(ReportLabel::Unknown)] = label;
    Person *root = AddPerson(1, "Root", "A");
    AddFamily(root, nullptr, {});
    ChartRequest request = Request(true);
    request.wrapSurnames = false;
    const ChartLayout layout = Layout(*root, request);
    EXPECT_NE(Text(layout, std::string(FirstChars(label, 60))), nullptr);
}

TEST_F(ChartTree, DetailLinesFollowTheOptions) {
    Person *root = AddPerson(1, "Root", "A");
    root->SetEvent(1, MakeDate(context, "2 Feb 1850").get(), "Leeds");
    root->SetEvent(2, nullptr, "St Mary");
    root->SetEvent(3, MakeDate(context, "3 Mar 1920").get(), "");
    root->SetUserField(1, "Farmer");
    context.userField1Name = "Trade";
    ChartRequest request = Request(true);
    request.userField1 = true;
    request.userField2 = true;
    const ChartLayout layout = Layout(*root, request);
    const ChartItem *born = Text(layout, "b. 2 February 1850, Leeds");
    const ChartItem *baptised = Text(layout, "bap. St Mary");
    const ChartItem *died = Text(layout, "d. 3 March 1920");
    const ChartItem *trade = Text(layout, "Trade: Farmer");
    ASSERT_TRUE(born && baptised && died && trade);
    EXPECT_EQ(baptised->y1, born->y1 + 11);
    EXPECT_EQ(died->y1, baptised->y1 + 11);
    EXPECT_EQ(trade->y1, died->y1 + 11);
    EXPECT_EQ(born->font, ChartFont::Details);

    request.birth = request.baptism = request.death = request.userField1 = false;
    const ChartLayout none = Layout(*root, request);
    EXPECT_EQ(none.items.Size(), 2u);  // forenames and surname
}

TEST_F(ChartTree, SecondMarriageStartsRightOfTheFirstBlock) {
    Person *root = AddPerson(1, "Root", "A");
    Person *first = AddPerson(1, "FirstSon", "A");
    Person *second = AddPerson(1, "SecondSon", "A");
    AddFamily(root, AddPerson(2, "Wife1", "B"), {first});
    AddFamily(root, AddPerson(2, "Wife2", "C"), {second});
    const ChartLayout layout = Layout(*root, Request(true));
    const ChartItem *wife1 = Text(layout, "Wife1");
    const ChartItem *wife2 = Text(layout, "Wife2");
    ASSERT_TRUE(wife1 && wife2);
    EXPECT_EQ(wife1->y1, wife2->y1);  // both blocks at the same height
    EXPECT_GE(wife2->x1, Text(layout, "FirstSon")->x2);
    EXPECT_GE(wife2->x1, wife1->x2);
    EXPECT_GE(Text(layout, "SecondSon")->x1, wife2->x1);
}

TEST_F(ChartTree, PersonWithoutMarriagesIsAtLeastTwoCharactersWide) {
    Person *root = AddPerson(1, "R", "A");
    Person *a = AddPerson(1, "", "");
    Person *b = AddPerson(1, "B", "");
    AddFamily(root, nullptr, {a, b});
    ChartRequest request = Request(true);
    request.childSurnames = false;
    const ChartLayout layout = Layout(*root, request);
    const ChartItem *bItem = Text(layout, "B ");
    ASSERT_NE(bItem, nullptr);
    EXPECT_EQ(bItem->x1, 100 + 2 * 12);
}

// Wrong links: a person his own child, his own parent, and a loop that
// branches at every turn. Each ends at once, with the repeated person shown
// where the loop closes.
TEST_F(ChartTree, LoopsInTheLinksEndWithoutRepeating) {
    Person *self = AddPerson(1, "Self", "Loop");
    Family *own = AddFamily(self, nullptr, {});
    own->children.push_back(self);  // a link the dialogs would refuse
    self->parentFamily = own;
    for (bool descendants : {true, false}) {
        ChartRequest request = Request(descendants);
        const ChartLayout layout = Layout(*self, request);
        EXPECT_EQ(TextsNamed(layout, "Self").size(), 2u) << descendants;
        EXPECT_FALSE(layout.items.Truncated());
    }

    // Both children of a family are also its parents: without a guard each
    // level doubles the work.
    Person *p = AddPerson(1, "P", "Twin");
    Person *q = AddPerson(2, "Q", "Twin");
    Family *f = AddFamily(p, q, {});
    f->children = {p, q};
    p->parentFamily = f;
    q->parentFamily = f;
    for (bool descendants : {true, false}) {
        const auto start = std::chrono::steady_clock::now();
        const ChartLayout layout = Layout(*p, Request(descendants));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_FALSE(layout.items.Truncated()) << descendants;
        EXPECT_LE(layout.items.Size(), 40u) << descendants;
    }
    self->parentFamily = nullptr;
    own->children.clear();
    p->parentFamily = q->parentFamily = nullptr;
    f->children.clear();
}

// A line of 5,000 generations: the layout stops 80 generations down (or up).
TEST_F(ChartTree, VeryDeepLineStopsAtEightyGenerations) {
    std::vector<Person *> line;
    for (int i = 0; i < 5000; ++i) line.push_back(AddPerson(1, Numbered('G', i), "Deep"));
    for (int i = 0; i + 1 < 5000; ++i) AddFamily(line[std::size_t(i)], nullptr, {line[std::size_t(i) + 1]});
    ChartRequest request = Request(true);
    request.childSurnames = false;
    request.wrapSurnames = false;
    const ChartLayout down = Layout(*line.front(), request);
    EXPECT_EQ(TextsNamed(down, "G80 ").size(), 1u);
    EXPECT_TRUE(TextsNamed(down, "G81 ").empty());
    request.descendants = false;
    request.childSurnames = true;
    const ChartLayout up = Layout(*line.back(), request);
    EXPECT_EQ(TextsNamed(up, "G4919 Deep").size(), 1u);
    EXPECT_TRUE(TextsNamed(up, "G4918 Deep").empty());
}

TEST_F(ChartTree, TooManyItemsTruncateTheChartAndStopTheLayout) {
    Person *root = AddPerson(1, "Root", "Wide");
    Family *f = AddFamily(root, nullptr, {});
    for (int i = 0; i < 6000; ++i) tree.LinkChild(f, AddPerson(1, Numbered('C', i), "Wide"), kAppendPosition);
    const ChartLayout layout = Layout(*root, Request(true));
    EXPECT_TRUE(layout.items.Truncated());
    // Items are added while the count and one growth step stay within the limit.
    EXPECT_EQ(layout.items.Size(), ChartItemList::kCollectionLimit - ChartItemList::kGrowth + 1);
    // Items stop where the list filled: the last child drawn is the last in it.
    EXPECT_TRUE(TextsNamed(layout, "C5999").empty());
}

// No wrong link, but every generation's couple are brother and sister: the
// ancestral chart has 2^80 places to fill from 160 people. Once the list is
// full nothing more can be drawn, so the layout ends there.
TEST_F(ChartTree, PedigreeCollapseEndsOnceTheListIsFull) {
    Person *root = AddPerson(1, "Root", "Close");
    Family *family = AddFamily(nullptr, nullptr, {root});
    for (int g = 1; g <= 90; ++g) {
        Person *father = AddPerson(1, Numbered('F', g), "Close");
        Person *mother = AddPerson(2, Numbered('M', g), "Close");
        tree.LinkParent(father, family, kAppendPosition);
        tree.LinkParent(mother, family, kAppendPosition);
        family = AddFamily(nullptr, nullptr, {father, mother});
    }
    const auto start = std::chrono::steady_clock::now();
    const ChartLayout layout = Layout(*root, Request(false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Cut at the deepest generation that fits the list.
    EXPECT_GT(layout.truncatedAt, 0);
    EXPECT_FALSE(layout.items.Truncated());
}

// A full pedigree too big for the list: both sides are cut at the same
// generation (the deepest that fits), and the title still heads the chart.
TEST_F(ChartTree, TruncatedAncestralChartKeepsTitleAndBothSidesToOneGeneration) {
    constexpr int kDepth = 12;
    Person *root = AddPerson(1, "G0-0", "Full");
    std::vector<Person *> generation{root};
    for (int g = 1; g <= kDepth; ++g) {
        std::vector<Person *> next;
        for (std::size_t i = 0; i < generation.size(); ++i) {
            Person *father = AddPerson(1, "G" + std::to_string(g) + "-" + std::to_string(2 * i), "Full");
            Person *mother = AddPerson(2, "G" + std::to_string(g) + "-" + std::to_string(2 * i + 1), "Full");
            AddFamily(father, mother, {generation[i]});
            next.push_back(father);
            next.push_back(mother);
        }
        generation = std::move(next);
    }
    ChartRequest request = Request(false);
    request.title = "Ancestors of G0-0";
    for (int asked : {0, 11}) {
        SCOPED_TRACE(asked);
        request.generationLimit = asked;
        const ChartLayout layout = Layout(*root, request);
        const int cut = layout.truncatedAt;
        ASSERT_GT(cut, 1);
        ASSERT_LT(cut, 11);
        EXPECT_FALSE(layout.items.Truncated());
        ASSERT_FALSE(layout.items.Items().empty());
        const ChartItem &title = layout.items.Items().back();
        EXPECT_EQ(title.font, ChartFont::Title);
        EXPECT_EQ(title.text, "Ancestors of G0-0");
        EXPECT_EQ(title.y1, request.marginTop);
        // Every place up to the cut is filled, on the father's side and on
        // the mother's (the last of each generation is the mother's mother's
        // line); nobody beyond it is drawn.
        for (int g = 1; g <= cut; ++g) {
            const std::string last = "G" + std::to_string(g) + "-" + std::to_string((1 << g) - 1);
            EXPECT_EQ(TextsNamed(layout, "G" + std::to_string(g) + "-0").size(), 1u) << g;
            EXPECT_EQ(TextsNamed(layout, last).size(), 1u) << last;
        }
        EXPECT_TRUE(TextsNamed(layout, "G" + std::to_string(cut + 1) + "-0").empty());
        // One generation more would not have fitted.
        ChartRequest deeper = request;
        deeper.generationLimit = cut + 1;
        EXPECT_EQ(Layout(*root, deeper).truncatedAt, cut);
        deeper.generationLimit = cut;
        const ChartLayout same = Layout(*root, deeper);
        EXPECT_FALSE(same.items.Truncated());
        EXPECT_EQ(same.truncatedAt, 0);
        EXPECT_EQ(same.items.Size(), layout.items.Size());
    }
}

// A parent family that names neither parent: nothing above the person, so
// no line goes up from him, and his surname shows as at the chart's top.
TEST_F(ChartTree, AncestralChartDrawsNoLineUpToAFamilyWithoutParents) {
    Person *root = AddPerson(1, "Root", "Alone");
    AddFamily(nullptr, nullptr, {root});
    const ChartLayout layout = Layout(*root, Request(false));
    EXPECT_TRUE(Lines(layout).empty());
    ChartRequest request = Request(false);
    request.childSurnames = false;
    EXPECT_NE(Text(Layout(*root, request), "Alone"), nullptr);

    // With one parent known the line is still drawn.
    Person *child = AddPerson(1, "Child", "Half");
    AddFamily(nullptr, AddPerson(2, "Mum", "Half"), {child});
    EXPECT_FALSE(Lines(Layout(*child, Request(false))).empty());
}

// Each person's lines, and each marriage with the spouse, are a block; the
// blocks hold their texts exactly.
TEST_F(ChartTree, BlocksHoldEachPersonsTexts) {
    Person *ann = AddPerson(2, "Ann", "Root");
    Person *bob = AddPerson(1, "Bob", "Smith");
    Person *cy = AddPerson(1, "Cy", "Smith");
    AddFamily(bob, ann, {cy});
    ChartRequest request = Request(true);
    request.title = "Title";
    const ChartLayout layout = Layout(*ann, request);
    // Ann; the marriage with Bob; Cy; the title.
    ASSERT_EQ(layout.blocks.size(), 4u);
    for (const ChartItem &item : layout.items.Items()) {
        if (!item.IsText()) continue;
        int holding = 0;
        for (const ChartBlock &b : layout.blocks)
            holding += b.left <= item.x1 && item.x2 <= b.right && b.top <= item.y1 && item.y2 <= b.bottom;
        EXPECT_EQ(holding, 1) << item.text;
    }
    const ChartBlock &annBlock = layout.blocks[0];
    EXPECT_EQ(annBlock.top, Text(layout, "Ann")->y1);
    EXPECT_EQ(annBlock.bottom, Text(layout, "Root")->y2);
}

// Widths that add up past the 32-bit range are refused, never wrapped round.
TEST_F(ChartTree, CoordinatesBeyondThirtyTwoBitsAreRefused) {
    Person *root = AddPerson(1, "Root", "Wide");
    Family *f = AddFamily(root, nullptr, {});
    for (int i = 0; i < 40; ++i) tree.LinkChild(f, AddPerson(1, "Child", "Wide"), kAppendPosition);
    measure.charWidth = 20'000'000;
    const ChartLayout layout = Layout(*root, Request(true));
    EXPECT_TRUE(layout.items.OutOfRange());
    EXPECT_FALSE(layout.items.Truncated());
    for (const ChartItem &item : layout.items.Items())
        if (item.IsText()) {
            EXPECT_LT(item.x1, item.x2);
        }

    measure.charWidth = 10;
    EXPECT_FALSE(Layout(*root, Request(true)).items.OutOfRange());
}

TEST_F(ChartTree, CancelStopsTheLayout) {
    Person *root = AddPerson(1, "Root", "A");
    AddFamily(root, nullptr, {AddPerson(1, "Kid", "A")});
    int polls = 0;
    const ChartLayout layout =
        LayoutChart(*root, Request(true), measure, context, [&polls] { return ++polls > 1; });
    EXPECT_TRUE(layout.cancelled);
    EXPECT_TRUE(TextsNamed(layout, "Kid").empty());
}

TEST(ChartOptionsText, GenerationLimitReadsWholeNumbersOnly) {
    const struct {
        const char *text;
        bool ok;
        int limit;
    } cases[] = {
        {"0", true, 0},          {"3", true, 3},      {" 12 ", true, 12}, {"+4", true, 4},
        {"", false, 0},          {"-1", false, 0},    {"2.5", false, 0},  {"three", false, 0},
        {"99999999999", false, 0}, {"1 2", false, 0}, {"-0x1", false, 0},
    };
    for (const auto &c : cases) {
        int limit = -7;
        EXPECT_EQ(ReadGenerationLimit(c.text, limit), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(limit, c.limit) << c.text;
        }
    }
}
