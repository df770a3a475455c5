#include "core/loudness/true_peak_reconstructor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "base/check.h"
#include "core/loudness/float_lanes.h"
#include "core/loudness/phase_parts.h"

namespace veltrane {
namespace {

constexpr int kTaps = kReconstructionTaps;
constexpr int kPhases = kReconstructionPhases;
constexpr int kCentre = kReconstructionCentre;
constexpr float kBoundMargin = 0.00025f;
constexpr float kStepsSumRounding = 1e-5f;  // above the rounding of 128 positive products summed in float

double reconstruction_sinc(double x) {
    if (x == 0.0) return 1.0;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

ReconstructionTables build_tables() {
    std::array<std::array<double, kTaps>, kPhases> h{};
    h[0][kCentre] = 1.0;
    for (int i = 1; i < kPhases; ++i) {
        double sum = 0.0;
        for (int k = 0; k < kTaps; ++k) {
            const double offset = k - kCentre;
            h[i][k] = reconstruction_sinc(offset + static_cast<double>(i) / kPhases) * reconstruction_sinc(offset / kCentre);
            sum += h[i][k];
        }
        for (double& tap : h[i]) tap /= sum;
    }

    ReconstructionTables tables;
    for (int k = 0; k < kTaps; ++k) {
        for (int i = 0; i < kPhases; ++i) tables.kernel[k * kPhases + i] = static_cast<float>(h[i][k]);
    }

    // Summation by parts folds the taps on each side of a region into the region's end taps, plus one term
    // per step between frames outside it, weighted by the folded partial sum. The quick bound's region is
    // the centre pair, whose folded weights are a convex combination.
    std::array<double, kTaps - 1> largest{};
    std::array<double, kTaps - 1> largest_outer{};
    for (int i = 0; i < kPhases; ++i) {
        double left = 0.0;
        for (int j = 0; j < kCentre; ++j) {
            left += h[i][j];
            if (j < kCentre - 1) largest[j] = std::max(largest[j], std::fabs(left));
            if (j < kExactFirst) largest_outer[j] = std::max(largest_outer[j], std::fabs(left));
        }
        double right = 0.0;
        for (int j = kTaps - 2; j >= kCentre; --j) {
            right += h[i][j + 1];
            largest[j] = std::max(largest[j], std::fabs(right));
            if (j >= kExactLast) largest_outer[j] = std::max(largest_outer[j], std::fabs(right));
        }
        const double centre_right = right + h[i][kCentre];
        VELTRANE_CHECK(left >= 0.0);
        VELTRANE_CHECK(centre_right >= 0.0);
        VELTRANE_CHECK(std::fabs(left + centre_right - 1.0) <= 1e-6);

        for (int k = kExactFirst; k <= kExactLast; ++k) {
            double folded = h[i][k];
            if (k == kExactFirst) folded = std::accumulate(&h[i][0], &h[i][k + 1], 0.0);
            if (k == kExactLast) folded = std::accumulate(&h[i][k], &h[i][0] + kTaps, 0.0);
            tables.exact_kernel[(k - kExactFirst) * kPhases + i] = static_cast<float>(folded);
        }
    }
    // Every step carries a margin, which with the one on the centre frame covers the rounding of both a
    // bound and the full reconstruction (every frame lies within the sum of the steps from the centre).
    for (int j = 0; j < kTaps - 1; ++j) {
        tables.bound[j] = j == kCentre - 1 ? 0.0f : static_cast<float>(largest[j] + kBoundMargin);
        tables.outer_bound[j] = static_cast<float>(largest_outer[j] + kBoundMargin);
    }
    double growth = tables.bound[kTaps - 2] + kBoundMargin;
    for (int j = 0; j + 1 < kTaps - 1; ++j) growth += std::max(0.0, double{tables.bound[j]} - tables.bound[j + 1]);
    tables.steps_growth = static_cast<float>(growth);
    return tables;
}

float larger_channel(float left, float right) { return left > right ? left : right; }  // a NaN left takes the right

float own(float x, float x_next) { return x - x_next; }

// How far the output can move from p to e. Within a block both frames share their two gains; at a block
// boundary e's own part meets p's next part under one gain and the other two parts stand alone.
float channel_step(float e, float e_next, float p, float p_next, bool block_start) {
    if (block_start) return std::fabs(own(e, e_next) - p_next) + std::fabs(own(p, p_next)) + std::fabs(e_next);
    return std::fabs(own(e, e_next) - own(p, p_next)) + std::fabs(e_next - p_next);
}

bool is_silent(const GainSplitFrame& f) { return f.left == 0.0f && f.right == 0.0f; }

float centre_magnitude(const GainSplitFrame& f) {
    return larger_channel(std::fabs(own(f.left, f.left_next)) + std::fabs(f.left_next),
                          std::fabs(own(f.right, f.right_next)) + std::fabs(f.right_next));
}

bool any_non_zero(const std::array<std::array<float, kPhases>, 2>& sums) {
    for (const auto& channel : sums) {
        for (const float v : channel) {
            if (v != 0.0f) return true;
        }
    }
    return false;
}

// The sum of the steps of the window times their weights, in sixteen interleaved partial sums, which spares
// a chain of 128 dependent adds.
float weighted_steps(const float* steps, const std::array<float, kTaps - 1>& weights) {
    constexpr int kPartials = 4;
    static_assert((kTaps - 1) % (kPartials * kFloatLanes) == 0);
    FloatLanes partial[kPartials] = {};
    for (int j = 0; j < kTaps - 1; j += kPartials * kFloatLanes) {
        for (int a = 0; a < kPartials; ++a) {
            partial[a] += load_lanes(steps + j + 1 + a * kFloatLanes) * load_lanes(&weights[j + a * kFloatLanes]);
        }
    }
    const FloatLanes total = (partial[0] + partial[1]) + (partial[2] + partial[3]);
    return (total[0] + total[1]) + (total[2] + total[3]);
}

// Four running maxima side by side, which spares a chain of 32 dependent ones.
float largest_step(const float* steps) {
    constexpr int kPartials = 4;
    static_assert((kTaps - 1) % (kPartials * kFloatLanes) == 0);
    FloatLanes largest[kPartials] = {};
    for (int j = 0; j < kTaps - 1; j += kPartials * kFloatLanes) {
        for (int a = 0; a < kPartials; ++a) {
            const FloatLanes s = load_lanes(steps + j + 1 + a * kFloatLanes);
            largest[a] = s > largest[a] ? s : largest[a];
        }
    }
    for (int a = 1; a < kPartials; ++a) largest[0] = largest[a] > largest[0] ? largest[a] : largest[0];
    return std::max(std::max(largest[0][0], largest[0][1]), std::max(largest[0][2], largest[0][3]));
}

float largest_peak(const PhaseParts& s, int channel) {
    float peak = 0.0f;
    for (int i = 0; i < kPhases; ++i) {
        peak = std::max(peak, std::fabs(s.previous[channel][i]) + std::fabs(s.current[channel][i]) +
                                  std::fabs(s.next[channel][i]));
    }
    return peak;
}

}  // namespace

const ReconstructionTables& reconstruction_tables() {
    static const ReconstructionTables tables = build_tables();  // thread-safe one-time initialisation
    return tables;
}

TruePeakReconstructor new_true_peak_reconstructor() {
    TruePeakReconstructor reconstructor;
    reconstructor.tables = &reconstruction_tables();
    return reconstructor;
}

void clear_true_peak_reconstructor(TruePeakReconstructor& reconstructor) {
    reconstructor.window = {};
    reconstructor.parts = {};
    reconstructor.steps = {};
    reconstructor.position = 0;
    reconstructor.non_silent = 0;
    reconstructor.steps_sum_ahead = kNoStepsSum;
    reconstructor.largest_step_ahead = 0.0f;
}

ReconstructedPeak push_reconstructor(TruePeakReconstructor& r, const GainSplitFrame& e, int frames_left,
                                     float ceiling, float settled_gain) {
    const int pos = r.position;
    const GainSplitFrame& p = r.window[pos + kTaps - 1];
    const bool block_start = frames_left == kLimiterBlockFrames;
    const float step = larger_channel(channel_step(e.left, e.left_next, p.left, p.left_next, block_start),
                                      channel_step(e.right, e.right_next, p.right, p.right_next, block_start));

    if (!is_silent(r.window[pos])) --r.non_silent;
    if (!is_silent(e)) ++r.non_silent;
    r.window[pos] = r.window[pos + kTaps] = e;
    r.parts[pos] = r.parts[pos + kTaps] =
        split_parts(own(e.left, e.left_next), own(e.right, e.right_next), e.left_next, e.right_next);
    r.steps[pos] = r.steps[pos + kTaps] = step;
    r.position = pos + 1 == kTaps ? 0 : pos + 1;

    const ReconstructionTables& t = *r.tables;
    r.largest_step_ahead = std::max(r.largest_step_ahead, step);
    r.steps_sum_ahead = block_start ? kNoStepsSum : r.steps_sum_ahead + t.steps_growth * r.largest_step_ahead;

    if (r.non_silent == 0) return {};

    const GainSplitFrame* taps = r.window.data() + r.position;
    const float* steps = r.steps.data() + r.position;

    // Every peak p up to a bound gives ceiling/p ≥ settled_gain, rounded or not: the product of two floats
    // is exact in double, and rounding the quotient cannot fall below a float it exceeds.
    const auto keeps_below = [&](float bound) {
        return static_cast<double>(bound) * static_cast<double>(settled_gain) <= static_cast<double>(ceiling);
    };
    const float centre = centre_magnitude(taps[kCentre]);
    const float centre_pair = larger_channel(centre_magnitude(taps[kCentre - 1]), centre) * (1.0f + kBoundMargin);
    if (keeps_below(centre_pair + r.steps_sum_ahead)) return {};
    const float steps_sum = weighted_steps(steps, t.bound);
    if (keeps_below(centre_pair + steps_sum)) {
        r.steps_sum_ahead = steps_sum * (1.0f + kStepsSumRounding);
        r.largest_step_ahead = largest_step(steps);
        return {};
    }
    // A sum too large now would stay too large after it grew: the next frames start afresh.
    r.steps_sum_ahead = kNoStepsSum;
    const SplitParts* parts = r.parts.data() + r.position;
    // The exact region's bound is at least the centre frame's own magnitude, its phase 0.
    if (keeps_below(centre)) {
        PhaseParts region;
        sum_phase_parts(t.exact_kernel.data(), parts + kExactFirst, kExactTaps,
                        std::clamp(frames_left - kExactFirst, 0, kExactTaps), region);
        const float exact = larger_channel(largest_peak(region, 0), largest_peak(region, 1)) +
                            kBoundMargin * centre + weighted_steps(steps, t.outer_bound);
        if (keeps_below(exact)) return {};
    }

    PhaseParts sums;
    sum_phase_parts(t.kernel.data(), parts, kTaps, frames_left, sums);
    ReconstructedPeak peak;
    peak.left = largest_peak(sums, 0);
    peak.right = largest_peak(sums, 1);
    peak.blocks = (any_non_zero(sums.previous) ? 1u : 0u) | (any_non_zero(sums.current) ? 2u : 0u) |
                  (any_non_zero(sums.next) ? 4u : 0u);
    return peak;
}

}  // namespace veltrane
