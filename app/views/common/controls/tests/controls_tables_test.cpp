// The controls' tables and small helpers: the parameter display rows, width fitting and the view
// utilities, each as a table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/views/common/controls/parameter_display.h"
#include "app/views/common/fit_widths.h"
#include "app/views/common/view_utilities.h"
#include "base/numbers.h"
#include "base/test_support/non_finite.h"
#include "base/tests/expect_check_failure.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/button/shortcut_label.h"
#include "ui_kit/number_entry/number_field.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// Linear has no query of its own on the spec: a linear row is one for which both is_switch and
// is_logarithmic are false.
enum class Scale { Linear, Logarithmic, Switch };

// One expected parameter. Its index in kRows is the parameter id, so a row put in the middle would
// shift the id of each row after it.
struct DisplayRow {
    const char* name;
    // Unit and stage are plain integers compared with the cast enum values, which also pins the
    // numbering of those enums.
    int unit;
    int stage;
    float minimum;
    float maximum;
    float default_value;
    Scale scale;
};

constexpr Scale L = Scale::Linear;
constexpr Scale G = Scale::Logarithmic;
constexpr Scale S = Scale::Switch;

// The display table as the controls and formatters know it: unit 0 dB, 1 percent, 2 Hz, 3 ms, 4 ratio,
// 5 switch; stage 0 Tone … 5 Limit, 6 global.
const DisplayRow kRows[] = {
    {"Amount", 1, 6, 0, 150, 100, L},                {"Input", 0, 6, -24, 24, 0, L},
    {"Low cut", 2, 0, 0, 100, 0, L},                 {"Bass frequency", 2, 0, 40, 250, 95, G},
    {"Bass", 0, 0, -8, 8, 0, L},                     {"Body frequency", 2, 0, 120, 1400, 340, G},
    {"Body", 0, 0, -8, 8, 0, L},                     {"Presence frequency", 2, 0, 900, 7500, 2800, G},
    {"Presence", 0, 0, -8, 8, 0, L},                 {"Air", 0, 0, -8, 8, 0, L},
    {"Bass control", 1, 1, 0, 100, 0, L},            {"Low-mid control", 1, 1, 0, 100, 0, L},
    {"Harshness control", 1, 1, 0, 100, 0, L},       {"Threshold", 0, 2, -48, 0, -18, L},
    {"Ratio", 4, 2, 1, 10, 2, G},                    {"Attack", 3, 2, 0.2f, 100, 25, G},
    {"Release", 3, 2, 20, 1200, 180, G},             {"Sidechain low cut", 2, 2, 20, 350, 85, G},
    {"Compression mix", 1, 2, 0, 100, 0, L},         {"Transients", 1, 2, -100, 100, 0, L},
    {"Drive", 0, 3, 0, 24, 6, L},                    {"Asymmetry", 1, 3, 0, 100, 20, L},
    {"Saturation mix", 1, 3, 0, 100, 0, L},          {"Width", 1, 4, 0, 200, 100, L},
    {"Mono bass", 2, 4, 0, 350, 0, L},               {"Balance", 1, 4, -100, 100, 0, L},
    {"Side air", 0, 4, -8, 8, 0, L},                 {"Gain", 0, 5, -12, 18, 0, L},
    {"Ceiling", 0, 5, -12, 0, -1, L},                {"Limiter release", 3, 5, 8, 800, 100, G},
    {"Hold", 3, 5, 0, 100, 3, L},                    {"Stereo link", 1, 5, 0, 100, 100, L},
    {"Tone enabled", 5, 0, 0, 1, 1, S},              {"Contour enabled", 5, 1, 0, 1, 1, S},
    {"Dynamics enabled", 5, 2, 0, 1, 1, S},          {"Colour enabled", 5, 3, 0, 1, 1, S},
    {"Stereo enabled", 5, 4, 0, 1, 1, S},            {"Limiter enabled", 5, 5, 0, 1, 1, S},
    {"Bypass", 5, 6, 0, 1, 0, S},
};

