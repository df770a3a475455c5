/*
 * Turns drawing calls into shapes and hands them to the layer lists the painter points at,
 * together with its clip. The convenience methods build their shapes and end in `add`, where the
 * opacity is applied; `set_slot` repeats that step because it fills a reserved place instead of
 * adding. Child painters are copies with another clip or opacity, so they write to the same
 * layers. Text is first laid out by the fonts into a galley, which is then added like other
 * shapes.
 */
#include "toolkit/paint/painter.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "toolkit/text/fonts.h"

namespace veltrane::toolkit {

// Rectangles that do not meet come out inverted, not clamped: x ranges 0..10 and 20..30 give min
// 20 and max 10. A coordinate stays NaN only when both inputs are NaN.
Rect intersect_rects(const Rect& a, const Rect& b) {
    // std::fmax/fmin return the other operand for a NaN one.
    return {{std::fmax(a.min.x, b.min.x), std::fmax(a.min.y, b.min.y)},
            {std::fmin(a.max.x, b.max.x), std::fmin(a.max.y, b.max.y)}};
}

Painter::Painter(GraphicsLayers& layers, LayerId layer, Rect clip, float pixels_per_point, FontsSource fonts)
    : layers_(&layers), layer_(layer), clip_(clip), pixels_per_point_(pixels_per_point), fonts_(std::move(fonts)) {}

Painter Painter::with_clip_rect(const Rect& rect) const {
    Painter child = *this;
    child.clip_ = intersect_rects(rect, clip_);
    return child;
}

// Clamping to 0..1 keeps a child from being more opaque than its parent: 0.5 under 0.5 gives 0.25,
// and 3 counts as 1. Infinity gives 0, not 1.
Painter Painter::with_opacity(float opacity) const {
    Painter child = *this;
    const float clamped = std::isfinite(opacity) ? std::fmin(std::fmax(opacity, 0.0f), 1.0f) : 0.0f;
    child.opacity_ = opacity_ * clamped;
    return child;
}

void Painter::add(Shape shape) const {
    if (opacity_ <= 0.0f) return;  // it would draw nothing
    if (opacity_ < 1.0f) scale_shape_colours(shape, opacity_);
    layers_->add(layer_, clip_, std::move(shape));
}

void Painter::extend(std::vector<Shape> shapes) const {
    for (Shape& shape : shapes) add(std::move(shape));
}

ShapeSlot Painter::reserve_slot() const { return layers_->reserve_slot(layer_, clip_); }

// The slot names its own layer and its clip was given at reservation, so only the opacity of the
// painter that fills it counts here. A fully faded painter leaves the slot as it was.
void Painter::set_slot(const ShapeSlot& slot, Shape shape) const {
    if (opacity_ <= 0.0f) return;
    if (opacity_ < 1.0f) scale_shape_colours(shape, opacity_);
    layers_->set_slot(slot, std::move(shape));
}

void Painter::rect_filled(const Rect& rect, CornerRadius radius, Color32 fill) const {
    add(RectShape{rect, radius, fill, {}, StrokeKind::Inside});
}

void Painter::rect_stroke(const Rect& rect, CornerRadius radius, Stroke stroke, StrokeKind kind) const {
    add(RectShape{rect, radius, {}, stroke, kind});
}

void Painter::circle_filled(Vec2 center, float radius, Color32 fill) const { add(CircleShape{center, radius, fill, {}}); }

void Painter::circle_stroke(Vec2 center, float radius, Stroke stroke) const { add(CircleShape{center, radius, {}, stroke}); }

void Painter::line_segment(Vec2 a, Vec2 b, Stroke stroke) const { add(SegmentShape{a, b, stroke}); }

void Painter::dashed_line(const std::vector<Vec2>& points, Stroke stroke, float dash, float gap) const {
    // Qualified because the plain name would find this member function instead of the free one.
    extend(toolkit::dashed_line(points, stroke, dash, gap));
}

void Painter::image(TextureId texture, const Rect& rect, const Rect& uv, Color32 tint) const {
    Mesh mesh;
    mesh.texture_id = texture;
    mesh.add_vertex(rect.min, tint, uv.min);
    mesh.add_vertex({rect.max.x, rect.min.y}, tint, {uv.max.x, uv.min.y});
    mesh.add_vertex({rect.min.x, rect.max.y}, tint, {uv.min.x, uv.max.y});
    mesh.add_vertex(rect.max, tint, uv.max);
    // Corners run top left, top right, bottom left, bottom right; both triangles share the edge
    // 1-2 and wind the same way.
    mesh.add_triangle(0, 1, 2);
    mesh.add_triangle(2, 1, 3);
    add(MeshShape{std::move(mesh)});
}

void Painter::shadow(const Rect& rect, CornerRadius radius, const Shadow& shadow) const {
    add(shadow_shape(shadow, rect, radius));
}

std::shared_ptr<const Galley> Painter::layout(LayoutJob job) const {
    VELTRANE_CHECK_MSG(fonts_, "this painter has no fonts to lay text out with");
    return fonts_().layout(std::move(job), pixels_per_point_);
}

std::shared_ptr<const Galley> Painter::layout_no_wrap(std::string text, const FontId& font, Color32 color) const {
    return layout(LayoutJob::simple(std::move(text), font, color));
}

void Painter::galley(Vec2 pos, std::shared_ptr<const Galley> galley, std::optional<Color32> override_color) const {
    if (!galley) return;
    add(galley_shape(pos, std::move(galley), override_color));
}

// Layout runs even at zero opacity, so the returned rectangle can still be used for measuring.
Rect Painter::text(Vec2 pos, Align2 anchor, std::string text, const FontId& font, Color32 color) const {
    auto laid_out = layout_no_wrap(std::move(text), font, color);
    const Rect rect = anchor.anchor_size(pos, laid_out->size());
    const bool has_glyphs = std::any_of(laid_out->rows.begin(), laid_out->rows.end(),
                                        [](const Row& row) { return !row.glyphs.empty(); });
    // `laid_out` is given away here, so its size and rows must be read before this.
    if (has_glyphs) galley(rect.min, std::move(laid_out));
    return rect;
}

}  // namespace veltrane::toolkit
