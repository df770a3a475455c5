#pragma once
// True-peak meter for one channel: 4× oversampling by a 25-tap Hann-windowed sinc; every pushed sample
// answers the largest magnitude among the four interpolated points around the window centre (12 samples
// back). Callers keep the running maximum and, at the end of a programme, push 24 zeros so the last
// samples pass the centre.

#include <array>

#include "core/loudness/stereo_peak_windows.h"

namespace veltrane {

inline constexpr int kTruePeakMeterTaps = 25;
inline constexpr int kTruePeakMeterPhases = 4;
static_assert(kTruePeakMeterTaps == kStereoPeakTaps && 2 * kTruePeakMeterPhases == kStereoPeakLanes);

struct TruePeakMeter {
    // Tap-major: the four phases of tap 0, then of tap 1, ...
    std::array<float, kTruePeakMeterTaps * kTruePeakMeterPhases> kernel{};
    // The last 25 samples written twice, so that ring[position .. position + 24] is always the window.
    std::array<float, 2 * kTruePeakMeterTaps> ring{};
    int position = 0;
};

TruePeakMeter create_true_peak_meter();

// Linear magnitude of the largest of the four interpolated points.
float push_true_peak_sample(TruePeakMeter& meter, float x);

// Empties the window, keeping the kernel.
void clear_true_peak_meter(TruePeakMeter& meter);

inline constexpr int kTruePeakHoldBatch = 16;

// The true peak of a stereo output held since the last clear: the largest reading of either channel's
// meter. Frames are measured in batches of 16: the windows of a batch are independent sums, which the
// processor overlaps instead of waiting on one window's chain of adds, both channels side by side. Every
// window reads what push_true_peak_sample reads for it, bit for bit.
struct TruePeakHold {
    // The meter's kernel with each tap's four phases written twice, once for each channel.
    std::array<float, kTruePeakMeterTaps * 2 * kTruePeakMeterPhases> kernel{};
    // The 24 frames before the batch, then the batch's own.
    std::array<StereoSpread, kTruePeakMeterTaps - 1 + kTruePeakHoldBatch> frames{};
    int pending = 0;        // samples in the unfinished batch
    float measured = 0.0f;  // largest reading of the finished batches
};

TruePeakHold create_true_peak_hold();

void push_true_peak_hold(TruePeakHold& hold, float left, float right);

// Linear: the largest reading since the clear, the unfinished batch included.
float held_true_peak(const TruePeakHold& hold);

// Forgets the held peak and the window, keeping the kernel.
void clear_true_peak_hold(TruePeakHold& hold);

// 20·log10 of the level floored at 10^−6 (−120 dB).
float level_to_db(float linear);

}  // namespace veltrane