// Walks the table by id, so it checks the order of the parameters as well as their contents.
// Limits and defaults are compared exactly, because a range that is off by a rounding step would
// already be a different table.
TEST(ParameterDisplaySpec, EveryRowMatchesTheDisplayTable) {
    static_assert(std::size(kRows) == 39);
    for (uint32_t id = 0; id < 39; ++id) {
        const DisplayRow& row = kRows[id];
        const ParameterDisplaySpec& spec = parameter_display_spec(id);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(spec.name, row.name);
        EXPECT_EQ(static_cast<int>(spec.unit), row.unit);
        EXPECT_EQ(static_cast<int>(spec.section), row.stage);
        EXPECT_EQ(spec.min, row.minimum);
        EXPECT_EQ(spec.max, row.maximum);
        EXPECT_EQ(spec.default_value, row.default_value);
        EXPECT_EQ(spec.is_switch(), row.scale == Scale::Switch);
        EXPECT_EQ(spec.is_logarithmic(), row.scale == Scale::Logarithmic);
        EXPECT_EQ(&spec, &param_spec(static_cast<ParamId>(id))) << "one table, not a copy";
    }
    // 39 is the first id past the end. The largest 32-bit value would slip through a bound check
    // that converts the id to a signed number, where it becomes −1.
    EXPECT_CHECK_FAILURE(parameter_display_spec(39), "parameter id above 38");
    EXPECT_CHECK_FAILURE(parameter_display_spec(0xFFFFFFFFu), "parameter id above 38");
}

