#pragma once
// Test support for measuring the chain's stages with steady sines: tone sets whose frequencies all fit a
// whole number of periods into one measurement window, and a lock-in that reads each tone's complex
// amplitude from a recorded signal.

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

namespace veltrane::steady_tones {

// Frequencies that are whole multiples of rate/window, so a window of `window` samples holds a whole
// number of periods of each.
struct ToneSet {
    double rate = 48000.0;
    size_t window = 12000;
    std::vector<double> frequencies;
};

// About `count` log-spaced frequencies from `low` to `high` Hz, each rounded to the window's grid (rate/4
// Hz apart for a quarter-second window), without repeats.
inline ToneSet log_spaced_tones(double rate, double low, double high, int count) {
    ToneSet set;
    set.rate = rate;
    set.window = static_cast<size_t>(rate / 4.0);
    const double step = rate / static_cast<double>(set.window);
    for (int i = 0; i < count; ++i) {
        const double f = low * std::pow(high / low, static_cast<double>(i) / (count - 1));
        const double snapped = std::max(1.0, std::round(f / step)) * step;
        if (set.frequencies.empty() || snapped > set.frequencies.back()) set.frequencies.push_back(snapped);
    }
    return set;
}

// Sum of the set's sines, each of the given amplitude, with spread phases so the peaks stay moderate.
inline std::vector<float> tone_signal(const ToneSet& set, double amplitude, size_t length) {
    std::vector<float> signal(length);
    std::vector<double> sum(length, 0.0);
    for (size_t t = 0; t < set.frequencies.size(); ++t) {
        const double w = 2.0 * std::numbers::pi * set.frequencies[t] / set.rate;
        const double phase = 2.4 * static_cast<double>(t * t);
        for (size_t n = 0; n < length; ++n) sum[n] += amplitude * std::sin(w * static_cast<double>(n) + phase);
    }
    for (size_t n = 0; n < length; ++n) signal[n] = static_cast<float>(sum[n]);
    return signal;
}

// The complex amplitude of the tone at `frequency` in the last `window` samples of y (the window must
// hold a whole number of its periods). Ratios of two such phasors are complex gains.
inline std::complex<double> tone_phasor(std::span<const float> y, double frequency, double rate, size_t window) {
    const size_t start = y.size() - window;
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const std::complex<double> step = std::polar(1.0, -w);
    std::complex<double> rotor = std::polar(1.0, -w * static_cast<double>(start));
    std::complex<double> sum = 0.0;
    for (size_t n = start; n < y.size(); ++n) {
        sum += static_cast<double>(y[n]) * rotor;
        rotor *= step;
    }
    return sum * (2.0 / static_cast<double>(window));
}

inline double gain_db(std::complex<double> gain) { return 20.0 * std::log10(std::abs(gain)); }

}  // namespace veltrane::steady_tones
