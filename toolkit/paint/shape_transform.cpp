/*
 * Maps a shape from layer to screen coordinates in place. A visitor sends positions through the
 * whole transform and multiplies lengths, such as widths and blur, by the scaling alone. Shared
 * meshes are dealt with before the visit, because the visitor leaves them as they are.
 */
#include "toolkit/paint/shape_transform.h"

#include <algorithm>
#include <cmath>

namespace veltrane::toolkit {
namespace {

uint8_t scale_radius(uint8_t r, float scaling) {
    const float scaled = std::round(static_cast<float>(r) * scaling);
    return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

CornerRadius scale_radius(CornerRadius r, float scaling) {
    return {scale_radius(r.nw, scaling), scale_radius(r.ne, scaling), scale_radius(r.sw, scaling),
            scale_radius(r.se, scaling)};
}

void transform_mesh(Mesh& mesh, const LayerTransform& t) {
    for (Vertex& v : mesh.vertices) v.pos = t.to_screen(v.pos);
}

struct ShapeMapper {
    const LayerTransform& t;

    void operator()(RectShape& s) const {
        s.rect = t.to_screen_rect(s.rect);
        s.radius = scale_radius(s.radius, t.scaling);
        s.stroke.width *= t.scaling;
    }
    void operator()(CircleShape& s) const {
        s.center = t.to_screen(s.center);
        s.radius *= t.scaling;
        s.stroke.width *= t.scaling;
    }
    void operator()(SegmentShape& s) const {
        s.a = t.to_screen(s.a);
        s.b = t.to_screen(s.b);
        s.stroke.width *= t.scaling;
    }
    void operator()(PathShape& s) const {
        for (Vec2& p : s.points) p = t.to_screen(p);
        s.stroke.width *= t.scaling;
        if (s.stroke.callback) {
            // The callback was written for the layer's coordinates: hand it those.
            s.stroke.callback = std::make_shared<const VertexColorFn>(
                [inner = s.stroke.callback, t = t](const Rect& bounds, Vec2 pos) {
                    // Runs after the mapper is gone, hence the transform captured by value. With
                    // translation (10, 0) and scaling 2, screen point (30, 8) reaches the inner
                    // callback as (10, 4).
                    return (*inner)(t.from_screen_rect(bounds), t.from_screen(pos));
                });
        }
    }
    void operator()(MeshShape& s) const { transform_mesh(s.mesh, t); }
    void operator()(SharedMeshShape&) const {}  // made a copy before
    void operator()(ShadowShape& s) const {
        s.rect = t.to_screen_rect(s.rect);
        s.radius = scale_radius(s.radius, t.scaling);
        s.blur *= t.scaling;
    }
    void operator()(TextShape& s) const {
        s.pos = t.to_screen(s.pos);
        // The galley itself is not scaled, so scaling shows only in quads made before this call.
        transform_mesh(s.glyphs, t);
    }
};

}  // namespace

void transform_shape(Shape& shape, const LayerTransform& transform) {
    const auto* shared = std::get_if<SharedMeshShape>(&shape);
    // Leaving early keeps the mesh shared and avoids the copy.
    if (shared && transform.is_identity()) return;
    if (shared) shape = MeshShape{shared->mesh.mesh()};
    std::visit(ShapeMapper{transform}, shape);
}

}  // namespace veltrane::toolkit
