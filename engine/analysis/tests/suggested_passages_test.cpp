#include "engine/analysis/suggested_passages.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace veltrane {
namespace {

// Five seconds of momentary values (50 at 100 ms): windows of 20 values; with an integrated loudness of
// -20 LUFS the threshold is -36 LUFS.
constexpr double kSeconds = 5.0;
constexpr double kIntegrated = -20.0;
constexpr float kQuiet = -60.0f;
constexpr float kLoud = -10.0f;

std::vector<float> quiet_with_plateaus(std::initializer_list<std::pair<size_t, size_t>> plateaus) {
    std::vector<float> v(50, kQuiet);
    for (const auto& [first, end] : plateaus)
        for (size_t i = first; i < end; ++i) v[i] = kLoud;
    return v;
}

// The passage of the window starting at momentary index s.
Passage window_at(size_t s, float loudness) {
    return {static_cast<float>((static_cast<double>(s) - 1.0) * 0.1 / kSeconds),
            static_cast<float>(std::min(((static_cast<double>(s) - 1.0) * 0.1 + 0.1 * 20) / kSeconds, 1.0)), loudness};
}

TEST(SuggestedPassages, EqualWindowsGoToTheLaterOneAndTheOtherIsSecond) {
    // Exactly two qualifying windows, at 4 and at 28, equally loud; the windows in between hold four quiet
    // values, more than a tenth.
    const std::vector<float> v = quiet_with_plateaus({{4, 24}, {28, 48}});
    const SuggestedPassages passages = suggest_passages(v, kSeconds, kIntegrated);
    ASSERT_TRUE(passages.loudest && passages.second);
    EXPECT_EQ(*passages.loudest, window_at(28, kLoud));
    EXPECT_EQ(*passages.second, window_at(4, kLoud));
}

TEST(SuggestedPassages, WindowsStartingAtZeroOrTwoAreNeverCandidates) {
    for (const size_t start : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(start);
        const std::vector<float> v = quiet_with_plateaus({{start, start + 20}});
        const SuggestedPassages passages = suggest_passages(v, kSeconds, kIntegrated);
        EXPECT_FALSE(passages.loudest);
        EXPECT_FALSE(passages.second);
    }
    const SuggestedPassages at_four = suggest_passages(quiet_with_plateaus({{4, 24}}), kSeconds, kIntegrated);
    ASSERT_TRUE(at_four.loudest);
    EXPECT_EQ(*at_four.loudest, window_at(4, kLoud));
    EXPECT_FALSE(at_four.second);  // every other qualifying window would overlap it; here there is none
}

TEST(SuggestedPassages, AWindowQualifiesWithLoudEndsAndAtMostATenthQuiet) {
    struct Case {
        const char* what;
        std::vector<size_t> quiet_indices;  // inside the plateau 4..23
        std::optional<float> loudness;
    };
    const Case cases[] = {
        {"two quiet values, raised to the threshold", {10, 11}, (18 * kLoud + 2 * -36.0f) / 20},
        {"three quiet values", {10, 11, 12}, std::nullopt},
        {"quiet first value", {4}, std::nullopt},
        {"quiet last value", {23}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> v = quiet_with_plateaus({{4, 24}});
        for (size_t i : c.quiet_indices) v[i] = kQuiet;
        const SuggestedPassages passages = suggest_passages(v, kSeconds, kIntegrated);
        ASSERT_EQ(passages.loudest.has_value(), c.loudness.has_value());
        if (c.loudness) {
            EXPECT_FLOAT_EQ(passages.loudest->loudness, *c.loudness);
        }
    }
}

TEST(SuggestedPassages, NoneForShortTracksOrAnUnmeasuredLoudness) {
    const std::vector<float> v = quiet_with_plateaus({{4, 24}, {28, 48}});
    for (const double integrated :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        const SuggestedPassages passages = suggest_passages(v, kSeconds, integrated);
        EXPECT_FALSE(passages.loudest || passages.second);
    }
    const SuggestedPassages short_track = suggest_passages(std::vector<float>(19, kLoud), 1.99, kIntegrated);
    EXPECT_FALSE(short_track.loudest || short_track.second);
}

TEST(SuggestedPassages, TheThresholdNeverFallsBelowMinus66) {
    // For a very quiet track (-100 LUFS) values at -70 LUFS still count as quiet, those at -65 do not.
    for (const float level : {-70.0f, -65.0f}) {
        SCOPED_TRACE(level);
        const std::vector<float> v(50, level);
        EXPECT_EQ(suggest_passages(v, kSeconds, -100.0).loudest.has_value(), level >= -66.0f);
    }
}

}  // namespace
}  // namespace veltrane
