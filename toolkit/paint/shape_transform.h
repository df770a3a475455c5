#pragma once
// A layer's transform: the mapping of its own coordinates to the screen, translation + scaling × point.
// The frame's shapes of a layer that has one are mapped to the screen once the frame ends; pointer
// positions on the screen are mapped back into the layer to test its widgets.

#include "toolkit/geometry.h"
#include "toolkit/paint/shape.h"

namespace veltrane::toolkit {

struct LayerTransform {
    Vec2 translation;
    float scaling = 1.0f;

    bool is_identity() const { return translation.x == 0.0f && translation.y == 0.0f && scaling == 1.0f; }
    Vec2 to_screen(Vec2 p) const { return {translation.x + scaling * p.x, translation.y + scaling * p.y}; }
    Vec2 from_screen(Vec2 p) const {
        return scaling != 0.0f ? Vec2{(p.x - translation.x) / scaling, (p.y - translation.y) / scaling} : p;
    }
    Rect to_screen_rect(const Rect& r) const { return {to_screen(r.min), to_screen(r.max)}; }
    Rect from_screen_rect(const Rect& r) const { return {from_screen(r.min), from_screen(r.max)}; }
    friend bool operator==(const LayerTransform&, const LayerTransform&) = default;
};

// Maps the shape's geometry to the screen: positions, sizes, stroke widths, corner radii (rounded, at most
// 255), shadow blur and glyph quads. A per-vertex stroke colour still sees the layer's coordinates.
void transform_shape(Shape& shape, const LayerTransform& transform);

}  // namespace veltrane::toolkit
