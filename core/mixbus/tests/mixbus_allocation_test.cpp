// After construction the processor must never touch the heap: the real-time renderer runs it on the audio
// thread. Every entry point is exercised for several seconds under the allocation counter.

#include <gtest/gtest.h>

#include "base/test_support/allocation_counter.h"
#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;
using veltrane::test_support::AllocationCounter;

TEST(MixbusAllocation, NothingAllocatesAfterConstruction) {
    constexpr uint32_t kRate = 48000;
    const Frames input = noise_at(signal_frames(kRate, 6.0), 61, -10);  // loud enough for the limiter
    const Patch patches[] = {
        patch_with({{ParamId::Gain, 12}, {ParamId::CompressionMix, 80}, {ParamId::BassControl, 70}}),
        patch_with({{ParamId::Bypass, 1}, {ParamId::Width, 180}}),
        patch_with({{ParamId::LimiterEnabled, 0}, {ParamId::Input, -6}, {ParamId::SaturationMix, 50}}),
        default_patch(),
    };
    const ListenMode modes[] = {ListenMode::Stereo, ListenMode::Mono, ListenMode::Side, ListenMode::Delta};

    MixbusProcessor processor = create_mixbus_processor(kRate, patches[0]);
    MeterSnapshot sink{};
    float reduction_sink = 0.0f;

    AllocationCounter counter;
    for (int n = 0; n < static_cast<int>(input.size()); ++n) {
        if (n % 7000 == 0) set_target_patch(processor, patches[(n / 7000) % 4]);
        if (n % 5000 == 0) set_monitoring(processor, (n / 5000) % 2 == 1, modes[(n / 5000) % 4]);
        if (n % 48000 == 24000) reset_meters(processor);
        if (n == static_cast<int>(input.size()) / 2) prepare_mixbus_processor(processor);
        const StereoFrame out = n % 3 == 0 ? process_mixbus_frame(processor, input[n], n % 2 == 0)
                                           : process_monitored_frame(processor, input[n]);
        reduction_sink += out.left * 0.0f + current_gain_reduction(processor).limiter;
        if (n % 1024 == 0) sink = meter_snapshot(processor);
    }
    sink = finish_and_measure(processor);
    const uint64_t allocations = counter.allocations();
    const uint64_t frees = counter.frees();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    EXPECT_GT(sink.output_peak_left, -120.0f);  // the work really ran
    EXPECT_GT(reduction_sink, 0.0f);
}

}  // namespace
}  // namespace veltrane
