#include "core/resample/sinc_kernel_table.h"

#include <cmath>
#include <numbers>

#include "base/check.h"

namespace veltrane {
namespace {

constexpr std::size_t kSpan = kSincTaps * kSincOversampling;  // table points across the window

// Blackman-Harris (four terms) at x in [0, 1] across the window, squared.
double squared_blackman_harris(double x) {
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const double angle = 2.0 * std::numbers::pi * x;
    const double w = a0 - a1 * std::cos(angle) + a2 * std::cos(2.0 * angle) - a3 * std::cos(3.0 * angle);
    return w * w;
}

double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double angle = std::numbers::pi * x;
    return std::sin(angle) / angle;
}

}  // namespace

SincKernelTable::SincKernelTable(double cutoff) : taps_((kSincOversampling + 1) * kSincTaps) {
    VELTRANE_CHECK(cutoff > 0.0 && cutoff <= 0.5);
    // Point u lies u/256 source frames into the window, that is u/256 − 128 frames from its centre.
    std::vector<double> points(kSpan + 1);
    double sum = 0.0;
    for (std::size_t u = 0; u <= kSpan; ++u) {
        const double offset = static_cast<double>(u) / kSincOversampling - static_cast<double>(kSincTaps / 2);
        points[u] = 2.0 * cutoff * sinc(2.0 * cutoff * offset) *
                    squared_blackman_harris(static_cast<double>(u) / static_cast<double>(kSpan));
        if (u < kSpan) sum += points[u];
    }
    // Rows 0 to 255 hold every point below kSpan exactly once, so this sum is 256 phases' worth of taps.
    const double scale = static_cast<double>(kSincOversampling) / sum;
    // Tap i of row p weights a source frame 127 − i + p/256 frames before the output instant, which is
    // point 256 × (255 − i) + p.
    for (std::size_t p = 0; p <= kSincOversampling; ++p) {
        for (std::size_t i = 0; i < kSincTaps; ++i) {
            const double point = points[kSincOversampling * (kSincTaps - 1 - i) + p];
            taps_[p * kSincTaps + i] = static_cast<float>(point * scale);
        }
    }
}

}  // namespace veltrane
