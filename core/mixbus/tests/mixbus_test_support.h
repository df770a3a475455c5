#pragma once
// Signals, patches and runners shared by the mix-bus processor tests.

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/limiter_test_support.h"

namespace veltrane::test {

// The sanitizer builds run the same scenarios on shorter signals.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kSignalScale = 0.125;
#else
inline constexpr double kSignalScale = 1.0;
#endif

inline constexpr std::array<uint32_t, 4> kTestRates = {8000, 44100, 48000, 384000};

// Frames of `seconds` (shortened in sanitizer builds) at the rate, at least `minimum`.
inline int signal_frames(uint32_t rate, double seconds, int minimum = 4 * MIXBUS_LATENCY) {
    const int frames = static_cast<int>(std::lround(seconds * kSignalScale * rate));
    return frames > minimum ? frames : minimum;
}

inline Patch patch_with(std::initializer_list<std::pair<ParamId, float>> settings) {
    Patch patch = default_patch();
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    return patch;
}

// default_patch with the limiter switched off: every stage is neutral, so the chain is a pure delay.
inline Patch transparent_patch() { return patch_with({{ParamId::LimiterEnabled, 0}}); }

inline Frames run_chain(MixbusProcessor& processor, const Frames& input, bool meter = false) {
    Frames out;
    out.reserve(input.size());
    for (const StereoFrame& f : input) out.push_back(process_mixbus_frame(processor, f, meter));
    return out;
}

inline Frames run_monitored(MixbusProcessor& processor, const Frames& input) {
    Frames out;
    out.reserve(input.size());
    for (const StereoFrame& f : input) out.push_back(process_monitored_frame(processor, f));
    return out;
}

inline Frames silence(int frames) { return Frames(static_cast<size_t>(frames)); }

// Uniform noise at a level around `rms_db` dBFS RMS, independent per channel.
inline Frames noise_at(int frames, uint32_t seed, double rms_db) {
    // Uniform noise of amplitude a has an RMS of a/√3.
    return white_noise(frames, seed, static_cast<float>(std::pow(10.0, rms_db / 20.0) * std::sqrt(3.0)));
}

inline Frames sine(int frames, uint32_t rate, double frequency, float amplitude, float right_factor = 1.0f) {
    Frames out(static_cast<size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        const float x = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * n / rate));
        out[n] = {x, x * right_factor};
    }
    return out;
}

// The frame-wise sum of two signals of the same length.
inline Frames mixed(const Frames& a, const Frames& b) {
    Frames out(a.size());
    for (size_t n = 0; n < a.size(); ++n) out[n] = {a[n].left + b[n].left, a[n].right + b[n].right};
    return out;
}

inline StereoFrame delayed(const Frames& input, int n) {
    return n >= MIXBUS_LATENCY ? input[n - MIXBUS_LATENCY] : StereoFrame{};
}

// The frames a linear 6 ms fade takes: ceil(0.006·rate).
inline int fade_frames(uint32_t rate) { return static_cast<int>(std::ceil(rate * 3.0 / 500.0)); }

}  // namespace veltrane::test
