#include "core/loudness/true_peak_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/loudness/float_lanes.h"

namespace veltrane {
namespace {

double sinc(double x) {
    if (std::fabs(x) < 1e-8) return 1.0;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

}  // namespace

TruePeakMeter create_true_peak_meter() {
    TruePeakMeter meter;
    constexpr int centre = (kTruePeakMeterTaps - 1) / 2;
    for (int p = 0; p < kTruePeakMeterPhases; ++p) {
        std::array<double, kTruePeakMeterTaps> taps{};
        double sum = 0.0;
        for (int j = 0; j < kTruePeakMeterTaps; ++j) {
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * j / (kTruePeakMeterTaps - 1));
            taps[j] = window * sinc(j - centre + static_cast<double>(p) / kTruePeakMeterPhases);
            sum += taps[j];
        }
        const double scale = std::fabs(sum) > 1e-9 ? 1.0 / sum : 1.0;
        for (int j = 0; j < kTruePeakMeterTaps; ++j) {
            meter.kernel[j * kTruePeakMeterPhases + p] = static_cast<float>(taps[j] * scale);
        }
    }
    return meter;
}

float push_true_peak_sample(TruePeakMeter& meter, float x) {
    meter.ring[meter.position] = x;
    meter.ring[meter.position + kTruePeakMeterTaps] = x;
    meter.position = meter.position + 1 == kTruePeakMeterTaps ? 0 : meter.position + 1;

    const float* window = meter.ring.data() + meter.position;  // oldest first, x last
    static_assert(kTruePeakMeterPhases == kFloatLanes);
    // Even and odd taps in two sums, added at the end, so that the adds of one overlap the other's.
    FloatLanes even{}, odd{};
    for (int j = 0; j + 1 < kTruePeakMeterTaps; j += 2) {
        even += load_lanes(&meter.kernel[j * kTruePeakMeterPhases]) * window[j];
        odd += load_lanes(&meter.kernel[(j + 1) * kTruePeakMeterPhases]) * window[j + 1];
    }
    static_assert(kTruePeakMeterTaps % 2 == 1);
    even += load_lanes(&meter.kernel[(kTruePeakMeterTaps - 1) * kTruePeakMeterPhases]) * window[kTruePeakMeterTaps - 1];
    std::array<float, kTruePeakMeterPhases> y;
    store_lanes(y.data(), even + odd);
    float peak = 0.0f;
    for (float v : y) peak = std::max(peak, std::fabs(v));
    return peak;
}

void clear_true_peak_meter(TruePeakMeter& meter) {
    meter.ring = {};
    meter.position = 0;
}

float level_to_db(float linear) {
    const double floored = linear > 1e-6 ? static_cast<double>(linear) : 1e-6;  // NaN floors too
    return static_cast<float>(20.0 * std::log10(floored));
}

}  // namespace veltrane
