/*
 * Implements a layout region: it hands out rectangles from its placer, gives widgets their ids and
 * passes clip, style, enabled flag and opacity on to nested regions. A widget's space comes from
 * the placer's next frame, the cursor is moved past it, and the rectangle is then sensed under the
 * region's id, clip and layer. Nested regions copy their parent's state when they are made, so
 * later changes to the parent's clip, opacity or enabled flag don't reach them. The menu queries
 * instead walk the parent pointers at call time, so a parent has to outlive its children.
 */
#include "toolkit/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/rect_ops.h"

namespace veltrane::toolkit {

Ui::Ui(Context& ctx, UiOptions options)
    : ctx_(&ctx),
      id_(options.id),
      layer_(options.layer),
      placer_(options.layout, options.max_rect),
      clip_(screen_in_layer(ctx, options.layer)),
      style_(ctx.style()),
      sizing_pass_(options.sizing_pass),
      kind_(options.kind),
      menu_config_(std::move(options.menu_config)) {}

// The style handle is shared, but own_style_ starts false, so the child's first write makes its
// own copy even when the parent already owns one. Scoped values aren't copied; lookups reach them
// through parent_.
Ui::Ui(Ui& parent, const Rect& max_rect, Layout layout, WidgetId id, RegionKind kind, std::optional<MenuConfig> config)
    : ctx_(parent.ctx_),
      parent_(&parent),
      id_(id),
      layer_(parent.layer_),
      placer_(layout, max_rect),
      clip_(parent.clip_),
      style_(parent.style_),
      enabled_(parent.enabled_),
      opacity_(parent.opacity_),
      sizing_pass_(parent.sizing_pass_),
      kind_(kind),
      menu_config_(std::move(config)) {}

Ui Ui::child(const Rect& max_rect, Layout layout, std::string_view id_salt) {
    // Without a salt the id depends on how many unsalted children came before, so adding one
    // conditionally shifts the ids of those after it. A salted child leaves the count alone.
    const WidgetId id = id_salt.empty() ? id_.child_indexed("child", child_count_++) : id_.child(id_salt);
    return Ui(*this, max_rect, layout, id, RegionKind::Plain, std::nullopt);
}

Ui Ui::child_with_id(const Rect& max_rect, Layout layout, WidgetId id) {
    return Ui(*this, max_rect, layout, id, RegionKind::Plain, std::nullopt);
}

Ui Ui::child(const Rect& max_rect, Layout layout, RegionKind kind, std::optional<MenuConfig> config) {
    return Ui(*this, max_rect, layout, id_.child_indexed("child", child_count_++), kind, std::move(config));
}

// Minimum sizes count from the region's start edge.
void Ui::set_min_width(float width) {
    const Rect& m = max_rect();
    // While nothing has been placed the used rectangle is inverted (max below min), so the
    // region's own top stands in for it.
    const float y = min_rect().max.y >= min_rect().min.y ? min_rect().min.y : m.min.y;
    if (layout().prefers_right_to_left()) placer_.expand_min_rect({{m.max.x - width, y}, {m.max.x, y}});
    else placer_.expand_min_rect({{m.min.x, y}, {m.min.x + width, y}});
}

void Ui::set_min_height(float height) {
    const Rect& m = max_rect();
    const float x = min_rect().max.x >= min_rect().min.x ? min_rect().min.x : m.min.x;
    if (layout().main_dir == Direction::BottomUp) placer_.expand_min_rect({{x, m.max.y - height}, {x, m.max.y}});
    else placer_.expand_min_rect({{x, m.min.y}, {x, m.min.y + height}});
}

void Ui::set_max_width(float width) {
    Rect r = max_rect();
    // The start edge stays fixed: for a region from 0 to 800, a width of 200 gives 600 to 800
    // right-to-left and 0 to 200 otherwise. A larger width than the region has changes nothing.
    if (layout().prefers_right_to_left()) r.min.x = std::max(r.min.x, r.max.x - width);
    else r.max.x = std::min(r.max.x, r.min.x + width);
    placer_.set_max_rect(r);
}

void Ui::set_max_height(float height) {
    Rect r = max_rect();
    r.max.y = std::min(r.max.y, r.min.y + height);
    placer_.set_max_rect(r);
}

// A root has no parent to intersect with, so its clip can only shrink from call to call. A child's
// can grow again, up to the parent's current clip.
void Ui::set_clip_rect(const Rect& rect) { clip_ = intersect_rects(rect, parent_ ? parent_->clip_ : clip_); }

void Ui::multiply_opacity(float opacity) {
    // A factor that isn't finite hides the region, whereas set_opacity ignores such a value.
    opacity_ *= std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0.0f;
}

void Ui::set_opacity(float opacity) {
    if (std::isfinite(opacity)) opacity_ = std::clamp(opacity, 0.0f, 1.0f);
}

Style& Ui::style_mut() {
    if (!own_style_) {
        style_ = std::make_shared<Style>(*style_);
        own_style_ = true;
    }
    // This region made the copy and no one else writes through it.
    return const_cast<Style&>(*style_);
}

void Ui::set_style(StyleHandle style) {
    style_ = std::move(style);
    own_style_ = false;
}

Painter Ui::painter() const {
    // A disabled region at opacity 0.8 paints at 0.4. The fade is fixed when the painter is made,
    // so later changes need a new painter.
    const float fade = sizing_pass_ ? 0.0f : opacity_ * (enabled_ ? 1.0f : kDisabledOpacity);
    return ctx_->layer_painter(layer_).with_clip_rect(clip_).with_opacity(fade);
}

Rect Ui::allocate_space(Vec2 size) {
    const Rect frame = placer_.next_frame(size, item_spacing());
    const Rect rect = placer_.widget_rect_in(frame, size);
    placer_.advance_after(frame, rect, item_spacing());
    return rect;
}

Response Ui::allocate_exact_size(Vec2 size, Sense sense) {
    // A justifying layout widens the slot; the widget keeps its size at the slot's aligned edge.
    const Rect frame = placer_.next_frame(size, item_spacing());
    const Rect slot = placer_.widget_rect_in(frame, size);
    const bool horizontal = layout().is_horizontal();
    const Align h = horizontal ? Align::Min : layout().cross_align;
    const Align v = horizontal ? layout().cross_align : Align::Min;
    const Rect aligned = align_size_within(size, slot, h, v);
    // The cursor moves past the aligned rectangle, not the widened slot, so the used space
    // reflects the widget's real size.
    placer_.advance_after(frame, aligned, item_spacing());
    return interact(aligned, take_auto_id(), sense);
}

Response Ui::allocate_rect(const Rect& rect, Sense sense) {
    advance_cursor_after_rect(rect);
    return interact(rect, take_auto_id(), sense);
}

void Ui::advance_cursor_after_rect(const Rect& rect) { placer_.advance_after(rect, rect, item_spacing()); }

Response Ui::interact(const Rect& rect, WidgetId id, Sense sense) {
    InteractRequest request{id, rect, clip_, layer_, sense, enabled_};
    // The widget still takes its id and space while measuring, but can't react to input.
    if (sizing_pass_) request.sense = Sense::hover(), request.enabled = false;
    Response response = toolkit::interact(*ctx_, request);
    if (response.hovered && sense.click && style().visuals.interact_cursor) {
        ctx_->output().cursor = *style().visuals.interact_cursor;
    }
    return response;
}

void Ui::finish_child(const Rect& frame, const Ui& child) {
    const Rect used = child.min_rect();
    // Written as a negation so that NaN coordinates count as empty too.
    const bool empty = !(used.max.x >= used.min.x && used.max.y >= used.min.y);
    const Rect placed = empty ? Rect{frame.min, frame.min} : used;
    // The child's used size decides how far the parent moves on.
    Rect advanced = frame;
    if (layout().is_horizontal()) {
        // The clamp to the frame's far edge keeps the rectangle from inverting. Left-to-right, a
        // frame from 0 to 800 whose child used up to 120 advances as 0 to 120.
        if (layout().prefers_right_to_left()) advanced.min.x = std::min(placed.min.x, frame.max.x);
        else advanced.max.x = std::max(placed.max.x, frame.min.x);
    } else if (layout().main_dir == Direction::BottomUp) {
        advanced.min.y = std::min(placed.min.y, frame.max.y);
    } else {
        advanced.max.y = std::max(placed.max.y, frame.min.y);
    }
    placer_.advance_after(advanced, placed, item_spacing());
}

bool Ui::is_inside_menu() const {
    for (const Ui* ui = this; ui != nullptr; ui = ui->parent_) {
        // The configuration is tested before the kind, so a popup region that carries a bar's
        // configuration answers false.
        if (ui->menu_config_) return !ui->menu_config_->bar;
        if (ui->kind_ != RegionKind::Plain) return true;
    }
    return false;
}

const Ui& Ui::menu_root() const {
    const Ui* outermost = this;
    for (const Ui* ui = this; ui != nullptr; ui = ui->parent_) {
        if (ui->kind_ != RegionKind::Plain) return *ui;
        outermost = ui;
    }
    // Runs only when no ancestor is a popup or menu, so a distant popup wins over a nearer
    // configuration.
    for (const Ui* ui = this; ui != nullptr; ui = ui->parent_) {
        if (ui->menu_config_) return *ui;
    }
    return *outermost;
}

const MenuConfig* Ui::nearest_menu_config() const {
    for (const Ui* ui = this; ui != nullptr; ui = ui->parent_) {
        // The pointer refers into that region's own member, so it is valid only while the region
        // lives.
        if (ui->menu_config_) return &*ui->menu_config_;
    }
    return nullptr;
}

}  // namespace veltrane::toolkit
