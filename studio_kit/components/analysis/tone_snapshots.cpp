/*
 * Holds the colour ramp, the strip builder and the perspective mapping that place a tone wave as
 * one row of the receding stack. A row's index becomes a depth from 0 to 1, and tone_wave_points
 * uses it to shift, narrow and flatten the wave.
 */
#include "studio_kit/components/analysis/tone_snapshots.h"

#include <algorithm>
#include <cmath>

#include "studio_kit/components/analysis/kit_colour.h"

namespace veltrane::studio_kit {

using toolkit::Rect;
using toolkit::Vec2;

Color32 three_colour_ramp(const HarmonicViewStyle& style, float t) {
    if (t < 0.5f) return mix_colours(style.low, style.mid, 2.0f * t);
    return mix_colours(style.mid, style.high, 2.0f * t - 1.0f);
}

void push_strip_pair(toolkit::Mesh& mesh, bool join, Vec2 p, Color32 colour_p, Vec2 q, Color32 colour_q) {
    // Taken before the push, so n − 2 and n − 1 are the previous pair.
    const auto n = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({p, toolkit::kWhiteUv, colour_p});
    mesh.vertices.push_back({q, toolkit::kWhiteUv, colour_q});
    if (join && n >= 2) {
        mesh.add_triangle(n - 2, n - 1, n);
        mesh.add_triangle(n, n - 1, n + 1);
    }
}

float tone_row_depth(size_t d, size_t rows) {
    return rows > 1 ? static_cast<float>(d) / static_cast<float>(rows - 1) : 0.0f;
}

std::array<Vec2, kToneWavePoints> tone_wave_points(std::span<const float> wave, float peak, const Rect& rect,
                                                  float depth) {
    std::array<Vec2, kToneWavePoints> points{};
    const size_t length = wave.size();
    const float w = rect.width();
    const float h = rect.height();
    for (size_t i = 0; i < kToneWavePoints; ++i) {
        const float c = static_cast<float>(i) / 96.0f;
        float g = 0.0f;
        if (length > 0) {
            const double q = 1.5 * c * static_cast<double>(length);
            // The wave is read as one period in a loop: with 64 samples the last point falls at 96
            // and wraps to sample 32.
            const size_t j = static_cast<size_t>(q) % length;
            const float f = static_cast<float>(q - std::floor(q));
            const float s = (f * wave[(j + 1) % length] + (1.0f - f) * wave[j]) / peak;
            // A NaN sample or a zero peak ends up on the zero line instead of spoiling the path.
            if (std::isfinite(s)) g = std::clamp(s, -1.17f, 1.17f);
        }
        const float v = depth;
        points[i] = {rect.min.x + ((1.0f - 0.135f * v) * 0.88f * c + 0.015f + 0.183f * v) * w,
                     rect.min.y + ((c - 0.5f) * -0.094f + 0.635f - 0.31f * v - (0.288f - 0.088f * v) * g) * h};
    }
    return points;
}

}  // namespace veltrane::studio_kit
