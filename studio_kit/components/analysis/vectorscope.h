#pragma once
// The stereo field view's vectorscope: guide circles, diameters and ticks in the largest circle that fits
// the rect, then the sample pairs as point clouds and trails, mid up and side to the right, scaled so the
// loudest pair lands at 96 % of the radius. Stateless: the caller passes the pairs every frame.

#include <array>
#include <span>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

// One stereo sample pair (left, right).
using StereoPair = std::array<float, 2>;

struct VectorscopeData {
    std::span<const StereoPair> reference;  // fading and trails strongest at index 0; only on large scopes
    std::span<const StereoPair> main;       // same order
    toolkit::Color32 guide;
    toolkit::Color32 reference_colour;
    toolkit::Color32 main_colour;
    bool main_trail = false;  // the main series as a trail and a fading cloud instead of a glowing cloud
};

// Clouds and trails draw at most this many pairs of a series.
inline constexpr size_t kMaxScopePairs = 2048;

// Where the pairs land: side s = (R − L)/2 to the right and mid m = (L + R)/2 up from the centre, times
// the scale. A pair with a member that is not finite counts as silence.
struct ScopeMapping {
    toolkit::Vec2 centre;
    float scale = 0.0f;

    static toolkit::Vec2 side_mid(const StereoPair& pair);
    toolkit::Vec2 point(const StereoPair& pair) const;
};

// The scale for a scope of radius `radius`: 0.96·radius over the largest pair magnitude of both series,
// every pair counted, the magnitude at least 0.05.
float scope_scale(float radius, std::span<const StereoPair> reference, std::span<const StereoPair> main);

// Nothing when the circle's radius, min(w, h)/2 − 2, is under 12 points. A radius above 80 makes a large
// scope: four guide circles, 64 ticks and the reference series.
void paint_vectorscope(const VectorscopeData& data, const toolkit::Painter& painter, const toolkit::Rect& rect);

// One square of side `size` per pair that is not silent, in one mesh; fading dims pairs toward the end.
void paint_scope_cloud(const toolkit::Painter& painter, const ScopeMapping& mapping,
                       std::span<const StereoPair> pairs, toolkit::Color32 colour, float size, bool fading);

// Overlapping windows of up to 48 pairs as a soft and a fine polyline each, the windows nearest index 0 on
// top and strongest.
void paint_scope_trail(const toolkit::Painter& painter, const ScopeMapping& mapping,
                       std::span<const StereoPair> pairs, toolkit::Color32 colour, float strength);

}  // namespace veltrane::studio_kit
