/*
 * Turns a histogram of stereo directions and its peak hold into one colour mesh plus rim marks.
 * Each bin becomes a spoke of four vertices joined to the spoke before it, and a second pass
 * repeats the fan turned half a circle about the centre. The same compressed level drives the
 * brightness of the spoke and the length of its tick.
 */
#include "app/views/field/phase_fan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/paint/mesh.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Vec2;
using toolkit::scale_colour;

// Fractions of the fan radius for one spoke's vertices; `weights` in paint_phase_fan pairs with
// them by index.
constexpr std::array<float, 4> kRadii = {0.0f, 0.74f, 0.91f, 0.995f};

// The fan's compressed level of a histogram value, 0..1.
float fan_level(float value) {
    // Maps 0 to 0 and 1 to 1 while lifting small values: 0.1 gives about 0.58 after the logarithm
    // and 0.76 after the root.
    const float v = std::log1p(220.0f * std::max(value, 0.0f)) / std::log(221.0f);
    return std::min(1.0f, std::sqrt(v));
}

Color32 bin_colour(const std::array<Color32, 3>& ramp, float theta) {
    // t is 0 at the centre direction and 1 at ±90°. The middle colour falls at 45°, where both
    // branches agree, and the last one is reached at 75° and held.
    const float t = std::abs(2.0f * theta / std::numbers::pi_v<float>);
    if (t < 0.5f) return ui_kit::lerp_colour(ramp[0], ramp[1], 2.0f * t);
    return ui_kit::lerp_colour(ramp[1], ramp[2], std::min(1.0f, 3.0f * (t - 0.5f)));
}

}  // namespace

void paint_phase_fan(std::span<const float> record, const toolkit::Painter& painter, const toolkit::Rect& square,
                     const std::array<Color32, 3>& ramp) {
    if (record.size() < 2 * kPhaseBins) return;
    const float r = 0.5f * std::min(square.width(), square.height()) - 2.0f;
    const std::span<const float> histogram = record.first(kPhaseBins);
    const std::span<const float> peak_hold = record.subspan(kPhaseBins, kPhaseBins);
    const bool any_peak = std::any_of(peak_hold.begin(), peak_hold.end(), [](float v) { return v >= 1e-9f; });
    // The negated comparison also rejects a NaN radius. Only the peak hold is tested, so histogram
    // values alone draw nothing.
    if (!(r >= 45.0f) || !any_peak) return;
    const Vec2 centre{0.5f * (square.min.x + square.max.x), 0.5f * (square.min.y + square.max.y)};

    toolkit::Mesh mesh;
    mesh.vertices.reserve(2 * kPhaseBins * kRadii.size());
    // Each pair of neighbouring spokes has three quads of two triangles, which makes 18 indices.
    mesh.indices.reserve(2 * (kPhaseBins - 1) * 18);
    for (const float sigma : {-1.0f, 1.0f}) {
        for (size_t k = 0; k < kPhaseBins; ++k) {
            // 96 is kPhaseBins − 1, so bin 0 is −90°, bin 48 is 0° and bin 96 is +90°.
            const float theta = (static_cast<float>(k) / 96.0f - 0.5f) * std::numbers::pi_v<float>;
            const float a = fan_level(histogram[k]);
            const float b = fan_level(peak_hold[k]);
            const Color32 colour = bin_colour(ramp, theta);
            const Vec2 direction{sigma * r * std::sin(theta), -sigma * r * std::cos(theta)};
            const auto at = [&](float fraction) { return centre + direction * fraction; };

            // Every weight is multiplied by the level a, so an empty bin fades to nothing.
            const std::array<float, 4> weights = {0.016f, 0.046f, 0.14f * a + 0.17f, 0.86f};
            const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
            for (size_t i = 0; i < kRadii.size(); ++i) mesh.add_vertex(at(kRadii[i]), scale_colour(colour, weights[i] * a));
            // k restarts for each half, so the first spoke of the second half is not joined to the
            // last of the first.
            if (k > 0) {
                const uint32_t previous = first - static_cast<uint32_t>(kRadii.size());
                for (uint32_t i = 0; i + 1 < kRadii.size(); ++i) {
                    mesh.add_triangle(previous + i, previous + i + 1, first + i);
                    mesh.add_triangle(first + i, previous + i + 1, first + i + 1);
                }
            }
            // The tick grows inwards from the rim, down to 0.795 of the radius at full level. The
            // peak dot uses the same formula, so it sits where a tick of that level would end.
            if (a > 0.02f) {
                painter.line_segment(at(0.985f - 0.19f * a), at(0.99f), {1.6f, scale_colour(colour, 0.2f + 0.76f * a)});
            }
            if (b > 0.06f) painter.circle_filled(at(0.985f - 0.19f * b), 1.0f, scale_colour(colour, 0.58f * b));
        }
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

}  // namespace veltrane
