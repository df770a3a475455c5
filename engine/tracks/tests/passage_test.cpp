/*
 * Checks how fractional passages map onto frame ranges and how optional passages compare, against
 * literal expectations.
 */
#include "engine/tracks/passage.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;

TEST(Passage, MapsOntoAtLeastOneFrameInsideTheTrack) {
    struct Case {
        Passage passage;
        uint64_t frames;
        FrameRange range;
    };
    // In the reversed case, 0.5 and 0.2 of 1000 give frames 500 and 200, and the end is raised to
    // first + 1 = 501. NaN fractions saturate to frame 0, so that range is also widened to one
    // frame, 0..1.
    const Case cases[] = {
        {{0.0f, 1.0f, -14.0f}, 1000, {0, 1000}},
        {{1.0f, 1.0f, -14.0f}, 1000, {999, 1000}},
        {{0.5f, 0.2f, -14.0f}, 1000, {500, 501}},
        {{-0.5f, 2.0f, 0.0f}, 1000, {0, 1000}},
        {{kNaN, kNaN, 0.0f}, 1000, {0, 1}},
        {{0.0005f, 0.0015f, 0.0f}, 1000, {1, 2}},  // 0.5 and 1.5 round away from zero
        {{0.3f, 0.7f, 0.0f}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passage_frame_index(c.passage, c.frames), c.range)
            << c.passage.start << ".." << c.passage.end << " of " << c.frames;
    }
}

TEST(Passage, EqualityIsFieldWiseAndNaNEqualsNothing) {
    const Passage a{0.25f, 0.5f, -12.0f};
    const Passage with_nan{0.25f, 0.5f, kNaN};
    EXPECT_TRUE(passages_equal(std::nullopt, std::nullopt));
    EXPECT_TRUE(passages_equal(a, Passage{0.25f, 0.5f, -12.0f}));
    EXPECT_FALSE(passages_equal(a, std::nullopt));
    EXPECT_FALSE(passages_equal(a, Passage{0.25f, 0.5f, -12.5f}));
    // The same object stands on both sides, so a shortcut by address would fail here.
    EXPECT_FALSE(passages_equal(with_nan, with_nan));
}

}  // namespace
}  // namespace veltrane
