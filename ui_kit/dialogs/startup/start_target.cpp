/*
 * Turns a piece of layout space into a clickable button target and gathers what a painter needs:
 * the click response, whether the focus ring shows, and a hover fade. The ring is painted by a
 * separate call, so the caller decides when it goes over its own drawing.
 */
#include "ui_kit/dialogs/startup/start_target.h"

#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/dialogs/motion.h"

namespace veltrane::ui_kit {

StartTarget sense_start_target(toolkit::Ui& region, toolkit::WidgetId id, toolkit::Vec2 size, const std::string& label) {
    StartTarget target;
    target.response = region.interact(region.allocate_space(size), id, toolkit::Sense::clicks());
    describe_interaction(region, target.response, toolkit::AccessRole::Button, label);
    toolkit::Context& ctx = region.ctx();
    if (target.response.hovered) ctx.output().cursor = toolkit::CursorIcon::PointingHand;
    target.keyboard_focus = target.response.has_focus && toolkit::focus_ring_visible(ctx);
    target.hover = hover_amount(ctx, id, target.response.hovered || target.keyboard_focus);
    return target;
}

void paint_start_focus_ring(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t radius,
                            toolkit::Color32 colour) {
    // The inset is half the 1.5 stroke, so a line centred on the inset edge ends on the edge of
    // `rect`.
    painter.add(toolkit::RectShape{toolkit::expand_rect(rect, -0.75f), toolkit::CornerRadius::same(radius),
                                   toolkit::Color32::transparent(), {1.5f, colour}, toolkit::StrokeKind::Middle});
}

}  // namespace veltrane::ui_kit
