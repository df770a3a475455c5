/*
 * Computes vertex colours for the spectrum views from small parameter records. three_stop_colour
 * supplies the base for the waterfall and faded ramps, which then scale it; the callback functions
 * wrap the same calculations for path strokes.
 */
#include "studio_kit/components/analysis/colour_ramps.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "studio_kit/components/analysis/kit_colour.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Rect;
using toolkit::Vec2;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

template <typename Record, typename Colour>
std::shared_ptr<const toolkit::VertexColorFn> share_callback(const Record& record, Colour colour) {
    // The record is captured by value, so the callback does not depend on the caller's copy
    // staying alive.
    return std::make_shared<const toolkit::VertexColorFn>(
        [record, colour](const Rect&, Vec2 pos) { return colour(record, pos); });
}

}  // namespace

Color32 three_stop_colour(const ColourRamp3& ramp, float v) {
    // The divisor is never below 1, so an empty or inverted range still ramps over one unit.
    const float t = clamp01((v - ramp.min) / std::max(ramp.max - ramp.min, 1.0f));
    // Over 0 to 10, v = 2.5 gives t = 0.25, halfway from low to mid; 7.5 is halfway from mid to
    // high.
    if (t < 0.5f) return mix_colours(ramp.low, ramp.mid, 2.0f * t);
    return mix_colours(ramp.mid, ramp.high, 2.0f * t - 1.0f);
}

Color32 ribbon_layer_colour(const RibbonLayerColours& layers, uint32_t i) {
    VELTRANE_CHECK_MSG(i < 3, "ribbon layer index past the three layers");
    // A null level counts as 0, which leaves the layer at its own colour.
    const float level = layers.level != nullptr ? *layers.level : 0.0f;
    return mix_toward(layers.layer[i], layers.target[i], clamp01(level * 1.12f));
}

Color32 waterfall_cell_colour(const WaterfallCellColour& cell, Vec2 pos) {
    // Zero at or below the baseline, full from 12 units above it.
    const float fade_above_baseline = clamp01((cell.baseline_y - pos.y) / 12.0f);
    const Color32 base = mix_toward(three_stop_colour(cell.ramp, pos.x), kOpaqueWhite, 0.105f);
    // The minimum of 4 keeps the divisor positive even for a line of no width.
    const float edge_zone = std::max(0.065f * (cell.right - cell.left), 4.0f);
    const float edge = clamp01(std::min(pos.x - cell.left, cell.right - pos.x) / edge_zone);
    const float weight = cell.emphasis ? 0.22f : 0.91f - 0.19f * cell.row_weight;
    return scale_colour(base, fade_above_baseline * cell.gain * edge * weight);
}

Color32 faded_ramp_colour(const FadedRampColour& faded, Vec2 pos) {
    return scale_colour(three_stop_colour(faded.ramp, pos.x), faded.alpha);
}

Color32 glow_colour(const GlowColour& glow, Vec2 pos) {
    const float u = (pos.x - glow.centre_x) / glow.half_width;
    // A parabola: 1 at the centre, 0.75 halfway out, 0 from half_width onwards.
    const float b = clamp01(1.0f - u * u);
    const Color32 c = mix_toward(glow.colour, kOpaqueWhite, 0.26f * b);
    // Negative energy counts as 0, since its square root would be NaN.
    return scale_colour(c, b * std::sqrt(std::max(glow.energy, 0.0f)) * glow.gain);
}

std::shared_ptr<const toolkit::VertexColorFn> waterfall_cell_callback(const WaterfallCellColour& cell) {
    return share_callback(cell, waterfall_cell_colour);
}

std::shared_ptr<const toolkit::VertexColorFn> faded_ramp_callback(const FadedRampColour& faded) {
    return share_callback(faded, faded_ramp_colour);
}

std::shared_ptr<const toolkit::VertexColorFn> glow_callback(const GlowColour& glow) {
    return share_callback(glow, glow_colour);
}

}  // namespace veltrane::studio_kit
