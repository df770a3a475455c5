/*
 * Checks the results of run_spectrum_pass on synthetic tracks whose answers can be worked out
 * independently. make_spectrum_track turns a function of the frame index into a stereo track, and
 * analyse_spectrum runs the whole pass over it and hands back the finished TrackAnalysis. The
 * tests then recompute spectrum columns, overview slots and stereo point positions with their own
 * arithmetic, or compare with values that follow directly from the signal. Several signals encode
 * the frame's position in its value, so a boundary that is off by one frame changes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/analysis/spectrum_analyser.h"
#include "engine/analysis/track_analysis.h"

namespace veltrane {
namespace {

// Calls `at` once per frame in ascending order, so a callback may carry state from frame to frame,
// as the random generator in rising_noise does.
SharedTrack make_spectrum_track(uint32_t rate, uint64_t frames, const std::function<std::pair<float, float>(uint64_t)>& at) {
    std::vector<float> samples(2 * frames);
    for (uint64_t i = 0; i < frames; ++i) std::tie(samples[2 * i], samples[2 * i + 1]) = at(i);
    return track_from_interleaved(rate, std::move(samples)).value();
}

// Noise whose level rises over the track, so that every stretch has its own spectrum level.
SharedTrack rising_noise(uint32_t rate, uint64_t frames, uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    return make_spectrum_track(rate, frames, [&](uint64_t i) {
        // The gain climbs linearly from 0.01 to just under 0.51, so blocks assigned to the wrong
        // column would shift that column's level. The braces evaluate left before right, which
        // keeps the noise the same for a given seed.
        const float gain = 0.01f + 0.5f * static_cast<float>(i) / static_cast<float>(frames);
        return std::pair{gain * uniform(random), gain * uniform(random)};
    });
}

// Runs the pass with a throwaway progress record. Nothing requests a cancel on it, so the result
// is unwrapped directly.
TrackAnalysis analyse_spectrum(const Track& track) {
    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    Result<TrackAnalysis, EngineError> result = run_spectrum_pass(track, reporter, kReferencePassProgress);
    return std::move(result).value();
}

// An ASSERT needs a void function and leaves only that function, so a mismatch ends this column's
// check while the calling test goes on to the next column.
void expect_column_near(const SpectrumColumn& column, const std::array<float, kSpectrumPoints>& expected,
                        const char* what) {
    for (int j = 0; j < kSpectrumPoints; ++j) ASSERT_NEAR(column[j], expected[j], 1e-3) << what << ", point " << j;
}

// Analysis blocks start every H = max(floor(F / 240), 4,096) frames; the blocks are spread over at most 16
// columns, first column first, with counts that differ by at most one.
TEST(SpectrumPass, SpreadsTheAnalysisBlocksOverAtMostSixteenColumns) {
    struct Case {
        const char* what;
        uint32_t rate;
        uint64_t frames;
        uint64_t hop;
        uint64_t blocks;
    };
    // The block count is frames / hop rounded up. 48,000 / 4,096 gives 11.7, so 12 blocks; 65,536
    // / 4,096 is exactly 16, with no extra block starting at the end; 1,000,000 / 240 floors to a
    // hop of 4,166, whose 241st block starts at frame 999,840, only 160 frames before the end.
    const Case cases[] = {
        {"one second", 48000, 48000, 4096, 12},
        {"1,000 frames", 48000, 1000, 4096, 1},
        {"exactly 16 blocks", 44100, 16 * 4096, 4096, 16},
        {"long", 48000, 1'000'000, 4166, 241},
    };
    SpectrumAnalyser analyser = create_spectrum_analyser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SharedTrack track = rising_noise(c.rate, c.frames);
        const TrackAnalysis analysis = analyse_spectrum(*track);
        const uint64_t columns = std::min<uint64_t>(c.blocks, 16);
        ASSERT_EQ(analysis.spectrum_columns.size(), columns);

        // Power-average the blocks of each column from frames computed here, in stretches of
        // floor(blocks / columns) or one more.
        std::vector<std::array<double, kSpectrumPoints>> sums(columns);
        std::vector<uint64_t> counts(columns, 0);
        for (uint64_t block = 0; block < c.blocks; ++block) {
            // With 241 blocks and 16 columns, blocks 0 to 15 land in column 0 (15 · 16 / 241 is
            // still 0) and each later column gets 15. With 16 blocks or fewer, each block has a
            // column of its own.
            const uint64_t column = block * columns / c.blocks;
            const SpectrumFrame frame = compute_spectrum_frame(analyser, c.rate, *track, block * c.hop);
            // Levels are averaged as power, not as decibels: 0 dB and -10 dB average to 0.55, or
            // about -2.6 dB, rather than -5 dB.
            for (int j = 0; j < kSpectrumPoints; ++j) sums[column][j] += std::pow(10.0, frame.spectrum[j] / 10.0);
            ++counts[column];
        }
        const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
        EXPECT_LE(*most - *fewest, 1u);
        for (uint64_t column = 0; column < columns; ++column) {
            std::array<float, kSpectrumPoints> expected;
            for (int j = 0; j < kSpectrumPoints; ++j)
                expected[j] = static_cast<float>(10.0 * std::log10(sums[column][j] / counts[column]));
            expect_column_near(analysis.spectrum_columns[column], expected, "column");
        }
    }
}

TEST(SpectrumPass, OneSecondAtFortyEightKilohertz) {
    const TrackAnalysis analysis = analyse_spectrum(*rising_noise(48000, 48000));
    EXPECT_EQ(analysis.spectrum_columns.size(), 12u);
    EXPECT_EQ(analysis.stereo_points.size(), 2048u);
    EXPECT_EQ(analysis.loudness_profile.size(), 10u);  // ten 100 ms blocks, one entry each
    EXPECT_FLOAT_EQ(analysis.block_seconds, 0.1f);
    EXPECT_FLOAT_EQ(analysis.profile_step, 0.1f);
    EXPECT_FALSE(analysis.loudest_passage);  // shorter than 2 s
    EXPECT_FALSE(analysis.second_passage);
    EXPECT_LE(analysis.typical_peak, analysis.true_peak);
}

// Left rises and right falls over the track, so a slot's left peak is its last frame and its right peak
// its first: both ends of every slot show.
TEST(SpectrumPass, OverviewSlotsHoldTheirShareOfFrames) {
    // The lengths cover slots of uneven size (10,000 frames), slots without any frame (500 frames
    // for 768 slots) and slots of exactly three frames.
    for (const uint64_t frames : {uint64_t{10000}, uint64_t{500}, uint64_t{768 * 3}}) {
        SCOPED_TRACE(frames);
        const auto left_at = [&](uint64_t i) { return static_cast<float>(i + 1) / static_cast<float>(frames); };
        const auto right_at = [&](uint64_t i) { return -static_cast<float>(frames - i) / static_cast<float>(frames); };
        const SharedTrack track =
            make_spectrum_track(44100, frames, [&](uint64_t i) { return std::pair{left_at(i), right_at(i)}; });
        const TrackAnalysis analysis = analyse_spectrum(*track);
        ASSERT_EQ(analysis.slot_peaks.size(), 768u);
        for (uint64_t a = 0; a < 768; ++a) {
            SCOPED_TRACE(a);
            // Both bounds are a · frames / 768 rounded up, so one slot's end is the next one's
            // start and no frame is lost or counted twice. With 500 frames, slot 0 holds frame 0,
            // slot 1 holds frame 1, and slot 2 runs from 2 to 2 and is empty.
            const uint64_t first = (a * frames + 767) / 768;
            const uint64_t end = ((a + 1) * frames + 767) / 768;
            // An empty slot skips the loop, so it has to equal a default SlotPeak and have an RMS
            // of 0.
            SlotPeak expected;
            double power = 0.0;
            for (uint64_t i = first; i < end; ++i) {
                expected.left = std::max(expected.left, std::fabs(left_at(i)));
                expected.right = std::max(expected.right, std::fabs(right_at(i)));
                expected.mid = std::max(expected.mid, std::fabs((left_at(i) + right_at(i)) / 2.0f));
                power += (double(left_at(i)) * left_at(i) + double(right_at(i)) * right_at(i)) / 2.0;
            }
            // Peaks are compared exactly, which relies on the same float operations, including the
            // mid's sum and halving. The RMS gets a tolerance because it is an accumulated sum.
            ASSERT_EQ(analysis.slot_peaks[a], expected);
            ASSERT_EQ(analysis.slot_max[a], std::max(expected.left, expected.right));
            ASSERT_NEAR(analysis.slot_rms[a], first == end ? 0.0 : std::sqrt(power / double(end - first)), 1e-6);
        }
    }
}

// An independent run of the 32-bit generator: multiplier 1,664,525, increment 1,013,904,223, seed
// 0x71EB024F, stepped before each point; point a lies in frames [a·F/n, (a+1)·F/n).
std::vector<uint64_t> expected_point_frames(uint64_t frames) {
    const uint64_t n = std::min<uint64_t>(frames, 2048);
    std::vector<uint64_t> out;
    uint64_t state = 0x71EB024F;
    for (uint64_t a = 0; a < n; ++a) {
        // The product stays below 2^53, so 64 bits hold it and the modulo gives the same state as
        // 32-bit wraparound.
        state = (state * 1664525 + 1013904223) % (uint64_t{1} << 32);
        const uint64_t lo = a * frames / n, hi = (a + 1) * frames / n;
        // state / 2^32 is below 1, so the point stays below hi. For 100,000 frames the first
        // stretch is frames 0 to 47; a stretch of one frame yields that frame whatever the state.
        out.push_back(lo + static_cast<uint64_t>(std::floor(double(hi - lo) * double(state) / 4294967296.0)));
    }
    return out;
}

TEST(SpectrumPass, StereoPointsComeFromTheFixedSeedGenerator) {
    for (const uint64_t frames : {uint64_t{1000}, uint64_t{2048}, uint64_t{100'000}}) {
        SCOPED_TRACE(frames);
        // Each frame carries its own index, so a point tells which frame it came from.
        const SharedTrack track = make_spectrum_track(48000, frames, [&](uint64_t i) {
            // Dividing by 2^17 is exact in float, and the indices stay below 131,072, so every
            // frame has a distinct value within ±1 and the points can be compared with ==.
            return std::pair{static_cast<float>(i) / 131072.0f, -static_cast<float>(i) / 131072.0f};
        });
        const TrackAnalysis analysis = analyse_spectrum(*track);
        const std::vector<uint64_t> expected = expected_point_frames(frames);
        ASSERT_EQ(analysis.stereo_points.size(), expected.size());
        for (size_t a = 0; a < expected.size(); ++a) {
            const float left = static_cast<float>(expected[a]) / 131072.0f;
            ASSERT_EQ(analysis.stereo_points[a], (StereoPoint{left, -left})) << "point " << a;
        }
        if (frames <= 2048) {
            for (size_t a = 0; a < expected.size(); ++a) ASSERT_EQ(expected[a], a);  // one point per frame
        }
        // A second run must repeat the same points, so no generator state may carry over between
        // passes.
        EXPECT_EQ(analyse_spectrum(*track).stereo_points, analysis.stereo_points);
    }
}

TEST(SpectrumPass, DigitalSilence) {
    const SharedTrack silence = make_spectrum_track(48000, 3 * 48000, [](uint64_t) { return std::pair{0.0f, 0.0f}; });
    const TrackAnalysis analysis = analyse_spectrum(*silence);
    for (uint64_t a = 0; a < 768; ++a) {
        ASSERT_EQ(analysis.slot_peaks[a], SlotPeak{});
        ASSERT_EQ(analysis.slot_max[a], 0.0f);
        ASSERT_EQ(analysis.slot_rms[a], 0.0f);
    }
    EXPECT_EQ(analysis.true_peak, -120.0f);
    for (float level : analysis.average.tone_levels) EXPECT_FLOAT_EQ(level, -120.0f);
    for (float point : analysis.average.spectrum) EXPECT_FLOAT_EQ(point, -120.0f);
    for (const SpectrumColumn& column : analysis.spectrum_columns)
        for (float point : column) EXPECT_FLOAT_EQ(point, -120.0f);
    EXPECT_EQ(analysis.average.correlation, 0.0f);
    EXPECT_EQ(analysis.integrated, -120.0f);
    EXPECT_FALSE(analysis.loudest_passage);
    EXPECT_FALSE(analysis.second_passage);
    ASSERT_EQ(analysis.loudness_profile.size(), 30u);
    for (const LoudnessProfileEntry& entry : analysis.loudness_profile) {
        EXPECT_EQ(entry.momentary, -120.0f);
        EXPECT_EQ(entry.short_term, -120.0f);
    }
}

TEST(SpectrumPass, TracksShorterThanOneLoudnessBlock) {
    // 4,000 frames fall short of the 4,800 in a 100 ms block at 48 kHz, so no loudness value is
    // completed. The true peak does not depend on blocks and is still measured.
    const TrackAnalysis analysis = analyse_spectrum(*rising_noise(48000, 4000));
    EXPECT_TRUE(analysis.loudness_profile.empty());
    EXPECT_EQ(analysis.integrated, -120.0f);
    EXPECT_FALSE(analysis.loudest_passage);
    EXPECT_GT(analysis.true_peak, -20.0f);
}

// The 24 silent frames after the track carry its last samples through the true-peak meters' delay.
TEST(SpectrumPass, APeakInTheLastFrameCounts) {
    for (const uint64_t frames : {uint64_t{1000}, uint64_t{48000}}) {
        SCOPED_TRACE(frames);
        // The lone sample sits in the right channel, so the peak must also be taken over both
        // channels.
        const SharedTrack track = make_spectrum_track(48000, frames, [&](uint64_t i) {
            return i + 1 == frames ? std::pair{0.0f, 0.5f} : std::pair{0.0f, 0.0f};
        });
        const TrackAnalysis analysis = analyse_spectrum(*track);
        EXPECT_NEAR(analysis.true_peak, 20.0 * std::log10(0.5), 0.5);
    }
}

// In-phase material correlates fully over the whole track; the correlation is not a mean of blocks.
TEST(SpectrumPass, AverageCorrelationIsOverTheWholeTrack) {
    const SharedTrack track = make_spectrum_track(48000, 20000, [](uint64_t i) {
        const float s = static_cast<float>(std::sin(0.05 * double(i)));
        // The second half has opposite polarity at half amplitude. Averaging the halves' own
        // correlations, 1 and -1, would give 0, whereas weighting by energy gives 0.6.
        return i < 10000 ? std::pair{s, s} : std::pair{0.5f * s, -0.5f * s};
    });
    const TrackAnalysis analysis = analyse_spectrum(*track);
    // Sums of squares 1 and 1/4 per frame over two halves: (1 - 1/4) / (1 + 1/4) = 0.6.
    EXPECT_NEAR(analysis.average.correlation, 0.6, 2e-3);
}

}  // namespace
}  // namespace veltrane
