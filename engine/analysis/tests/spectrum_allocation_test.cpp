// The user-interface thread computes two spectrum frames per drain of the live rings and the offline
// passes one per hop: computing a frame must not allocate once the analyser is made.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/analysis/spectrum_analyser.h"
#include "engine/analysis/track_analysis.h"
#include "base/test_support/allocation_counter.h"

namespace veltrane {
namespace {

TEST(SpectrumAnalyser, ComputingAFrameAllocatesNothing) {
    const test_support::AllocationCounter making;
    SpectrumAnalyser analyser = create_spectrum_analyser();
    ASSERT_GT(making.allocations(), 0u) << "the counting hook is not in place";
    std::vector<float> samples(2 * 20000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    const std::vector<float> block(samples.begin(), samples.begin() + 2 * kSpectrumBlockFrames);
    const SharedTrack track = track_from_interleaved(48000, std::move(samples)).value();

    const test_support::AllocationCounter counter;
    float sink = 0.0f;  // keeps the work observable
    for (const uint32_t rate : {8000u, 48000u, 384000u}) {
        for (const uint64_t start : {uint64_t{0}, uint64_t{15000}, uint64_t{30000}})
            sink += compute_spectrum_frame(analyser, rate, *track, start).correlation;
        sink += compute_spectrum_frame(analyser, rate, block).spectrum[100];
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
    EXPECT_TRUE(std::isfinite(sink));
}

// Every buffer of the analysis pass is allocated before its loop: a ten times longer track costs the pass
// no more allocations.
TEST(SpectrumPass, AllocatesNothingInsideItsLoop) {
    const auto allocations_of_pass = [](uint64_t frames) {
        std::vector<float> samples(2 * frames);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(0.5 * std::sin(0.003 * static_cast<double>(i)));
        const SharedTrack track = track_from_interleaved(48000, std::move(samples)).value();
        JobProgress record{WakeHandle{}};
        ProgressReporter reporter(record);
        const test_support::AllocationCounter counter;
        const bool ok = run_spectrum_pass(*track, reporter, kReferencePassProgress).ok();
        EXPECT_TRUE(ok);
        return counter.allocations();
    };
    // Both tracks fill 16 spectrum columns and 2,048 stereo points.
    EXPECT_EQ(allocations_of_pass(5 * 48000), allocations_of_pass(50 * 48000));
}

}  // namespace
}  // namespace veltrane
