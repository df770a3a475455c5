#include "core/loudness/stereo_peak_windows.h"

#include <cstdint>
#include <cstring>

#include "base/check.h"
#include "base/processor_features.h"

namespace veltrane {
namespace {

// The helpers below pass eight-lane vectors by value; they are always inlined into the form compiled for
// AVX, so no call ever crosses the ABI the warning is about.
#pragma GCC diagnostic ignored "-Wpsabi"

using Four = float __attribute__((vector_size(16)));
using Eight = float __attribute__((vector_size(32)));

template <typename Lanes>
[[gnu::always_inline]] inline Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// |v| lane by lane (a −0 stays −0, which no maximum below tells from 0).
template <typename Lanes>
[[gnu::always_inline]] inline Lanes magnitude(Lanes v) {
    return v < 0.0f ? -v : v;
}

// Tap j of the window of frame `sum / registers per frame`, the register's share of its lanes.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes window_tap(const StereoSpread* frames, int sum, int j) {
    constexpr int kWidth = sizeof(Lanes) / sizeof(float);
    constexpr int kRegistersPerFrame = kStereoPeakLanes / kWidth;
    return load<Lanes>(frames[sum / kRegistersPerFrame + j].data() + (sum % kRegistersPerFrame) * kWidth);
}

// The windows of `Frames` frames side by side (independent sums keep the adders busy), folded into the
// lane-wise running maximum.
template <typename Lanes, int Frames>
[[gnu::always_inline]] inline Lanes fold_windows(const float* kernel, const StereoSpread* frames, Lanes largest) {
    constexpr int kWidth = sizeof(Lanes) / sizeof(float);
    constexpr int kRegistersPerFrame = kStereoPeakLanes / kWidth;
    constexpr int kSums = Frames * kRegistersPerFrame;
    static_assert(kStereoPeakTaps % 2 == 1);
    Lanes even[kSums] = {}, odd[kSums] = {};
    for (int j = 0; j + 1 < kStereoPeakTaps; j += 2) {
        const Lanes h_even = load<Lanes>(kernel + j * kStereoPeakLanes);
        const Lanes h_odd = load<Lanes>(kernel + (j + 1) * kStereoPeakLanes);
        for (int s = 0; s < kSums; ++s) {
            even[s] += h_even * window_tap<Lanes>(frames, s, j);
            odd[s] += h_odd * window_tap<Lanes>(frames, s, j + 1);
        }
    }
    constexpr int kLast = kStereoPeakTaps - 1;
    const Lanes h_last = load<Lanes>(kernel + kLast * kStereoPeakLanes);
    for (int s = 0; s < kSums; ++s) {
        even[s] += h_last * window_tap<Lanes>(frames, s, kLast);
        const Lanes m = magnitude(even[s] + odd[s]);
        largest = m > largest ? m : largest;
    }
    return largest;
}

// Four registers of sums of each parity at a time, then the frames left one by one.
template <typename Lanes>
[[gnu::always_inline]] inline float peak_body(const float* kernel, const StereoSpread* frames, int first, int last) {
    constexpr int kFramesAtOnce = 4 * sizeof(Lanes) / (kStereoPeakLanes * sizeof(float));
    Lanes largest = {};
    int i = first;
    for (; i + kFramesAtOnce <= last; i += kFramesAtOnce) {
        largest = fold_windows<Lanes, kFramesAtOnce>(kernel, frames + i, largest);
    }
    for (; i < last; ++i) largest = fold_windows<Lanes, 1>(kernel, frames + i, largest);
    float peak = 0.0f;
    for (int l = 0; l < static_cast<int>(sizeof(Lanes) / sizeof(float)); ++l) {
        if (largest[l] > peak) peak = largest[l];
    }
    return peak;
}

float peak_four(const float* kernel, const StereoSpread* frames, int first, int last) {
    return peak_body<Four>(kernel, frames, first, last);
}

__attribute__((target("avx"))) float peak_eight(const float* kernel, const StereoSpread* frames, int first,
                                                int last) {
    return peak_body<Eight>(kernel, frames, first, last);
}

using PeakForm = float (*)(const float*, const StereoSpread*, int, int);

PeakForm form(StereoPeakLanes lanes) { return lanes == StereoPeakLanes::Eight ? peak_eight : peak_four; }

}  // namespace

StereoSpread spread_stereo(float left, float right) {
    return {left, left, left, left, right, right, right, right};
}

bool stereo_peak_lanes_available(StereoPeakLanes lanes) {
    return lanes == StereoPeakLanes::Four || processor_features().avx;
}

float largest_stereo_peak_with(StereoPeakLanes lanes, const float* kernel, const StereoSpread* frames, int first,
                               int last) {
    VELTRANE_CHECK(stereo_peak_lanes_available(lanes));
    return form(lanes)(kernel, frames, first, last);
}

// Chosen when the library loads, so the audio thread never meets a first-use guard (and its lock) here.
const PeakForm widest_peak_form =
    form(stereo_peak_lanes_available(StereoPeakLanes::Eight) ? StereoPeakLanes::Eight : StereoPeakLanes::Four);

float largest_stereo_peak(const float* kernel, const StereoSpread* frames, int first, int last) {
    return widest_peak_form(kernel, frames, first, last);
}

}  // namespace veltrane