// The cases cover the ways the widths can relate to the total. If they add up to less, the narrow
// ones grow; if they add up to more, the part above the minimum shrinks by a common factor. The
// minimum itself is capped at the even share, and a total that is not finite and positive gives
// all zeros.
TEST(FitWidthsToTotal, SharesTheTotalAmongTheWidths) {
    struct Case {
        const char* what;
        float total;
        float minimum;
        std::vector<float> widths;
        std::vector<float> expected;
    };
    // The even share of seven tabs is about 42.86, just under the minimum of 44 in the first case,
    // so the minimum cannot be met and all the widths become equal.
    const float share7 = 300.0f / 7.0f;
    const Case cases[] = {
        {"minimum above the even share: all even", 300, 44, std::vector<float>(7, 60.0f),
         std::vector<float>(7, share7)},
        {"none wider than the share: all even", 300, 10, {50, 60, 70}, {100, 100, 100}},
        // over 20, under 60: deficits shrink to a third: 100 − 40/3 and 100 − 20/3.
        {"fit: narrow ones stretch", 300, 10, {60, 80, 120}, {100 - 40.0f / 3, 100 - 20.0f / 3, 120}},
        // over 140 equals under 140: the widths already add up and stay.
        {"over equals under", 300, 20, {30, 30, 240}, {30, 30, 240}},
        // s = 3 · (200 − 20) = 540, f = (300 − 60)/540 = 4/9.
        {"overflow: shrink above the minimum", 300, 20, {200, 200, 200}, {100, 100, 100}},
        // widths 10 → 20 (minimum), 400; s = 0 + 380, f = (300 − 40)/380.
        {"overflow keeps the minimum", 300, 20, {10, 400}, {20, 20 + 380 * (260.0f / 380)}},
        {"non-finite widths count as the minimum", 300, 20, {kNaN, kInf, 400},
         {20, 20, 20 + 380 * (240.0f / 380)}},
        {"NaN minimum counts as 0", 100, kNaN, {10, 120}, {0 + 10 * (100.0f / 130), 120 * (100.0f / 130)}},
        {"negative minimum counts as 0", 90, -5, {30, 30, 30}, {30, 30, 30}},
        {"total 0", 0, 10, {30, 40}, {0, 0}},
        {"negative total", -5, 10, {30, 40}, {0, 0}},
        {"NaN total", kNaN, 10, {30, 40}, {0, 0}},
        {"infinite total", kInf, 10, {30, 40}, {0, 0}},
        {"nothing to share", 300, 10, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> widths = c.widths;
        // Works in place, so the case's own widths are copied first and stay as written.
        fit_widths_to_total(c.total, c.minimum, widths);
        ASSERT_EQ(widths.size(), c.expected.size());
        double sum = 0.0;
        for (size_t i = 0; i < widths.size(); ++i) {
            EXPECT_NEAR(widths[i], c.expected[i], 1e-3) << i;
            sum += widths[i];
        }
        // The sum can match the total only when there is something to share and a positive finite
        // amount of it. The other cases expect zeros or an empty list, which the comparison above
        // has already covered.
        if (!widths.empty() && std::isfinite(c.total) && c.total > 0) {
            EXPECT_NEAR(sum, c.total, 1e-3);
        }
    }
}

// Seven widths that add up to 565 have to shrink to 300 with a minimum of 44. As 7 · 44 = 308 does
// not fit, the effective minimum is 300 / 7. No width may be below that share and the sum must be
// 300, so together the two checks leave room only for equal widths.
TEST(FitWidthsToTotal, OverflowNeverGoesBelowTheEffectiveMinimum) {
    std::vector<float> widths = {5, 44, 90, 300, 12, 70, 44};
    fit_widths_to_total(300, 44, widths);
    double sum = 0.0;
    for (float w : widths) {
        // The small allowance is for float rounding, as the expected result lies right on the
        // bound.
        EXPECT_GE(w, 300.0f / 7.0f - 1e-4f);
        sum += w;
    }
    EXPECT_NEAR(sum, 300.0, 1e-3);
}

// Two samples are the same only if both are present and the id, x and y match exactly, with no
// tolerance: one ulp in x is enough to differ. An absent sample reports 0 for both coordinates but
// still passes its tag through. NaN coordinates are never the same, since NaN does not equal
// itself.
TEST(ViewUtilities, HoverSampleComparesOnlyPresentSamples) {
    struct Case {
        const char* what;
        // Listed as present, x, y and id. The hover sample adds a tag at the end, and the result
        // holds x, y, that tag and whether the samples are the same.
        ActiveSample stored;
        HoverSample sample;
        HoverComparison expected;
    };
    const Case cases[] = {
        {"the same sample", {true, 0.25f, -14.5f, 3}, {true, 0.25f, -14.5f, 3, 9}, {0.25f, -14.5f, 9, true}},
        {"another id", {true, 0.25f, -14.5f, 3}, {true, 0.25f, -14.5f, 4, 9}, {0.25f, -14.5f, 9, false}},
        {"x differs by an ulp", {true, 0.25f, -14.5f, 3}, {true, std::nextafter(0.25f, 1.0f), -14.5f, 3, 9},
         {std::nextafter(0.25f, 1.0f), -14.5f, 9, false}},
        {"another y", {true, 0.25f, -14.5f, 3}, {true, 0.25f, -14.0f, 3, 1}, {0.25f, -14.0f, 1, false}},
        {"no stored sample", {false, 0.25f, -14.5f, 3}, {true, 0.25f, -14.5f, 3, 9}, {0.25f, -14.5f, 9, false}},
        {"no sample", {true, 0.25f, -14.5f, 3}, {false, 0.25f, -14.5f, 3, 9}, {0.0f, 0.0f, 9, false}},
        {"neither present", {false, 0, 0, 0}, {false, 0, 0, 0, 0}, {0.0f, 0.0f, 0, false}},
        {"NaN coordinates", {true, kNaN, 1, 3}, {true, kNaN, 1, 3, 2}, {kNaN, 1, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HoverComparison got = compare_hover_sample(c.stored, c.sample);
        // EXPECT_EQ fails on two NaNs, so whether x is NaN is compared first and its value only
        // when a number is expected.
        EXPECT_EQ(std::isnan(got.x), std::isnan(c.expected.x));
        if (!std::isnan(c.expected.x)) {
            EXPECT_EQ(got.x, c.expected.x);
        }
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.tag, c.expected.tag);
        EXPECT_EQ(got.same, c.expected.same);
    }
}

// The estimate is the start value plus 1.38 for each digit and 0.63 for any other character.
// "-14.0 LU" has three digits and five others, which gives 4.14 + 3.15 = 7.29. Characters are
// counted rather than bytes, so a multi-byte minus sign costs 0.63 once.
TEST(ViewUtilities, EstimatesSegmentTextWidthByCharacters) {
    struct Case {
        const char* text;
        float start;
        float width;
    };
    const Case cases[] = {
        {"", 0.4f, 0.4f},
        {"\u221212,5", 1.0f, 1.0f + 3 * 1.38f + 2 * 0.63f},  // the minus sign is one character of 3 bytes
        {"-14.0 LU", 0.0f, 3 * 1.38f + 5 * 0.63f},
        {"\xC3\xA9\xE4\xB8\xAD", 0.0f, 2 * 0.63f},  // é 中
        {"\xFF" "7", 0.0f, 0.63f + 1.38f},           // a malformed byte counts as one character
    };
    for (const Case& c : cases) EXPECT_NEAR(estimate_text_width(c.text, c.start), c.width, 1e-5) << c.text;
}

// Point i lies i / 56 of the way across the rect, here in steps of 2, so point 28 is at x = 66.
// Its height within the rect is the fraction 0.56 + 0.28a + 0.086 · sin(1.4a + i / 4). For a = 0
// and i = 0 that is 0.56, or y = 100 + 50 · 0.56 = 128.
TEST(ViewUtilities, PlateWaveCrossesTheRect) {
    const toolkit::Rect rect{{10, 100}, {122, 150}};
    struct Case {
        float a;
        size_t i;
        float x;
        float v;
    };
    const Case cases[] = {
        {0.0f, 0, 10.0f, 0.56f},
        {0.0f, 56, 122.0f, 0.56f + 0.086f * std::sin(14.0f)},
        {1.0f, 28, 66.0f, 0.56f + 0.28f + 0.086f * std::sin(1.4f + 7.0f)},
        {-0.5f, 14, 38.0f, 0.56f - 0.14f + 0.086f * std::sin(-0.7f + 3.5f)},
    };
    for (const Case& c : cases) {
        const auto points = plate_wave_points(c.a, rect);
        // Pins the 57 points, so index 56 in the table is the last one and reaches the right edge.
        static_assert(std::tuple_size_v<decltype(points)> == 57);
        EXPECT_NEAR(points[c.i].x, c.x, 1e-4) << c.a << " " << c.i;
        EXPECT_NEAR(points[c.i].y, 100.0f + 50.0f * c.v, 1e-4) << c.a << " " << c.i;
    }
}

// Two steps are checked apart. Normalising drops white space, turns a comma into a point and the
// typographic minus into a hyphen, but rejects nothing: "1,5,5" becomes "1.5.5". Refusing text
// that is not a plain finite number is left to parse_number.
TEST(ViewUtilities, NormalisesTypedNumbers) {
    struct Case {
        const char* text;
        const char* plain;
        std::optional<float> accepted;  // what the normalised text reads as, a finite 32-bit float only
    };
    const Case cases[] = {
        {"1 234,5", "1234.5", 1234.5f},
        {"\u22121\u00A0234,25", "-1234.25", -1234.25f},  // typographic minus, no-break space
        {"\u2009-3,5\u3000", "-3.5", -3.5f},            // thin and ideographic space
        {"12\u200B3", "12\u200B3", std::nullopt},         // U+200B is not White_Space: kept, refused
        {"\t\n", "", std::nullopt},
        {"nan", "nan", std::nullopt},
        {"inf", "inf", std::nullopt},
        {"0x1p3", "0x1p3", std::nullopt},
        {"1e39", "1e39", std::nullopt},  // beyond a float
        {"1,5,5", "1.5.5", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string plain = ui_kit::normalise_number_text(c.text);
        EXPECT_EQ(plain, c.plain) << c.text;
        // The optionals are compared exactly, which works because 1234.5, −1234.25 and −3.5 have
        // exact binary values.
        EXPECT_EQ(parse_number<float>(plain), c.accepted) << c.text;
    }
}

}  // namespace
}  // namespace veltrane
