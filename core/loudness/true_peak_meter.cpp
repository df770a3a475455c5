/*
 * Estimates the peak between samples by interpolating four phases with a windowed sinc. The meter
 * takes one channel and answers for every sample; the hold takes stereo frames, measures them in
 * batches and keeps the largest value. The hold copies its kernel from a meter, so both work from
 * identical coefficients. Clearing either one resets its signal history and leaves the kernel
 * alone.
 */
#include "core/loudness/true_peak_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/loudness/float_lanes.h"

namespace veltrane {
namespace {

double sinc(double x) {
    // At zero the quotient would be 0/0; its limit is 1.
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
            // Phase p shifts the sinc by p/4 of a sample under a Hann window. At phase 0 the sinc
            // vanishes at every tap but the centre, so that phase gives back the sample itself.
            taps[j] = window * sinc(j - centre + static_cast<double>(p) / kTruePeakMeterPhases);
            sum += taps[j];
        }
        // Scaling each phase to a sum of 1 makes a constant input read as itself.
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
    // The second copy keeps the window contiguous wherever it starts. With 25 taps and position 3,
    // x goes to 3 and 28, and the window runs from 4 to 28, ending in x.
    meter.ring[meter.position + kTruePeakMeterTaps] = x;
    meter.position = meter.position + 1 == kTruePeakMeterTaps ? 0 : meter.position + 1;
    return meter.ring.data() + meter.position;
}

// The largest interpolated magnitude of the window, the four phases in the lanes. Even and odd taps run in
// two sums, added at the end, so that the adds of one overlap the other's.
float interpolated_peak(const float* kernel, const float* window) {
    static_assert(kTruePeakMeterPhases == kFloatLanes);
    static_assert(kTruePeakMeterTaps % 2 == 1);
    FloatLanes even{}, odd{};
    for (int j = 0; j + 1 < kTruePeakMeterTaps; j += 2) {
        even += load_lanes(kernel + j * kTruePeakMeterPhases) * window[j];
        odd += load_lanes(kernel + (j + 1) * kTruePeakMeterPhases) * window[j + 1];
    }
    constexpr int last = kTruePeakMeterTaps - 1;
    // The odd tap count leaves this tap without a partner. It must come last in the even sum,
    // since another order of adds would change the rounding and break the bit-for-bit match with
    // the stereo form.
    even += load_lanes(kernel + last * kTruePeakMeterPhases) * window[last];
    std::array<float, kTruePeakMeterPhases> y;
    store_lanes(y.data(), even + odd);
    float peak = 0.0f;
    for (float v : y) peak = std::max(peak, std::fabs(v));
    return peak;
}

}  // namespace

float push_true_peak_sample(TruePeakMeter& meter, float x) {
    return interpolated_peak(meter.kernel.data(), push_into_window(meter, x));
}

void clear_true_peak_meter(TruePeakMeter& meter) {
    meter.ring = {};
    meter.position = 0;
}

TruePeakHold create_true_peak_hold() {
    TruePeakHold hold;
    const TruePeakMeter meter = create_true_peak_meter();
    for (int j = 0; j < kTruePeakMeterTaps; ++j) {
        const float* phases = meter.kernel.data() + j * kTruePeakMeterPhases;
        for (int copy = 0; copy < 2; ++copy) {
            // Lanes 0 to 3 serve the left and 4 to 7 the right, so tap 1 fills floats 8 to 11 and
            // again 12 to 15.
            std::copy_n(phases, kTruePeakMeterPhases, hold.kernel.begin() + (2 * j + copy) * kTruePeakMeterPhases);
        }
    }
    return hold;
}

void push_true_peak_hold(TruePeakHold& hold, float left, float right) {
    constexpr int history = kTruePeakMeterTaps - 1;
    hold.frames[history + hold.pending] = spread_stereo(left, right);
    if (++hold.pending < kTruePeakHoldBatch) return;
    hold.measured = std::max(hold.measured, largest_stereo_peak(hold.kernel.data(), hold.frames.data(), 0,
                                                                kTruePeakHoldBatch));
    // The newest frames become the history of the next batch, so windows that straddle two batches
    // are still measured in full.
    std::copy(hold.frames.end() - history, hold.frames.end(), hold.frames.begin());
    hold.pending = 0;
}

float held_true_peak(const TruePeakHold& hold) {
    // Measures the unfinished batch afresh at each read and stores nothing. The last window ends
    // at the newest frame, so leftovers of the previous batch are not read; with none pending the
    // stored maximum stands.
    return std::max(hold.measured, largest_stereo_peak(hold.kernel.data(), hold.frames.data(), 0, hold.pending));
}

void clear_true_peak_hold(TruePeakHold& hold) {
    // Old frames left here would enter the first windows after the clear.
    hold.frames = {};
    hold.pending = 0;
    hold.measured = 0.0f;
}

float level_to_db(float linear) {
    // The floor of 1e-6 is -120 dB. Negative input lands there too, so pass a magnitude.
    const double floored = linear > 1e-6 ? static_cast<double>(linear) : 1e-6;  // NaN floors too
    return static_cast<float>(20.0 * std::log10(floored));
}

}  // namespace veltrane
