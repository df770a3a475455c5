/*
 * Tests the checks that stand between raw samples and a Track: which inputs are refused, with
 * which error and in which order, and that accepted samples keep their storage.
 */
#include "engine/tracks/track.h"

#include <gtest/gtest.h>

#include <limits>

namespace veltrane {
namespace {

struct RefusedTrack {
    const char* name;
    uint32_t rate;
    std::vector<float> samples;
};

TEST(TrackFromInterleaved, RefusesInvalidInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each row breaks one rule and satisfies the others, so a lost check shows up under its row's
    // name. The rates lie one step outside the accepted range.
    const RefusedTrack cases[] = {
        {"three samples", 48000, {0.1f, 0.2f, 0.3f}},
        {"no samples", 48000, {}},
        {"a NaN", 48000, {0.1f, nan}},
        {"an infinity", 48000, {-inf, 0.0f}},
        {"rate 7,999", 7999, {0.0f, 0.0f}},
        {"rate 384,001", 384001, {0.0f, 0.0f}},
    };
    for (const RefusedTrack& c : cases) {
        const auto track = track_from_interleaved(c.rate, c.samples);
        ASSERT_FALSE(track.ok()) << c.name;
        EXPECT_EQ(track.error(), EngineError::Invalid) << c.name;
    }
}

TEST(TrackFromInterleaved, TooManySamplesIsTooLargeBeforeAnyOtherCheck) {
    std::vector<float> samples(kMaxTrackSamples + 2, 0.0f);
    // Size, NaN and rate 1 are wrong at once; getting TooLarge rather than Invalid shows that the
    // size is checked first.
    samples[0] = std::numeric_limits<float>::quiet_NaN();
    const auto track = track_from_interleaved(1, std::move(samples));
    ASSERT_FALSE(track.ok());
    EXPECT_EQ(track.error(), EngineError::TooLarge);
}

TEST(TrackFromInterleaved, TakesTheSamplesOverAtTheLimits) {
    // Both limits are themselves accepted.
    for (uint32_t rate : {kMinTrackRate, 44100u, kMaxTrackRate}) {
        std::vector<float> samples = {0.25f, -0.5f, 1.0f, 0.0f};
        const float* data = samples.data();
        const auto track = track_from_interleaved(rate, std::move(samples));
        ASSERT_TRUE(track.ok()) << rate;
        EXPECT_EQ((*track)->rate(), rate);
        EXPECT_EQ((*track)->frames(), 2u);
        EXPECT_EQ((*track)->samples().data(), data);  // no copy
    }
}

}  // namespace
}  // namespace veltrane
