// What the chart tests share: a fixed measure (ten units a character), a
// tree built in code, and look-ups in the item list.
#pragma once

#include "../../model/model_fixture.h"
#include "model/family_tree.h"
#include "model/unicode_text.h"
#include "model/records.h"
#include "reports/charts/chart_layout.h"

#include <initializer_list>
#include <string>
#include <vector>

// Names 20 high, details 10, title 40; the widest character is 12 in names.
class FixedMeasure : public ChartMeasure {
public:
    // The width is the character count (from `CharCount`) times `charWidth`, whatever the font.
    // For example, "Thomas" measures 60.
    int TextWidth(ChartFont, std::string_view text) const override {
        return int(CharCount(text)) * charWidth;
    }
    int TextHeight(ChartFont font) const override {
        return font == ChartFont::Title ? 40 : font == ChartFont::Names ? 20 : 10;
    }
    int MaxCharWidth(ChartFont font) const override {
        return font == ChartFont::Title ? 20 : font == ChartFont::Names ? 12 : 8;
    }
    // Public, so a test can change it to widen or narrow every text.
    int charWidth = 10;
};

// A fresh tree, context and measure are built for each test.
class ChartTree : public ::testing::Test {
protected:
    Person *AddPerson(std::uint8_t sex, const std::string &first, const std::string &surname) {
        Person *p = tree.AddPerson();
        EXPECT_NE(p, nullptr);
        p->SetSex(sex);
        // `SetNames` takes the surname first.
        p->SetNames(surname, first);
        return p;
    }
    // A null parent is skipped. The father is linked before the mother, and children are appended
    // in the order given.
    Family *AddFamily(Person *father, Person *mother, std::initializer_list<Person *> children = {}) {
        Family *f = tree.AddFamily();
        EXPECT_NE(f, nullptr);
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        for (Person *c : children) tree.LinkChild(f, c, kAppendPosition);
        return f;
    }
    // Codes are turned off and margins are fixed at 100 left and 50 top, so expected positions can
    // be worked out by hand.
    ChartRequest Request(bool descendants) const {
        ChartRequest request;
        request.descendants = descendants;
        request.codes = false;
        request.marginLeft = 100;
        request.marginTop = 50;
        return request;
    }
    ChartLayout Layout(const Person &root, const ChartRequest &request) const {
        return LayoutChart(root, request, measure, context);
    }

    ModelContext context = EnglishContext();
    FamilyTree tree;
    FixedMeasure measure;
};

// Collects every text item whose text matches exactly, in item-list order.
inline std::vector<const ChartItem *> TextsNamed(const ChartLayout &layout, const std::string &text) {
    std::vector<const ChartItem *> found;
    for (const ChartItem &item : layout.items.Items())
        if (item.IsText() && item.text == text) found.push_back(&item);
    return found;
}

// Expects exactly one match. With none it returns null; with several it reports the failure and
// returns the first.
inline const ChartItem *Text(const ChartLayout &layout, const std::string &text) {
    const auto found = TextsNamed(layout, text);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? nullptr : found.front();
}

// Copies every item that is not text, i.e. the chart's lines.
inline std::vector<ChartItem> Lines(const ChartLayout &layout) {
    std::vector<ChartItem> lines;
    for (const ChartItem &item : layout.items.Items())
        if (!item.IsText()) lines.push_back(item);
    return lines;
}
