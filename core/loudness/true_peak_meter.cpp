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

namespace {

// Writes x into the ring and answers the window, oldest first with x last.
const float* push_into_window(TruePeakMeter& meter, float x) {
    meter.ring[meter.position] = x;
    meter.ring[meter.position + kTruePeakMeterTaps] = x;
    meter.position = meter.position + 1 == kTruePeakMeterTaps ? 0 : meter.position + 1;
    return meter.ring.data() + meter.position;
}

// The largest interpolated magnitude of each window, the four phases in the lanes. Even and odd taps run
// in two sums, added at the end, so that the adds of one overlap the other's; each window's sums keep that
// order whatever the number of windows, so running several together changes no bit.
template <size_t Windows>
std::array<float, Windows> interpolated_peaks(const float* kernel, const std::array<const float*, Windows>& windows) {
    static_assert(kTruePeakMeterPhases == kFloatLanes);
    static_assert(kTruePeakMeterTaps % 2 == 1);
    std::array<FloatLanes, Windows> even{}, odd{};
    for (int j = 0; j + 1 < kTruePeakMeterTaps; j += 2) {
        const FloatLanes h_even = load_lanes(kernel + j * kTruePeakMeterPhases);
        const FloatLanes h_odd = load_lanes(kernel + (j + 1) * kTruePeakMeterPhases);
        for (size_t w = 0; w < Windows; ++w) {
            even[w] += h_even * windows[w][j];
            odd[w] += h_odd * windows[w][j + 1];
        }
    }
    constexpr int last = kTruePeakMeterTaps - 1;
    const FloatLanes h_last = load_lanes(kernel + last * kTruePeakMeterPhases);
    std::array<float, Windows> peaks;
    for (size_t w = 0; w < Windows; ++w) {
        even[w] += h_last * windows[w][last];
        std::array<float, kTruePeakMeterPhases> y;
        store_lanes(y.data(), even[w] + odd[w]);
        peaks[w] = 0.0f;
        for (float v : y) peaks[w] = std::max(peaks[w], std::fabs(v));
    }
    return peaks;
}

// The largest reading of the windows ending at samples first .. last − 1 of the batch, both channels,
// four windows at a time.
float largest_reading(const TruePeakHold& hold, int first, int last) {
    const float* left = hold.samples[0].data();
    const float* right = hold.samples[1].data();
    float peak = 0.0f;
    int i = first;
    for (; i + 1 < last; i += 2) {
        const std::array<const float*, 4> windows = {left + i, right + i, left + i + 1, right + i + 1};
        for (const float p : interpolated_peaks<4>(hold.kernel.data(), windows)) peak = std::max(peak, p);
    }
    if (i < last) {
        for (const float p : interpolated_peaks<2>(hold.kernel.data(), {left + i, right + i})) peak = std::max(peak, p);
    }
    return peak;
}

}  // namespace

float push_true_peak_sample(TruePeakMeter& meter, float x) {
    const float* window = push_into_window(meter, x);
    return interpolated_peaks<1>(meter.kernel.data(), {window})[0];
}

void clear_true_peak_meter(TruePeakMeter& meter) {
    meter.ring = {};
    meter.position = 0;
}

TruePeakHold create_true_peak_hold() {
    TruePeakHold hold;
    hold.kernel = create_true_peak_meter().kernel;
    return hold;
}

void push_true_peak_hold(TruePeakHold& hold, float left, float right) {
    constexpr int history = kTruePeakMeterTaps - 1;
    hold.samples[0][history + hold.pending] = left;
    hold.samples[1][history + hold.pending] = right;
    if (++hold.pending < kTruePeakHoldBatch) return;
    hold.measured = std::max(hold.measured, largest_reading(hold, 0, kTruePeakHoldBatch));
    for (auto& channel : hold.samples) std::copy(channel.end() - history, channel.end(), channel.begin());
    hold.pending = 0;
}

float held_true_peak(const TruePeakHold& hold) {
    return std::max(hold.measured, largest_reading(hold, 0, hold.pending));
}

void clear_true_peak_hold(TruePeakHold& hold) {
    hold.samples = {};
    hold.pending = 0;
    hold.measured = 0.0f;
}

float level_to_db(float linear) {
    const double floored = linear > 1e-6 ? static_cast<double>(linear) : 1e-6;  // NaN floors too
    return static_cast<float>(20.0 * std::log10(floored));
}

}  // namespace veltrane
