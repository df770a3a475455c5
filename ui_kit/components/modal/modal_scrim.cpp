#include "ui_kit/components/modal/modal_scrim.h"

#include "toolkit/ui/area.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

void paint_modal_scrim(toolkit::Context& ctx, const toolkit::Ui& region, bool dark, float amount) {
    // The region's own clip is the dialog's: the scrim takes a painter of the whole screen on its layer.
    paint_scrim(ctx.layer_painter(region.layer()), ctx.input().screen_rect(), 0, dark, amount);
}

bool scrim_should_close(toolkit::Context& ctx, toolkit::WidgetId modal_id, const toolkit::Response& backdrop,
                        const toolkit::Rect& dialog) {
    const toolkit::WidgetId armed_id = modal_id.child("scrim-armed");
    toolkit::Memory& memory = ctx.memory();
    const toolkit::PointerState& pointer = ctx.input().pointer();
    const std::optional<toolkit::Vec2> p = pointer.latest_pos;
    const bool outside = p && ctx.input().screen_rect().contains(*p) && !dialog.contains(*p);
    // A popup or another modal above the backdrop takes the press.
    bool on_top = true;
    if (p) {
        if (const std::optional<toolkit::LayerId> layer = toolkit::layer_at(ctx, *p)) {
            on_top = *layer == backdrop.layer || layer->order == toolkit::LayerOrder::Background ||
                     layer->order == toolkit::LayerOrder::Middle;
        }
    }
    if (pointer.primary_pressed()) memory.write(armed_id, outside && on_top);
    if (backdrop.clicked && (!p || !dialog.contains(*p))) {
        memory.write(armed_id, false);
        return true;
    }
    if (pointer.primary_released()) {
        const bool armed = memory.read<bool>(armed_id).value_or(false);
        memory.write(armed_id, false);
        return armed && outside;
    }
    return false;
}

}  // namespace veltrane::ui_kit
