#pragma once
// The meters the chain keeps of its signal: programme loudness and true peak of the output, decaying peak
// holds of the delayed dry signal and of the output, and the smoothed products the correlation is read
// from. Only creation allocates (the loudness histogram).

#include <array>
#include <cstdint>

#include "core/loudness/programme_loudness.h"
#include "core/loudness/true_peak_meter.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

struct OutputMeters {
    ProgrammeLoudness loudness;
    TruePeakHold true_peak;                  // of the output, since the last clear
    std::array<float, 2> dry_peak{};         // linear peak holds, left and right
    std::array<float, 2> output_peak{};
    float peak_decay = 1.0f;         // per frame: exp(−1/(0.35·rate))
    float correlation_coef = 0.0f;   // per frame: 1 − exp(−1/(0.26·rate))
    float ll = 0.0f;
    float rr = 0.0f;
    float lr = 0.0f;
};

// The rate is the chain's, already clamped.
OutputMeters create_output_meters(uint32_t rate);

// Clears the loudness, the true peaks, the peak holds and the correlation products.
void clear_output_meters(OutputMeters& meters);

// One frame of the delayed dry signal and of the output. Non-finite output samples count as 0 for the
// loudness, true-peak and correlation filters, and a NaN never enters a peak hold. `weighted_output`, when
// given, is the output K-weighted by a filter in step with the loudness meter's own, which it replaces.
void update_output_meters(OutputMeters& meters, StereoFrame dry, StereoFrame output,
                          const WeightedFrame* weighted_output = nullptr);

// Pushes 24 zeros through both true-peak meters, so the last output samples pass the interpolation centre
// and count toward the held true peak.
void flush_true_peak(OutputMeters& meters);

// LR/max(√(LL·RR), 10^−15), clamped to [−1, 1].
float output_correlation(const OutputMeters& meters);

}  // namespace veltrane
