#pragma once
// The benchmarks' material at 48 kHz. Loud: seeded noise and low tones at about −10 dBFS RMS, so the
// limiter reduces most blocks and its 8-phase reconstruction runs. Mastered: like typical finished music,
// a darker noise bed with a kick every half second and a held chord, about −16 dBFS RMS with peaks near
// −3 dBFS, so the limiter works on the loudest moments only.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "core/mixbus/stereo_frame.h"

namespace veltrane {

inline constexpr uint32_t kRate = 48000;
inline constexpr int kLoudSeconds = 10;

inline std::vector<StereoFrame> loud_material(int seconds) {
    std::mt19937 random(2024);
    std::normal_distribution<float> noise(0.0f, 0.2f);
    std::vector<StereoFrame> frames(static_cast<size_t>(kRate) * static_cast<size_t>(seconds));
    for (size_t n = 0; n < frames.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const float low = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 55.0 * t) +
                                             0.1 * std::sin(2 * std::numbers::pi * 110.0 * t + 0.3));
        frames[n] = {low + noise(random), low + noise(random)};
    }
    return frames;
}

inline std::vector<StereoFrame> mastered_material(int seconds) {
    std::mt19937 random(2025);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<StereoFrame> frames(static_cast<size_t>(kRate) * static_cast<size_t>(seconds));
    float bed_left = 0.0f, bed_right = 0.0f;  // one-pole low-passed noise
    for (size_t n = 0; n < frames.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double beat = std::fmod(t, 0.5);
        const double kick = 0.5 * std::exp(-beat * 18.0) * std::sin(2 * std::numbers::pi * (50.0 + 60.0 * std::exp(-beat * 40.0)) * beat);
        const double chord = 0.04 * (std::sin(2 * std::numbers::pi * 220.0 * t) + std::sin(2 * std::numbers::pi * 277.2 * t) +
                                     std::sin(2 * std::numbers::pi * 329.6 * t));
        bed_left += (noise(random) - bed_left) * 0.3f;
        bed_right += (noise(random) - bed_right) * 0.3f;
        frames[n] = {static_cast<float>(kick + chord) + bed_left, static_cast<float>(kick + chord) + bed_right};
    }
    return frames;
}

}  // namespace veltrane
