#pragma once
// Panels divide the screen: top and bottom panels of an exact height take their strip from the space
// left in this pass, and the central panel takes what remains. Panels lie on the background layer.

#include <optional>
#include <utility>

#include "toolkit/ui/frame.h"

namespace veltrane::toolkit {

enum class PanelSide : uint8_t { Top, Bottom };

// The screen space no panel has taken yet in this pass.
Rect remaining_panel_rect(Context& ctx);

namespace panel_detail {
// Takes a strip (or, with no side, the rest) and makes the panel's region options.
UiOptions take_panel(Context& ctx, WidgetId id, std::optional<PanelSide> side, float height, const Frame& frame, Rect& panel);
void paint_panel(Context& ctx, const Rect& panel, const Frame& frame);
}  // namespace panel_detail

struct TopBottomPanel {
    PanelSide side = PanelSide::Top;
    WidgetId id = WidgetId::from_text("toolkit.panel");
    float exact_height = 24.0f;
    std::optional<Frame> frame;  // none: the style's panel frame

    template <typename F>
    auto show(Context& ctx, F&& content) {
        const Frame f = frame.value_or(Frame::panel(*ctx.style()));
        Rect panel;
        Ui ui(ctx, panel_detail::take_panel(ctx, id, side, exact_height, f, panel));
        ui.set_clip_rect(panel);
        panel_detail::paint_panel(ctx, panel, f);
        auto result = run_content(content, ui);
        return std::make_pair(ui.interact(panel, id, Sense::hover()), std::move(result));
    }
};

struct CentralPanel {
    WidgetId id = WidgetId::from_text("toolkit.central-panel");
    std::optional<Frame> frame;

    template <typename F>
    auto show(Context& ctx, F&& content) {
        const Frame f = frame.value_or(Frame::panel(*ctx.style()));
        Rect panel;
        Ui ui(ctx, panel_detail::take_panel(ctx, id, std::nullopt, 0.0f, f, panel));
        ui.set_clip_rect(panel);
        panel_detail::paint_panel(ctx, panel, f);
        auto result = run_content(content, ui);
        return std::make_pair(ui.interact(panel, id, Sense::hover()), std::move(result));
    }
};

}  // namespace veltrane::toolkit
