#include "core/loudness/stereo_peak_windows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "core/loudness/true_peak_meter.h"

namespace veltrane {
namespace {

// Every run of windows in a seeded stretch of loud, uneven stereo frames, read by each form: the forms add
// in the same order, so the held true peak is the same on every machine. (The hold's own test holds the
// form picked here to the single-channel meter.)
TEST(StereoPeakWindows, EveryFormGivesTheSameBits) {
    if (!stereo_peak_lanes_available(StereoPeakLanes::Eight)) GTEST_SKIP() << "no AVX on this machine";
    const TruePeakHold hold = create_true_peak_hold();
    std::vector<StereoSpread> frames;
    uint32_t state = 17;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(state)) * 4.6e-10f;
    };
    for (int n = 0; n < kStereoPeakTaps - 1 + 40; ++n) {
        const float left = next();
        frames.push_back(spread_stereo(left, n % 7 == 0 ? -left : next()));
    }
    for (int first = 0; first <= 40; ++first) {
        for (int last = first; last <= 40; ++last) {
            const float four =
                largest_stereo_peak_with(StereoPeakLanes::Four, hold.kernel.data(), frames.data(), first, last);
            const float eight =
                largest_stereo_peak_with(StereoPeakLanes::Eight, hold.kernel.data(), frames.data(), first, last);
            ASSERT_EQ(std::bit_cast<uint32_t>(four), std::bit_cast<uint32_t>(eight)) << first << ", " << last;
            if (last == first) {
                ASSERT_EQ(four, 0.0f);
            }
        }
    }
}

}  // namespace
}  // namespace veltrane
