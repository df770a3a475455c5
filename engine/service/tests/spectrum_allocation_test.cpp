// The user-interface thread computes two spectrum frames per drain of the live rings and the offline
// passes one per hop: computing a frame must not allocate once the analyser is made.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/service/spectrum_analyser.h"
#include "engine/service/tests/allocation_count.h"

namespace veltrane {
namespace {

TEST(SpectrumAnalyser, ComputingAFrameAllocatesNothing) {
    const testing::AllocationCount at_start = testing::allocation_count();
    SpectrumAnalyser analyser = create_spectrum_analyser();
    ASSERT_GT(testing::allocation_count().allocations, at_start.allocations) << "the counting hook is not in place";
    std::vector<float> samples(2 * 20000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    const std::vector<float> block(samples.begin(), samples.begin() + 2 * kSpectrumBlockFrames);
    const SharedTrack track = track_from_interleaved(48000, std::move(samples)).value();

    const testing::AllocationCount before = testing::allocation_count();
    float sink = 0.0f;  // keeps the work observable
    for (const uint32_t rate : {8000u, 48000u, 384000u}) {
        for (const uint64_t start : {uint64_t{0}, uint64_t{15000}, uint64_t{30000}})
            sink += compute_spectrum_frame(analyser, rate, *track, start).correlation;
        sink += compute_spectrum_frame(analyser, rate, block).spectrum[100];
    }
    EXPECT_EQ(testing::allocation_count(), before);
    EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
}  // namespace veltrane
