/*
 * Plays interleaved stereo through either the meter under test or libebur128, so that a test can
 * compare two integrated readings of the same samples.
 */
#pragma once
// Feeding helpers for the loudness tests, and libebur128 as the independent reference.

#include <ebur128.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/loudness/programme_loudness.h"

namespace veltrane::test {

inline void feed(ProgrammeLoudness& meter, const std::vector<float>& interleaved) {
    // Stops before an unpaired last sample, and an empty vector feeds nothing.
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) add_loudness_frame(meter, interleaved[i], interleaved[i + 1]);
}

inline float integrated_of(uint32_t rate, const std::vector<float>& interleaved) {
    ProgrammeLoudness meter = create_programme_loudness(rate);
    feed(meter, interleaved);
    return meter.integrated;
}

// Integrated loudness by libebur128, fed the same interleaved floats in chunks of 4096 frames.
inline double ebur128_integrated(uint32_t rate, const std::vector<float>& interleaved) {
    // ebur128_destroy takes the address of the pointer and sets it to null, so the deleter hands
    // it its own copy.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(2, rate, EBUR128_MODE_I), [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) return std::numeric_limits<double>::quiet_NaN();
    const size_t frames = interleaved.size() / 2;
    for (size_t at = 0; at < frames; at += 4096) {
        // The count is in frames while the data offset is in floats, hence 2 * at. The last chunk
        // is shorter: 10000 frames go in as 4096, 4096 and 1808.
        const size_t n = std::min<size_t>(4096, frames - at);
        if (ebur128_add_frames_float(state.get(), interleaved.data() + 2 * at, n) != EBUR128_SUCCESS) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    double loudness = std::numeric_limits<double>::quiet_NaN();
    ebur128_loudness_global(state.get(), &loudness);
    return loudness;
}

}  // namespace veltrane::test
