#include "ui_kit/components/search_field/search_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"

namespace veltrane::ui_kit {
namespace {

using veltrane::test_support::kInf;
using veltrane::test_support::kNaN;

TEST(FitWidth, TheMinimumBeatsASmallRequestAndTheSpaceCapsEverything) {
    struct Case {
        float available;
        float desired;
        float minimum;
        float width;
    };
    const Case cases[] = {
        {300, 20, 72, 72},      // a small request grows to the minimum
        {300, 500, 72, 300},    // a large one is capped by the space
        {300, 150, 72, 150},
        {50, 150, 72, 50},      // the space beats the minimum
        {10, 150, 72, 24},      // but is never taken below 24
        {-5, 150, 72, 24},
        {300, kInf, 72, 300},   // an endless request takes the space
        {300, kNaN, 72, 300},
        {kInf, 150, 72, 150},   // endless space: the request itself, at least the minimum
        {kInf, 20, 72, 72},
        {kInf, kNaN, 72, 72},   // a NaN request drops out of every comparison
        {kInf, kInf, 72, 240},  // neither finite: 240 stands in for the space
        {kNaN, 150, 72, 150},
        {300, 150, kNaN, 300},  // a NaN minimum drops out: min(minimum, space) is the space
        {kInf, 150, kNaN, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_width(c.available, c.desired, c.minimum), c.width)
            << c.available << " " << c.desired << " " << c.minimum;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
