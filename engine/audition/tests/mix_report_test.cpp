/*
 * Checks that analyse_track refuses unusable input, stops for an outdated token, and reports what
 * the mixbus chain really puts out. For the last point a test runs the chain itself, frame by
 * frame, and rebuilds peaks, meters and spectrum to compare with the report. Latency, slot
 * division and centring are thus written out a second time here, and a change to one of them in
 * the analysis has to be matched.
 */
#include "engine/audition/mix_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/mixbus/factory_presets.h"
#include "core/mixbus/mixbus_processor.h"
#include "engine/analysis/spectrum_analyser.h"
#include "engine/audition/tests/comparison_test_fixtures.h"

namespace veltrane {
namespace {

using comparison_test::sine_track;
using comparison_test::whole_track_source;

TEST(AnalyseTrack, RefusesAnInvalidPatchAndAnEmptySource) {
    std::atomic<uint64_t> generation{3};
    // The token matches the generation, so a refusal below cannot be a cancellation.
    const CancelToken token{generation, 3};
    const SharedComparisonSource source = whole_track_source(sine_track(0.5));
    Patch invalid = default_patch();
    invalid.values[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(analyse_track(*source, invalid, token).error(), EngineError::Invalid);

    // A copy that still has its track; only the frame count makes it empty.
    ComparisonSource empty = *source;
    empty.frames = 0;
    EXPECT_EQ(analyse_track(empty, default_patch(), token).error(), EngineError::Invalid);
}

TEST(AnalyseTrack, StopsWhenTheGenerationMovesOn) {
    std::atomic<uint64_t> generation{4};
    const SharedComparisonSource source = whole_track_source(sine_track(0.5));
    // The token is already out of date at the call, while source and patch are valid, so
    // cancellation is the only error to expect.
    EXPECT_EQ(analyse_track(*source, default_patch(), CancelToken{generation, 3}).error(), EngineError::Cancelled);
}

// The report's meters are the chain's own over the excerpt, its peaks the output's; a short excerpt
// gives one spectrum of the output centred between zeros and still fills all 360 slots.
TEST(AnalyseTrack, ShortExcerptMatchesAPlainChainRun) {
    const SharedTrack track = sine_track(0.1, 48000, 1000.0);  // 4,800 frames, below one spectrum block
    const SharedComparisonSource source = whole_track_source(track);
    const Patch patch = factory_preset_patches()[3];
    std::atomic<uint64_t> generation{0};
    const Result<MixReport, EngineError> report = analyse_track(*source, patch, CancelToken{generation, 0});
    ASSERT_TRUE(report);

    MixbusProcessor processor = create_mixbus_processor(48000, patch);
    std::vector<float> output(2 * kSpectrumBlockFrames, 0.0f);
    const uint64_t frames = track->frames();
    // The block starts as zeros and the output goes in its middle. The subtraction is unsigned, so
    // the excerpt must not be longer than the block.
    const uint64_t lead = (kSpectrumBlockFrames - frames) / 2;
    std::array<float, kReportPeakSlots> peaks{};
    // The chain's output lags its input by MIXBUS_LATENCY frames. Running that many extra steps
    // brings out the tail, and skipping as many at the start lines output frame 0 up with excerpt
    // frame 0.
    for (uint64_t j = 0; j < frames + MIXBUS_LATENCY; ++j) {
        const StereoFrame out = process_mixbus_frame(processor, frame_at(*source, j), j >= MIXBUS_LATENCY);
        if (j < MIXBUS_LATENCY) continue;
        const uint64_t index = j - MIXBUS_LATENCY;
        output[2 * (lead + index)] = out.left;
        output[2 * (lead + index) + 1] = out.right;
        // Multiplying before dividing spreads 4,800 frames over 360 slots: frames 0 to 13 fall in
        // slot 0, frame 14 in slot 1, and frame 4,799 in slot 359.
        float& slot = peaks[index * kReportPeakSlots / frames];
        slot = std::max({slot, std::fabs(out.left), std::fabs(out.right)});
    }
    const MeterSnapshot meters = finish_and_measure(processor);
    SpectrumAnalyser analyser = create_spectrum_analyser();
    const SpectrumFrame spectrum = compute_spectrum_frame(analyser, 48000, output);

    EXPECT_EQ(report->peaks, peaks);
    EXPECT_TRUE(std::all_of(report->peaks.begin(), report->peaks.end(), [](float p) { return p > 0.0f; }));
    EXPECT_EQ(report->meters.integrated, meters.integrated);
    EXPECT_EQ(report->meters.true_peak, meters.true_peak);
    for (int t = 0; t < kToneBands; ++t) {
        // Expected levels below -120 are raised to -120 first, the floor that the report uses for
        // its tone levels.
        EXPECT_NEAR(report->tone_levels[t], std::max(spectrum.tone_levels[t], -120.0f), 1e-3) << t;
    }
}

}  // namespace
}  // namespace veltrane
