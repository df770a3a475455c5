#pragma once
// Small tracks and sources for the comparison tests.

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audition/comparison_source.h"
#include "engine/tracks/track.h"

namespace veltrane::comparison_test {

// A stereo sine of `seconds` at `rate`, amplitude 0.25 (left) and 0.2 (right).
inline SharedTrack sine_track(double seconds, uint32_t rate = 48000, double hz = 440.0) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(2 * frames);
    for (size_t n = 0; n < frames; ++n) {
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate;
        samples[2 * n] = static_cast<float>(0.25 * std::sin(phase));
        samples[2 * n + 1] = static_cast<float>(0.2 * std::sin(phase));
    }
    return track_from_interleaved(rate, std::move(samples)).value();
}

// The whole of a track as a shared excerpt source.
inline SharedComparisonSource whole_track_source(const SharedTrack& track) {
    return std::make_shared<const ComparisonSource>(
        ComparisonSource{TrackExcerpt{track, 0, Passage{0.0f, 1.0f, -20.0f}}, track->frames(), track->rate()});
}

}  // namespace veltrane::comparison_test
