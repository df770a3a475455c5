#include "core/loudness/phase_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/loudness/true_peak_reconstructor.h"

namespace veltrane {
namespace {

// A seeded window of loud, uneven frames.
std::vector<SplitParts> window() {
    std::vector<SplitParts> taps(kPhasePartTaps);
    uint32_t state = 11;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(state)) * 4.6e-10f;
    };
    for (SplitParts& f : taps) {
        const float own_left = next(), own_right = next(), next_left = next();
        f = split_parts(own_left, own_right, next_left, next());
    }
    return taps;
}

// The whole window and the shorter one the limiter's tighter bound sums (odd lengths both, so the even and
// odd halves differ in length).
constexpr int kTapCounts[] = {kPhasePartTaps, kExactTaps};

// Each part against its definition summed in double precision, at every split: a tap given to the wrong
// block or part, or one past the end, moves a sum by far more than rounding.
TEST(PhaseParts, EachPartSumsItsOwnTaps) {
    const std::vector<SplitParts> taps = window();
    const float* kernel = reconstruction_tables().kernel.data();
    for (const int count : kTapCounts) {
        for (int split = 0; split <= count; ++split) {
            PhaseParts parts;
            sum_phase_parts(kernel, taps.data(), count, split, parts);
            for (int c = 0; c < 2; ++c) {
                for (int i = 0; i < kPhasePartPhases; ++i) {
                    double previous = 0.0, current = 0.0, next = 0.0;
                    for (int k = 0; k < count; ++k) {
                        const double h = kernel[k * kPhasePartPhases + i];
                        (k < split ? previous : current) += h * taps[k].own[8 * c];
                        (k < split ? current : next) += h * taps[k].next[8 * c];
                    }
                    ASSERT_NEAR(parts.previous[c][i], previous, 1e-5) << split << ", " << c << ", " << i;
                    ASSERT_NEAR(parts.current[c][i], current, 1e-5) << split << ", " << c << ", " << i;
                    ASSERT_NEAR(parts.next[c][i], next, 1e-5) << split << ", " << c << ", " << i;
                }
            }
        }
    }
}

// The forms add in the same order, so the limiter acts the same on every machine.
TEST(PhaseParts, EveryFormGivesTheSameBits) {
    const std::vector<SplitParts> taps = window();
    const float* kernel = reconstruction_tables().kernel.data();
    int compared = 0;
    for (const PhasePartLanes wide : {PhasePartLanes::Eight, PhasePartLanes::Sixteen}) {
        if (!phase_part_lanes_available(wide)) continue;
        ++compared;
        for (const int count : kTapCounts) {
            for (int split = 0; split <= count; ++split) {
                PhaseParts four, other;
                sum_phase_parts_with(PhasePartLanes::Four, kernel, taps.data(), count, split, four);
                sum_phase_parts_with(wide, kernel, taps.data(), count, split, other);
                const int lanes = wide == PhasePartLanes::Eight ? 8 : 16;
                ASSERT_EQ(four.previous, other.previous) << lanes << " lanes, " << count << ", " << split;
                ASSERT_EQ(four.current, other.current) << lanes << " lanes, " << count << ", " << split;
                ASSERT_EQ(four.next, other.next) << lanes << " lanes, " << count << ", " << split;
            }
        }
    }
    if (compared == 0) GTEST_SKIP() << "neither AVX nor AVX-512 on this machine";
}

}  // namespace
}  // namespace veltrane
