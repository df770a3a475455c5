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
    area.modal = true;
    if (!area_memory(ctx, area.id)) ctx.move_layer_to_top(area.layer());
    const Rect screen = ctx.input().screen_rect();
    return area.show(ctx, [&](Ui& ui) {
        const Response response = ui.allocate_rect(screen, Sense{true, true, false});  // never in the Tab order
        ui.painter().rect_filled(screen, {}, colour);
        return response;
    }).inner;
}

bool is_topmost(Context& ctx, WidgetId id) {
    const UiState& state = ui_state(ctx);
    const LayerId mine{LayerOrder::Middle, backdrop_id(id)};
    std::optional<LayerId> top;
    for (const AreaRecord& area : state.areas_last) {
        if (!area.modal) continue;
        if (!top || ctx.layer_rank(area.layer) > ctx.layer_rank(*top)) top = area.layer;
    }
    return !top || *top == mine;
}

bool should_close(Context& ctx, const Response& backdrop) {
    return backdrop.clicked || (ctx.input().key_pressed(Key::Escape) && !any_popup_open(ctx));
}

Area content_area(Context& ctx, WidgetId id) {
    Area area;
    area.id = id;
    area.fixed_pos = rect_center(ctx.input().screen_rect());
    area.pivot = Align2::center_center();
    return area;
}

}  // namespace veltrane::toolkit::modal_detail
