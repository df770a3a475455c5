/*
 * Lays out the label, reserves one rectangle for box and label, and takes clicks on all of it. The
 * caller's flag is flipped before anything is painted or described, so the picture and the
 * accessibility node show the new state in the same pass.
 */
#include "toolkit/widgets/checkbox.h"

#include <algorithm>

#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/widget_visuals.h"

namespace veltrane::toolkit {
namespace {

// The tick: a short stroke down to the lower third and a long one up to the right, inside the box.
std::vector<Vec2> tick_points(const Rect& box) {
    const float w = box.width();
    const float h = box.height();
    // Fractions of the box, with y growing downwards: a 20-point box at the origin gives (4.4,
    // 10.4), (8.4, 14.4) and (15.6, 6).
    return {{box.min.x + 0.22f * w, box.min.y + 0.52f * h},
            {box.min.x + 0.42f * w, box.min.y + 0.72f * h},
            {box.min.x + 0.78f * w, box.min.y + 0.30f * h}};
}

void describe(Ui& ui, const Response& response, const std::string& label, bool checked, bool toggled) {
    AccessNode node;
    node.id = response.id;
    node.role = AccessRole::Checkbox;
    node.label = label;
    node.enabled = ui.is_enabled();
    node.selected = checked;
    ui.ctx().describe(std::move(node));
    // The node is described on every call, but the change event goes out only in the pass that
    // flipped the flag.
    if (!toggled) return;
    AccessEvent event;
    event.kind = AccessEventKind::ValueChanged;
    event.id = response.id;
    event.role = AccessRole::Checkbox;
    event.label = label;
    ui.ctx().report(std::move(event));
}

}  // namespace

Response Checkbox::show(Ui& ui) {
    const Style& style = ui.style();
    const Painter painter = ui.painter();
    const float box_side = style.spacing.icon_width;
    const float gap = style.spacing.icon_spacing;
    const Color32 label_colour = text_colour_.value_or(text_color(style));
    const auto galley = painter.layout_no_wrap(label_, font_.value_or(style.text_font(TextStyle::Body)), label_colour);
    const Vec2 size{box_side + gap + galley->size().x,
                    std::max({style.spacing.interact_size.y, galley->size().y, box_side})};
    const Rect rect = ui.allocate_space(size);
    // The argument of value_or is evaluated even when an id was set, so an automatic id is taken
    // either way.
    Response response = ui.interact(rect, id_.value_or(ui.take_auto_id()), Sense::clicks());

    // The toolkit clicks a focused widget on Enter as well; only Space toggles a checkbox.
    const bool enter_only = response.fake_primary_click && ui.ctx().input().key_pressed(Key::Enter) &&
                            !ui.ctx().input().key_pressed(Key::Space);
    const bool toggled = response.clicked && !enter_only;
    if (toggled) {
        checked_ = !checked_;
        response.changed = true;
    }

    if (ui.is_visible()) {
        const WidgetVisuals& visuals = widget_visuals(style, response);
        // Centres the box in the row: for a row from 10 to 34 and a 14-point box, the top is (44 -
        // 14) / 2 = 15.
        const float top = (rect.min.y + rect.max.y - box_side) * 0.5f;
        const Rect box = Rect::from_min_size({rect.min.x, top}, {box_side, box_side});
        if (checked_) {
            const Color32 fill = ticked_fill_.value_or(style.visuals.selection.bg_fill);
            painter.add(RectShape{box, visuals.corner_radius, fill, visuals.bg_stroke, StrokeKind::Inside});
            PathShape tick;
            tick.points = tick_points(box);
            // The stroke scales with the box but stays at least 1.5 wide: a 14-point box gives 2,
            // a 7-point one 1.5 instead of 1.
            tick.stroke.width = std::max(box_side / 7.0f, 1.5f);
            tick.stroke.color = tick_colour_.value_or(style.visuals.selection.stroke.color);
            painter.add(std::move(tick));
        } else {
            painter.add(RectShape{box, visuals.corner_radius, visuals.bg_fill, visuals.bg_stroke, StrokeKind::Inside});
        }
        if (response.has_focus && focus_ring_visible(ui.ctx())) {
            painter.rect_stroke(box, visuals.corner_radius, style.visuals.focus_stroke, StrokeKind::Outside);
        }
        const float text_y = (rect.min.y + rect.max.y - galley->size().y) * 0.5f;
        painter.galley({box.max.x + gap, text_y}, galley, label_colour);
    }
    // Kept outside the visibility test, so a checkbox that is not painted is still described and
    // its change reported.
    describe(ui, response, label_, checked_, toggled);
    return response;
}

}  // namespace veltrane::toolkit
