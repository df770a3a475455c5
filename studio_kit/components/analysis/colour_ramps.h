#pragma once
// Colour ramps of the spectrum ribbon, fill and fold views, and the per-vertex colour callbacks their
// strokes use. Each callback is a small pure function of a few captured values, shared with the path stroke
// as the toolkit's vertex colour function; all of them look only at the vertex x (and the waterfall line
// at its y), never at the bounding rect.

#include <cstdint>
#include <memory>

#include "toolkit/color.h"
#include "toolkit/paint/shape.h"

namespace veltrane::studio_kit {

// Three colours over a value range; in the callbacks the value is the vertex x, so min and max are x
// positions.
struct ColourRamp3 {
    float min = 0.0f;
    float max = 1.0f;
    toolkit::Color32 low;
    toolkit::Color32 mid;
    toolkit::Color32 high;
};

// The ribbon's three layer colours, each moved toward its target colour as the level rises; the level is
// read where it lives.
struct RibbonLayerColours {
    toolkit::Color32 layer[3];
    toolkit::Color32 target[3];
    const float* level = nullptr;
};

// One waterfall line of the ribbon.
struct WaterfallCellColour {
    float baseline_y = 0.0f;
    ColourRamp3 ramp;
    float gain = 1.0f;
    float left = 0.0f;
    float right = 0.0f;
    float row_weight = 0.0f;
    bool emphasis = false;
};

struct GlowColour {
    float centre_x = 0.0f;
    float half_width = 1.0f;
    toolkit::Color32 colour;
    float energy = 0.0f;
    float gain = 1.0f;
};

struct FadedRampColour {
    ColourRamp3 ramp;
    float alpha = 1.0f;
};

// t = clamp((v − min) / max(max − min, 1), 0, 1); low to mid over the first half, mid to high over the
// second.
toolkit::Color32 three_stop_colour(const ColourRamp3& ramp, float v);

// Layer i (0, 1 or 2; any other index fails a check) mixed toward its target by clamp(1.12·level, 0, 1).
toolkit::Color32 ribbon_layer_colour(const RibbonLayerColours& layers, uint32_t i);

// The callbacks at a vertex.
toolkit::Color32 waterfall_cell_colour(const WaterfallCellColour& cell, toolkit::Vec2 pos);
toolkit::Color32 faded_ramp_colour(const FadedRampColour& faded, toolkit::Vec2 pos);
toolkit::Color32 glow_colour(const GlowColour& glow, toolkit::Vec2 pos);

// The same, as the shared vertex colour function a path stroke takes.
std::shared_ptr<const toolkit::VertexColorFn> waterfall_cell_callback(const WaterfallCellColour& cell);
std::shared_ptr<const toolkit::VertexColorFn> faded_ramp_callback(const FadedRampColour& faded);
std::shared_ptr<const toolkit::VertexColorFn> glow_callback(const GlowColour& glow);

}  // namespace veltrane::studio_kit
