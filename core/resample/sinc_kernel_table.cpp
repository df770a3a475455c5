#include "core/resample/sinc_kernel_table.h"

#include <cmath>
#include <numbers>

#include "base/check.h"

namespace veltrane {
namespace {

// Blackman-Harris (four terms) at t in [−0.5, 0.5] of the window from its centre, squared; written
// around the centre so that t and −t give the same bits.
double squared_blackman_harris(double t) {
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const double angle = 2.0 * std::numbers::pi * t;
    const double w = a0 + a1 * std::cos(angle) + a2 * std::cos(2.0 * angle) + a3 * std::cos(3.0 * angle);
    return w * w;
}

double kernel_sinc(double x) {
    if (x == 0.0) return 1.0;
    const double angle = std::numbers::pi * x;
    return std::sin(angle) / angle;
}

}  // namespace

SincKernelShape sinc_kernel_shape(std::uint32_t source_rate, std::uint32_t target_rate) {
    VELTRANE_CHECK(source_rate != 0 && target_rate != 0);
    if (source_rate <= target_rate) return {};
    // 256 target frames of window, rounded up to whole groups of taps; the table keeps at least 256
    // points per target frame, which is what the linear interpolation between rows needs.
    const std::uint64_t groups = (std::uint64_t{kSincTaps} * source_rate + std::uint64_t{kKernelDotGroup} * target_rate - 1) /
                                 (std::uint64_t{kKernelDotGroup} * target_rate);
    const std::uint64_t phases = (std::uint64_t{kSincOversampling} * target_rate + source_rate - 1) / source_rate;
    return {static_cast<std::size_t>(groups * kKernelDotGroup), static_cast<std::size_t>(phases)};
}

SincKernelTable::SincKernelTable(double cutoff, SincKernelShape shape)
    : shape_(shape), taps_((shape.phases + 1) * shape.taps) {
    VELTRANE_CHECK(cutoff > 0.0 && cutoff <= 0.5);
    VELTRANE_CHECK(shape.taps % kKernelDotGroup == 0 && shape.phases > 0);
    const std::size_t taps = shape.taps, phases = shape.phases, span = taps * phases;
    // Point u lies u/phases source frames into the window, (u − span/2)/phases frames from its centre.
    std::vector<double> points(span + 1);
    double sum = 0.0;
    for (std::size_t u = 0; u <= span; ++u) {
        const double from_centre = static_cast<double>(static_cast<std::int64_t>(u) - static_cast<std::int64_t>(span / 2));
        points[u] = 2.0 * cutoff * kernel_sinc(2.0 * cutoff * from_centre / static_cast<double>(phases)) *
                    squared_blackman_harris(from_centre / static_cast<double>(span));
        if (u < span) sum += points[u];
    }
    // Rows 0 to phases − 1 hold every point below the span exactly once, so this sum is a whole frame's
    // worth of phases.
    const double scale = static_cast<double>(phases) / sum;
    // Tap i of row p weights a source frame taps/2 − 1 − i + p/phases frames before the output instant,
    // which is point phases × (taps − 1 − i) + p.
    for (std::size_t p = 0; p <= phases; ++p) {
        for (std::size_t i = 0; i < taps; ++i) {
            taps_[p * taps + i] = static_cast<float>(points[phases * (taps - 1 - i) + p] * scale);
        }
    }
}

}  // namespace veltrane
