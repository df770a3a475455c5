/*
 * Checks number parsing and formatting together with the drag arithmetic that uses them. Tables of
 * cases drive the parser, the formatter and the range clamp, and each row is traced by its text or
 * name so that a failure shows which one broke. The speed, direction and decimal checks are
 * written out singly.
 */
#include "toolkit/drag_value/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/drag_value/drag_value_logic.h"

namespace veltrane::toolkit {
namespace {

TEST(NumberText, OwnParserReadsTheWholeTextAsAFiniteNumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // An empty optional marks text that must be refused whole: "12abc" yields nothing rather than
    // 12, and "1e999" nothing rather than infinity.
    const std::vector<Case> cases = {
        {"1.5", 1.5},   {"-3", -3.0},       {"2e3", 2000.0},     {"0.125", 0.125},
        {"1,5", {}},    {"1,25", {}},       {" 1", {}},          {"1 ", {}},
        {"", {}},       {"nan", {}},        {"inf", {}},         {"infinity", {}},
        {"-inf", {}},   {"1e999", {}},      {"12abc", {}},       {"+1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_number_text_default(c.text), c.value);
    }
}

TEST(NumberText, DefaultFormattingKeepsTheDecimalRange) {
    struct Case {
        double value;
        int min_decimals;
        int max_decimals;
        const char* text;
    };
    // 0.1 stays short even with 17 decimals allowed, because its shortest text already fits;
    // -0.0001 rounds to "-0.00" and must then drop its sign.
    const std::vector<Case> cases = {
        {0.5, 2, 2, "0.50"},       {1.0 / 3.0, 0, 3, "0.333"}, {2.0, 0, 6, "2"},
        {0.1, 0, 17, "0.1"},       {1e21, 0, 2, "1000000000000000000000"},
        {2.675, 0, 2, "2.67"},     // the double nearest 2.675 lies below it
        {-0.0001, 2, 2, "0.00"},   {-1.26, 1, 1, "-1.3"},     {1.999, 0, 2, "2"},
        {5.0, 3, 1, "5.000"},      // fewest above most: the fewest wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_number_default(c.value, c.min_decimals, c.max_decimals), c.text);
    }
    // Non-finite values return before the decimal bounds are looked at, so the 0 and 2 have no
    // effect.
    EXPECT_EQ(format_number_default(std::numeric_limits<double>::quiet_NaN(), 0, 2), "NaN");
    EXPECT_EQ(format_number_default(-std::numeric_limits<double>::infinity(), 0, 2), "-\u221E");
}

TEST(DragValueLogic, SpeedShiftAndDirection) {
    EXPECT_DOUBLE_EQ(drag_change({1.0f, 0.0f}, 0.2, false), 0.2);
    EXPECT_DOUBLE_EQ(drag_change({0.0f, -5.0f}, 0.2, false), 1.0);  // up increases
    // Ten points at 0.2 make 2.0, which the fine factor of 0.1 cuts to 0.2.
    EXPECT_DOUBLE_EQ(drag_change({10.0f, 0.0f}, 0.2, true), 10.0 * 0.2 * kFineDragFactor);
}

TEST(DragValueLogic, UserValuesAreKeptInsideTheRange) {
    struct Case {
        const char* name;
        double value;
        std::optional<DragRange> range;
        std::optional<float> result;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The value 1e300 does not fit a float. With no range, or with an infinite upper bound,
    // nothing pulls it back to a finite number, so both rows expect none.
    const std::vector<Case> cases = {
        {"inside", 0.25, DragRange{0, 1}, 0.25f},
        {"above", 3.2, DragRange{0, 1}, 1.0f},
        {"below", -2.0, DragRange{0, 1}, 0.0f},
        {"wrong order gives the first bound", 0.5, DragRange{1, 0}, 1.0f},
        {"not a number in a range gives the first bound", nan, DragRange{-1, 1}, -1.0f},
        {"no range", 3.2, std::nullopt, 3.2f},
        {"beyond float without a range", 1e300, std::nullopt, std::nullopt},
        {"not a number without a range", nan, std::nullopt, std::nullopt},
        {"infinite bounds", 1e300, DragRange{0, std::numeric_limits<double>::infinity()}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(user_value(c.value, c.range), c.result);
    }
}

TEST(DragValueLogic, DecimalsFollowTheSpeed) {
    EXPECT_EQ(decimals_for_speed(1.0), 0);
    EXPECT_EQ(decimals_for_speed(0.2), 1);
    EXPECT_EQ(decimals_for_speed(0.1), 1);
    EXPECT_EQ(decimals_for_speed(0.02), 2);
    // Zero has no finite logarithm, so this speed takes the early return.
    EXPECT_EQ(decimals_for_speed(0.0), 0);
    // The logarithm asks for 30 decimals here and the cap holds it at 15.
    EXPECT_EQ(decimals_for_speed(1e-30), 15);
    // The sum is a double slightly above 0.3; passing through the text "0.3" lands on the double
    // nearest 0.3.
    EXPECT_DOUBLE_EQ(round_to_decimals(0.1 + 0.2, 1), 0.3);
    EXPECT_DOUBLE_EQ(round_to_decimals(2.46, 1), 2.5);
}

}  // namespace
}  // namespace veltrane::toolkit
