#pragma once
// Test signals built in the tests themselves: stereo sines in level segments (the EBU Tech 3341 shapes)
// and seeded noise programmes with level steps and silent gaps. Interleaved stereo floats.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace veltrane::test {

struct SineSegment {
    double peak_dbfs;
    double seconds;
};

// A continuous-phase sine, the same in both channels unless `right_silent`.
inline std::vector<float> stereo_sine(uint32_t rate, double frequency, const std::vector<SineSegment>& segments,
                                      bool right_silent = false) {
    std::vector<float> out;
    uint64_t n = 0;
    for (const SineSegment& s : segments) {
        const double amplitude = std::pow(10.0, s.peak_dbfs / 20.0);
        const uint64_t frames = static_cast<uint64_t>(std::llround(s.seconds * rate));
        for (uint64_t i = 0; i < frames; ++i, ++n) {
            const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate;
            const float x = static_cast<float>(amplitude * std::sin(phase));
            out.push_back(x);
            out.push_back(right_silent ? 0.0f : x);
        }
    }
    return out;
}

// Independent uniform noise per channel, in segments of 1..4 s at levels between −50 and −10 dBFS, with
// exact digital silence in every fourth segment.
inline std::vector<float> noise_programme(uint32_t rate, double seconds, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::uniform_real_distribution<double> level_db(-50.0, -10.0);
    std::uniform_real_distribution<double> length(1.0, 4.0);
    const uint64_t total = static_cast<uint64_t>(seconds * rate);
    std::vector<float> out;
    out.reserve(2 * total);
    for (int segment = 0; out.size() < 2 * total; ++segment) {
        const bool silent = segment % 4 == 3;
        const float gain = silent ? 0.0f : static_cast<float>(std::pow(10.0, level_db(random) / 20.0));
        const uint64_t frames = static_cast<uint64_t>(length(random) * rate);
        for (uint64_t i = 0; i < frames && out.size() < 2 * total; ++i) {
            out.push_back(gain * sample(random));
            out.push_back(gain * sample(random));
        }
    }
    return out;
}

}  // namespace veltrane::test
