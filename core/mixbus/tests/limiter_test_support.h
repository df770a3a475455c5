#pragma once
// Signals and a runner shared by the limiter tests.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "core/mixbus/stereo_frame.h"
#include "core/mixbus/true_peak_limiter.h"

namespace veltrane::test {

using Frames = std::vector<StereoFrame>;

inline Frames run_limiter(TruePeakLimiter& limiter, const Frames& input) {
    Frames out;
    out.reserve(input.size());
    for (const StereoFrame& f : input) out.push_back(process_true_peak_limiter(limiter, f));
    return out;
}

inline Frames white_noise(int frames, uint32_t seed, float amplitude = 1.0f) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-amplitude, amplitude);
    Frames out(frames);
    for (StereoFrame& f : out) f = {sample(random), sample(random)};
    return out;
}

// Full-scale square wave; period 2 is the alternation at the Nyquist rate. The right channel is inverted
// and a little quieter, so the two channels need different reductions.
inline Frames square_wave(int frames, int period) {
    Frames out(frames);
    for (int n = 0; n < frames; ++n) {
        const float x = (n % period) < period / 2 ? 1.0f : -1.0f;
        out[n] = {x, -0.8f * x};
    }
    return out;
}

inline Frames isolated_impulses(int frames) {
    Frames out(frames);
    for (int n = 700; n < frames; n += 613) out[n].left = 1.0f;
    for (int n = 1000; n < frames; n += 877) out[n].right = -1.0f;
    return out;
}

// Full-scale noise bursts of 200 frames after 500 frames of silence.
inline Frames bursts_after_silence(int frames, uint32_t seed) {
    Frames out = white_noise(frames, seed);
    for (int n = 0; n < frames; ++n) {
        if (n % 700 < 500) out[n] = {0.0f, 0.0f};
    }
    return out;
}

// A sine at a quarter of the rate with 45° phase: samples ±0.7071, crests between them at 1.0.
inline Frames quarter_rate_sine(int frames) {
    Frames out(frames);
    for (int n = 0; n < frames; ++n) {
        const float x = static_cast<float>(std::sin(std::numbers::pi / 2 * n + std::numbers::pi / 4));
        out[n] = {x, x};
    }
    return out;
}

}  // namespace veltrane::test
