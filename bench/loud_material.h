#pragma once
// The benchmarks' loud material at 48 kHz: seeded noise and low tones at about −10 dBFS RMS, so the limiter
// reduces most blocks and its 8-phase reconstruction runs.

#include <cmath>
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

}  // namespace veltrane
