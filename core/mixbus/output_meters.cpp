/*
 * Turns the delayed dry frame and the output frame into running meter state, one call per frame.
 * Loudness, true peak and correlation take output samples whose non-finite values became 0, while
 * the peak holds take the raw samples. Clearing empties the state but keeps the rate-dependent
 * coefficients set at creation, and the correlation is worked out only when it is read.
 */
#include "core/mixbus/output_meters.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "core/mixbus/stage_support.h"

namespace veltrane {
namespace {

constexpr int kTruePeakFlushSamples = 24;

// Decays the hold, then raises it to |x| when that is larger; a NaN compares false and never enters.
void update_peak_hold(float& hold, float decay, float x) {
    hold *= decay;
    const float magnitude = std::fabs(x);
    if (magnitude > hold) hold = magnitude;
}

}  // namespace

OutputMeters create_output_meters(uint32_t rate) {
    const double r = rate;
    OutputMeters meters;
    meters.loudness = create_programme_loudness(rate);
    meters.true_peak = create_true_peak_hold();
    // At 48 kHz a hold falls to 1/e of its value in 0.35 · 48000 = 16800 frames.
    meters.peak_decay = static_cast<float>(std::exp(-1.0 / (0.35 * r)));
    meters.correlation_coef = static_cast<float>(1.0 - std::exp(-1.0 / (0.26 * r)));
    return meters;
}

void clear_output_meters(OutputMeters& meters) {
    reset_programme_loudness(meters.loudness);
    clear_true_peak_hold(meters.true_peak);
    meters.dry_peak = {};
    meters.output_peak = {};
    meters.ll = 0.0f;
    meters.rr = 0.0f;
    meters.lr = 0.0f;
}

void update_output_meters(OutputMeters& meters, StereoFrame dry, StereoFrame output,
                          const WeightedFrame* weighted_output) {
    const float left = finite_or_zero(output.left);
    const float right = finite_or_zero(output.right);
    if (weighted_output != nullptr) {
        add_weighted_loudness_frame(meters.loudness, *weighted_output);
    } else {
        add_loudness_frame(meters.loudness, left, right);
    }
    push_true_peak_hold(meters.true_peak, left, right);

    update_peak_hold(meters.dry_peak[0], meters.peak_decay, dry.left);
    update_peak_hold(meters.dry_peak[1], meters.peak_decay, dry.right);
    update_peak_hold(meters.output_peak[0], meters.peak_decay, output.left);
    update_peak_hold(meters.output_peak[1], meters.peak_decay, output.right);

    const float c = meters.correlation_coef;
    // All three products share one coefficient, so identical channels keep ll, rr and lr equal and
    // read as 1.
    meters.ll += (left * left - meters.ll) * c;
    meters.rr += (right * right - meters.rr) * c;
    meters.lr += (left * right - meters.lr) * c;
}

void flush_true_peak(OutputMeters& meters) {
    // The zeros go to the true peak alone, so a flush leaves loudness and correlation as they
    // were.
    for (int i = 0; i < kTruePeakFlushSamples; ++i) push_true_peak_hold(meters.true_peak, 0.0f, 0.0f);
}

float output_correlation(const OutputMeters& meters) {
    // Double precision keeps the product of two tiny floats from underflowing; on cleared meters
    // the floor gives 0/1e-15 = 0, not NaN.
    const double norm = std::sqrt(static_cast<double>(meters.ll) * static_cast<double>(meters.rr));
    const double r = static_cast<double>(meters.lr) / std::max(norm, 1e-15);
    return clampf(static_cast<float>(r), -1.0f, 1.0f);
}

}  // namespace veltrane
