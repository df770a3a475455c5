/*
 * Builds new shapes from plain arguments and recolours existing ones. The shadow, galley and
 * dashed line functions return fresh values and keep no state between calls. Colour scaling
 * instead edits a shape in place, after swapping a shared mesh for a copy of its own.
 */
#include "toolkit/paint/shape.h"

#include <algorithm>
#include <cmath>

namespace veltrane::toolkit {

ShadowShape shadow_shape(const Shadow& shadow, const Rect& rect, CornerRadius radius) {
    const float s = shadow.spread;
    const Vec2 offset{static_cast<float>(shadow.offset_x), static_cast<float>(shadow.offset_y)};
    // The sum is an int, so it is capped before narrowing: radius 250 with spread 10 gives 255,
    // where a bare cast would wrap to 4.
    auto grown = [&shadow](uint8_t r) { return static_cast<uint8_t>(std::min(255, r + shadow.spread)); };
    return {{rect.min + offset - Vec2{s, s}, rect.max + offset + Vec2{s, s}},
            {grown(radius.nw), grown(radius.ne), grown(radius.sw), grown(radius.se)},
            static_cast<float>(shadow.blur),
            shadow.color};
}

Shape galley_shape(Vec2 pos, std::shared_ptr<const Galley> galley, std::optional<Color32> override_color) {
    return TextShape{pos, std::move(galley), override_color, 1.0f, {}};
}

std::vector<Shape> dashed_line(const std::vector<Vec2>& points, Stroke stroke, float dash, float gap) {
    std::vector<Shape> shapes;
    // Negated tests refuse NaN as well as values out of range.
    if (!(dash > 0.0f) || !(gap >= 0.0f) || !std::isfinite(dash + gap)) return shapes;
    bool drawing = true;
    // Carried from one edge to the next, so the pattern runs on round corners: with dash 4 and gap
    // 2, a 10-point edge gets dashes at 0 to 4 and 6 to 10, and the next edge opens with a gap.
    float left = dash;  // of the current dash or gap
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2 start = points[i - 1];
        const Vec2 end = points[i];
        float length = std::hypot(end.x - start.x, end.y - start.y);
        // An infinite length would never count down to zero. Dashes already made are dropped too.
        if (!std::isfinite(length)) return {};
        while (length > 0.0f) {
            const float step = std::min(left, length);
            // Both `end - start` and `length` cover only what remains of the edge, so the ratio
            // reaches 1 on its last step.
            const Vec2 next = start + (end - start) * (step / length);
            if (drawing) shapes.emplace_back(SegmentShape{start, next, stroke});
            start = next;
            length -= step;
            left -= step;
            if (left <= 0.0f) {
                drawing = !drawing;
                left = drawing ? dash : gap;
                if (left <= 0.0f) {  // a zero gap: dashes touch
                    drawing = true;
                    left = dash;
                }
            }
        }
    }
    return shapes;
}

void scale_shape_colours(Shape& shape, float factor) {
    if (const auto* shared = std::get_if<SharedMeshShape>(&shape)) shape = MeshShape{shared->mesh.mesh()};
    auto scale_stroke = [factor](Stroke& s) { s.color = scale_colour(s.color, factor); };
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape> || std::is_same_v<T, CircleShape>) {
                s.fill = scale_colour(s.fill, factor);
                scale_stroke(s.stroke);
            } else if constexpr (std::is_same_v<T, SegmentShape>) {
                scale_stroke(s.stroke);
            } else if constexpr (std::is_same_v<T, PathShape>) {
                s.fill = scale_colour(s.fill, factor);
                s.stroke.color = scale_colour(s.stroke.color, factor);
                if (s.stroke.callback) {
                    // Other shapes may hold the same callback, so it is wrapped rather than
                    // changed; scaling twice nests the wrappers and applies both factors.
                    s.stroke.callback = std::make_shared<const VertexColorFn>(
                        [inner = s.stroke.callback, factor](const Rect& bounds, Vec2 pos) {
                            return scale_colour((*inner)(bounds, pos), factor);
                        });
                }
            } else if constexpr (std::is_same_v<T, MeshShape>) {
                for (Vertex& v : s.mesh.vertices) v.color = scale_colour(v.color, factor);
            } else if constexpr (std::is_same_v<T, ShadowShape>) {
                s.color = scale_colour(s.color, factor);
            } else if constexpr (std::is_same_v<T, TextShape>) {
                // Opacity covers glyphs still to be made, the loop those already present.
                s.opacity *= factor;
                for (Vertex& v : s.glyphs.vertices) v.color = scale_colour(v.color, factor);
            }
        },
        shape);
}

}  // namespace veltrane::toolkit
