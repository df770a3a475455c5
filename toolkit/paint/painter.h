#pragma once
// A painter adds shapes to one layer under one clip rectangle. Child painters narrow the clip (always
// intersected with the parent's), move to another layer or multiply the opacity; every colour painted is
// scaled by the painter's opacity. Painters are small values that point at their context's layers and
// must not outlive the pass that made them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/align.h"
#include "toolkit/paint/layers.h"
#include "toolkit/paint/shape.h"

namespace veltrane::toolkit {

class Fonts;
// Gives the context's fonts to a painter that lays text out; called only when text is painted or measured.
using FontsSource = std::function<Fonts&()>;

class Painter {
public:
    Painter(GraphicsLayers& layers, LayerId layer, Rect clip, float pixels_per_point, FontsSource fonts = {});

    // Children.
    Painter with_clip_rect(const Rect& rect) const;  // intersected with this painter's clip
    Painter with_opacity(float opacity) const;  // multiplies this painter's opacity; not finite: 0

    const LayerId& layer() const { return layer_; }
    const Rect& clip_rect() const { return clip_; }
    float opacity() const { return opacity_; }
    float pixels_per_point() const { return pixels_per_point_; }
    // True when everything painted would be fully transparent.
    bool fades_everything() const { return opacity_ <= 0.0f; }

    void add(Shape shape) const;  // a painter that fades everything adds nothing
    void extend(std::vector<Shape> shapes) const;
    // Takes a place for a shape known only later; it lies under everything added after this call.
    ShapeSlot reserve_slot() const;
    void set_slot(const ShapeSlot& slot, Shape shape) const;

    // Conveniences.
    void rect_filled(const Rect& rect, CornerRadius radius, Color32 fill) const;
    void rect_stroke(const Rect& rect, CornerRadius radius, Stroke stroke, StrokeKind kind) const;
    void circle_filled(Vec2 center, float radius, Color32 fill) const;
    void circle_stroke(Vec2 center, float radius, Stroke stroke) const;
    void line_segment(Vec2 a, Vec2 b, Stroke stroke) const;
    void dashed_line(const std::vector<Vec2>& points, Stroke stroke, float dash, float gap) const;
    // A texture's `uv` rectangle drawn over `rect`, each texel multiplied by the tint.
    void image(TextureId texture, const Rect& rect, const Rect& uv, Color32 tint) const;
    void shadow(const Rect& rect, CornerRadius radius, const Shadow& shadow) const;

    // Text. Laying out needs the context's fonts: a painter made without them fails a check.
    std::shared_ptr<const Galley> layout(LayoutJob job) const;
    // One line, no wrapping.
    std::shared_ptr<const Galley> layout_no_wrap(std::string text, const FontId& font, Color32 color) const;
    // The galley with its top left at `pos`.
    void galley(Vec2 pos, std::shared_ptr<const Galley> galley, std::optional<Color32> override_color = {}) const;
    // One line of text placed at `pos` by the anchor; returns the placed rectangle. Text without glyphs
    // paints nothing.
    Rect text(Vec2 pos, Align2 anchor, std::string text, const FontId& font, Color32 color) const;

private:
    GraphicsLayers* layers_;
    LayerId layer_;
    Rect clip_;
    float opacity_ = 1.0f;
    float pixels_per_point_ = 1.0f;
    FontsSource fonts_;
};

// The overlap of two rectangles; empty (min above max) when they do not meet. A NaN coordinate of `outer`
// leaves `inner`'s coordinate in force.
Rect intersect_rects(const Rect& inner, const Rect& outer);

}  // namespace veltrane::toolkit
