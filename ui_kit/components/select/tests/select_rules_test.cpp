// The select's rules that need no frame: field width, popup budgets and the option filter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui_kit/components/select/select.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Rect;

TEST(SelectFieldWidth, TakesTheRequestWithinTheSpaceAndNeverBelow72) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float available;
        std::optional<float> width;
        float expected;
    };
    const Case cases[] = {
        {300, std::nullopt, 180}, {300, 40.0f, 72}, {300, 500.0f, 300}, {50, 120.0f, 72}, {240, nan, 240},
    };
    for (const Case& c : cases) EXPECT_EQ(select_field_width(c.available, c.width), c.expected) << c.available;
}

TEST(SelectPopupBudget, WidthFollowsFieldAndWindowHeightTheLargerSpace) {
    struct Case {
        float window_width;
        float window_height;
        float field_top;
        bool search;
        std::optional<float> popup_width;
        float max_height;
        float width;
        float height;
    };
    const Case cases[] = {
        // 300 available, no width: a 220 popup; the space below is 700 - 128 = 572, minus 18, capped.
        {800, 700, 100, false, std::nullopt, 280, 220, 280},
        {800, 700, 100, false, std::nullopt, 1000, 220, 554},
        {800, 700, 100, true, std::nullopt, 1000, 220, 512},  // a search row takes 60 instead
        {800, 700, 600, false, std::nullopt, 1000, 220, 582},  // more room above the field
        {200, 700, 100, false, std::nullopt, 280, 176, 280},   // narrow windows cap the width
        {150, 700, 100, false, std::nullopt, 280, 140, 280},
        {800, 700, 100, false, 400.0f, 280, 400, 280},          // a given popup width, still capped
        {300, 700, 100, false, 400.0f, 280, 276, 280},
        {800, 60, 10, true, std::nullopt, 280, 220, 28},        // no room at all: the 28 floor
    };
    for (const Case& c : cases) {
        SelectOptions options;
        options.max_popup_height = c.max_height;
        options.popup_width = c.popup_width;
        std::string query;
        if (c.search) options.search = SelectSearch{&query, ""};
        const Rect field{{0, c.field_top}, {180, c.field_top + 28}};
        const Rect window{{0, 0}, {c.window_width, c.window_height}};
        const SelectPopupBudget budget = select_popup_budget(options, field, window, 300);
        EXPECT_EQ(budget.width, c.width) << c.window_width << " " << c.field_top;
        EXPECT_EQ(budget.height, c.height) << c.window_height << " " << c.field_top << " " << c.search;
    }
}

TEST(SelectFilter, MatchesLabelOrDetailInAnyCaseAfterTrimming) {
    struct Case {
        const char* query;
        const char* label;
        const char* detail;  // null: none
        bool matches;
    };
    const Case cases[] = {
        {"", "Anything", nullptr, true},
        {"  wa\t", "Warm tape", nullptr, true},      // spaces around the query are dropped
        {"WARM", "warm tape", nullptr, true},        // capitals on either side
        {"ta", "Bright", "Tape saturation", true},   // the detail counts
        {"ta", "Bright", nullptr, false},
        {"w a", "Warm", nullptr, false},             // inner spaces stay
        {"ärg", "ÄRGER", nullptr, true},             // German umlauts
        {"ẞ", "Straße", nullptr, true},              // the capital sharp s lower-cases to ß
        {"ЗВУК", "звуковая карта", nullptr, true},   // Cyrillic
        {"ё", "ЁЛКА", nullptr, true},
        {"\u00a0bus\u2003", "Mix bus", nullptr, true},  // Unicode white space is trimmed too
    };
    for (const Case& c : cases) {
        SelectOption option;
        option.label = c.label;
        if (c.detail) option.detail = c.detail;
        EXPECT_EQ(option_matches_filter(option, select_filter_text(c.query)), c.matches) << c.query << " / " << c.label;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
