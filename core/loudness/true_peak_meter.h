#pragma once
// True-peak meter for one channel: 4× oversampling by a 25-tap Hann-windowed sinc; every pushed sample
// answers the largest magnitude among the four interpolated points around the window centre (12 samples
// back). Callers keep the running maximum and, at the end of a programme, push 24 zeros so the last
// samples pass the centre.

#include <array>

namespace veltrane {

inline constexpr int kTruePeakMeterTaps = 25;
inline constexpr int kTruePeakMeterPhases = 4;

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

// The two meters of a stereo output, left and right, in one pass: both built by create_true_peak_meter,
// they hold the same kernel, which is read once for both. Each answer is push_true_peak_sample's, bit for bit.
std::array<float, 2> push_true_peak_pair(std::array<TruePeakMeter, 2>& meters, float left, float right);

// Empties the window, keeping the kernel.
void clear_true_peak_meter(TruePeakMeter& meter);

// 20·log10 of the level floored at 10^−6 (−120 dB).
float level_to_db(float linear);

}  // namespace veltrane
