#pragma once
// Spectrum frames with a known balance for the profile and fit tests: a typical mix balance per group of
// three bands, equal left and right power and a chosen side-to-mid ratio.

#include <array>
#include <cmath>

#include "engine/analysis/spectrum_frame.h"

namespace veltrane::test_frames {

// dB per group of three bands, close to the mean balance of mixed music.
inline constexpr std::array<double, 16> kNeutralGroupDb = {-9.1, -3.1, 9.2, 7.7, 7.0, 5.6, 3.4, 1.6,
                                                           -1.3, -3.9, -5.4, -6.0, -8.2, -9.7, -11.0, -15.0};

struct FrameShape {
    std::array<double, 16> group_db = kNeutralGroupDb;
    double side_db = -14.0;  // side relative to mid in every band; -INFINITY for mono
    float correlation = 0.8f;
};

inline SpectrumFrame frame_of(const FrameShape& shape) {
    SpectrumFrame frame;
    const double side_share = std::isinf(shape.side_db) ? 0.0 : std::pow(10.0, shape.side_db / 10.0);
    for (int k = 0; k < kSpectrumBands; ++k) {
        const double energy = 1e-3 * std::pow(10.0, shape.group_db[static_cast<size_t>(k / 3)] / 10.0);
        const double mid = energy / (1.0 + side_share);
        const double side = energy - mid;
        // mid = (L + R)/4 + C/2 and side = (L + R)/4 - C/2 with L = R = mid + side and C = mid - side.
        frame.bands[static_cast<size_t>(k)] = {static_cast<float>(mid + side), static_cast<float>(mid + side),
                                               static_cast<float>(mid - side)};
    }
    frame.tone_levels = {-20.0f, -22.0f, -26.0f, -34.0f};
    frame.spectrum.fill(kSpectrumFloorDb);
    frame.correlation = shape.correlation;
    return frame;
}

inline SpectrumFrame neutral_frame() { return frame_of({}); }

}  // namespace veltrane::test_frames
