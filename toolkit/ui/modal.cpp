/*
 * Builds the two areas of a modal and answers whether it is on top and asked to close. Modal::show
 * calls show_backdrop before the content area, then asks is_topmost, and consults should_close
 * only for the topmost modal.
 */
#include "toolkit/ui/modal.h"

#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit::modal_detail {
namespace {

WidgetId backdrop_id(WidgetId id) { return id.child("backdrop"); }

}  // namespace

Response show_backdrop(Context& ctx, WidgetId id, Color32 colour) {
    Area area;
    area.id = backdrop_id(id);
    area.fixed_pos = ctx.input().screen_rect().min;
    area.constrain = false;
    area.order = LayerOrder::Foreground;
    area.modal = true;
    const Rect screen = ctx.input().screen_rect();
    return area.show(ctx, [&](Ui& ui) {
        const Response response = ui.allocate_rect(screen, Sense{true, true, false});  // never in the Tab order
        ui.painter().rect_filled(screen, {}, colour);
        return response;
    }).inner;
}

bool is_topmost(Context& ctx, WidgetId id) {
    const std::optional<LayerId> top = topmost_modal(ctx, ui_state(ctx));
    // The backdrop is the area flagged modal, so its layer is compared, not the content's. With no
    // modal recorded the answer is true.
    return !top || *top == LayerId{LayerOrder::Foreground, backdrop_id(id)};
}

bool should_close(Context& ctx, const Response& backdrop) {
    // A popup closed by Escape earlier in this pass still counts as open here, so one key press
    // doesn't close both popup and modal.
    return backdrop.clicked || (ctx.input().key_pressed(Key::Escape) && !any_popup_open(ctx));
}

Area content_area(Context& ctx, WidgetId id, Vec2 offset) {
    Area area;
    area.id = id;
    area.order = LayerOrder::Foreground;
    area.fixed_pos = rect_center(ctx.input().screen_rect()) + offset;
    area.pivot = Align2::center_center();
    return area;
}

}  // namespace veltrane::toolkit::modal_detail
