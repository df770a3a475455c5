/*
 * Turns stereo frames into an energy-weighted distribution over directions and lays it out as
 * points on a half ellipse. Each frame becomes a side/mid pair, then an angle, then a fractional
 * bin position whose two neighbours share its weight before the circle is smoothed. The update
 * takes its decay factors from the old state first, moves both smoothed histograms next and the
 * peak hold last, because the hold needs the second slice's new values. The curve function only
 * reads that state, so it shows the result of the latest update.
 */
#include "studio_kit/components/analysis/phase_histogram.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/check.h"

namespace veltrane::studio_kit {
namespace {

constexpr size_t kDirections = kPhaseBins - 1;  // bins 0 and 96 are the same direction
constexpr size_t kMaxFrames = 4096;
constexpr float kMaxWeight = 64.0f;
// The weights add up to 3.94, not 1. The centre weight of 1.0 makes a slice with a single
// direction, such as pure mono, read 1.0 at bin 48 and 0.81 at bins 47 and 49.
constexpr std::array<double, 9> kKernel{0.05, 0.16, 0.45, 0.81, 1.0, 0.81, 0.45, 0.16, 0.05};
constexpr int kKernelHalf = 4;

struct SideMid {
    float side = 0.0f;
    float mid = 0.0f;
    float energy() const { return side * side + mid * mid; }
};

// A non-finite channel gives the zero pair, which angle_of drops as silent, so one bad sample
// cannot spread NaN through the sums.
SideMid side_mid(const StereoPair& frame) {
    const auto [left, right] = frame;
    if (!std::isfinite(left) || !std::isfinite(right)) return {};
    return {(right - left) * 0.5f, (left + right) * 0.5f};
}

// The direction of a frame's side/mid pair, −1 … 1 (0 mono); none for a frame without energy.
std::optional<float> angle_of(const SideMid& sm) {
    const float energy = sm.energy();
    if (!std::isfinite(energy) || energy <= 1e-12f) return std::nullopt;
    // Folds both polarities onto one direction: left −1, right 0 has side 0.5 and mid −0.5, so y
    // becomes −0.5 and the angle −0.5, just as for left +1.
    const float y = sm.mid >= 0.0f ? sm.side : -sm.side;
    return std::atan2(y, std::fabs(sm.mid)) * 2.0f / std::numbers::pi_v<float>;
}

// i mod 96 for negative i too: C++'s % keeps the sign of the dividend.
size_t direction_index(int i) {
    const int n = static_cast<int>(kDirections);
    return static_cast<size_t>(((i % n) + n) % n);
}

struct Coefficients {
    float rise = 0.0f;
    float fall = 0.0f;
    float hold = 0.0f;
};

Coefficients coefficients(const PhaseDisplayState& state, float dt) {
    const float t = std::isfinite(dt) ? std::clamp(dt, 0.0f, 1.0f) : 0.0f;
    const auto hold_begin = state.begin() + kPhaseHoldBins;
    const bool filled = std::any_of(hold_begin, hold_begin + kPhaseBins, [](float v) { return v >= 1e-9f; });
    if (!filled || t == 0.0f) return {};
    // These are the shares of the old value that survive the step. At t = 0.028 they are about
    // 0.37, 0.87 and 0.96, so a bin at 0 with target 1 reaches 0.63, while one at 1 with target 0
    // only drops to 0.87.
    return {std::exp(-t / 0.028f), std::exp(-t / 0.205f), std::exp(-t / 0.66f)};
}

void follow(std::span<float> smoothed, const PhaseHistogram& target, const Coefficients& c) {
    for (size_t i = 0; i < kPhaseBins; ++i) {
        const float old = smoothed[i];
        const float now = target[i];
        smoothed[i] = now + (old - now) * (old < now ? c.rise : c.fall);
    }
}

}  // namespace

std::optional<float> stereo_angle(const StereoPair& frame) { return angle_of(side_mid(frame)); }

PhaseHistogram stereo_angle_histogram(std::span<const StereoPair> frames, size_t count) {
    std::array<double, kPhaseBins> acc{};
    double total = 0.0;
    for (const StereoPair& frame : frames.first(std::min({count, frames.size(), kMaxFrames}))) {
        const SideMid sm = side_mid(frame);
        const std::optional<float> angle = angle_of(sm);
        if (!angle) continue;
        const double p = (*angle + 1.0) * 0.5 * static_cast<double>(kDirections);
        const double whole = std::floor(p);
        const double f = p - whole;
        const auto bin = static_cast<size_t>(whole);
        const double weight = std::min(sm.energy(), kMaxWeight);
        // A position of 24.25 puts 0.75 of the weight in bin 24 and 0.25 in bin 25. At angle 1 the
        // position is 96, and the caps keep both indices inside the array.
        acc[std::min(bin, kDirections)] += (1.0 - f) * weight;
        acc[std::min(bin, kDirections - 1) + 1] += f * weight;
        total += weight;
    }
    // Bin 96 is folded into bin 0 before smoothing, since direction_index yields only 0 to 95 and
    // would otherwise miss that energy.
    acc[0] += acc[kDirections];

    // The floor avoids dividing by zero, so a slice without usable frames gives all zeros.
    const double scale = 1.0 / std::max(total, 1e-8);
    PhaseHistogram out{};
    for (size_t i = 0; i < kPhaseBins; ++i) {
        double sum = 0.0;
        for (size_t j = 0; j < kKernel.size(); ++j) {
            sum += kKernel[j] * acc[direction_index(static_cast<int>(i + j) - kKernelHalf)];
        }
        out[i] = static_cast<float>(sum * scale);
    }
    return out;
}

void update_phase_histograms(PhaseDisplayState& state, std::span<const StereoPair> first, size_t first_count,
                             std::span<const StereoPair> second, size_t second_count, float dt) {
    const Coefficients c = coefficients(state, dt);
    const std::span<float> all(state);
    follow(all.subspan(kPhaseSecondBins, kPhaseBins), stereo_angle_histogram(second, second_count), c);
    follow(all.subspan(kPhaseFirstBins, kPhaseBins), stereo_angle_histogram(first, first_count), c);
    for (size_t i = 0; i < kPhaseBins; ++i) {
        state[kPhaseHoldBins + i] = std::max(state[kPhaseSecondBins + i], state[kPhaseHoldBins + i] * c.hold);
    }
}

float phase_radius(float value) {
    static const float kLog421 = std::log(421.0f);
    // Written as a negation so that NaN also returns 0. The logarithm lifts small values: 0.01
    // already reaches about 0.52 of the radius.
    if (!(value > 0.0f)) return 0.0f;
    return std::min(1.0f, std::sqrt(std::log1p(420.0f * value) / kLog421));
}

toolkit::Vec2 phase_point(const toolkit::Rect& rect, size_t bin, float radius) {
    const float theta = (static_cast<float>(bin) / static_cast<float>(kDirections) - 0.5f) * std::numbers::pi_v<float>;
    return {(rect.min.x + rect.max.x) * 0.5f + rect.width() * 0.5f * std::sin(theta) * radius,
            rect.max.y - rect.height() * std::cos(theta) * radius};
}

std::vector<toolkit::Vec2> phase_curve_points(const PhaseDisplayState& state, const toolkit::Rect& rect,
                                              PhaseBinRange range) {
    std::vector<toolkit::Vec2> points;
    for (size_t i = range.begin; i < range.end; ++i) {
        // Bin 97 would index element 291, one past the end of the state.
        VELTRANE_CHECK_MSG(i < kPhaseBins, "a phase curve has 97 bins");
        points.push_back(phase_point(rect, i, phase_radius(state[kPhaseFirstBins + i])));
    }
    return points;
}

std::vector<toolkit::Vec2> phase_guide_points(const toolkit::Rect& rect, float radius, PhaseBinRange range) {
    std::vector<toolkit::Vec2> points;
    for (size_t i = range.begin; i < range.end; ++i) points.push_back(phase_point(rect, i, radius));
    return points;
}

}  // namespace veltrane::studio_kit
