/*
 * Feeds sanitize_limiter_settings whole sets of settings and checks each field against the
 * expected result: values in range survive, values outside stop at the nearest limit, and
 * non-finite values fall back to the defaults.
 */
#include "core/mixbus/limiter_settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

TEST(LimiterSettings, SanitisingTable) {
    const struct {
        std::string name;
        // An infinity is replaced, not clamped: an infinite ceiling becomes the default −1, not
        // the upper limit 0. The first row gives each field a different value, so swapped fields
        // would show.
        LimiterSettings in, out;
    } cases[] = {
        {"in range stays", {3, -6, 200, 50, 0.5f, 0.25f, 0.75f, 0.1f}, {3, -6, 200, 50, 0.5f, 0.25f, 0.75f, 0.1f}},
        {"non-finite take defaults", {kNaN, kInf, -kInf, kNaN, kNaN, kInf, kNaN, -kInf},
         {0, -1, 75, 0, 0.35f, 1, 1, 0.65f}},
        {"clamped below", {-30, -40, 1, -5, -1, -1, -1, -1}, {-24, -24, 5, 0, 0, 0, 0, 0}},
        {"clamped above", {30, 3, 5000, 500, 2, 2, 2, 2}, {24, 0, 1000, 200, 1, 1, 1, 1}},
        {"edges stay", {-24, 0, 5, 200, 0, 1, 0, 1}, {-24, 0, 5, 200, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LimiterSettings s = sanitize_limiter_settings(c.in);
        EXPECT_EQ(s.gain_db, c.out.gain_db);
        EXPECT_EQ(s.ceiling_db, c.out.ceiling_db);
        EXPECT_EQ(s.release_ms, c.out.release_ms);
        EXPECT_EQ(s.hold_ms, c.out.hold_ms);
        EXPECT_EQ(s.release_sensitivity, c.out.release_sensitivity);
        EXPECT_EQ(s.gain_link, c.out.gain_link);
        EXPECT_EQ(s.release_link, c.out.release_link);
        EXPECT_EQ(s.shape, c.out.shape);
    }
}

}  // namespace
}  // namespace veltrane
