#pragma once
// Areas: regions on a layer of their own, placed by position, anchor or pivot, kept on screen, with
// their position and size remembered per id. The first showing of an area is a sizing pass: it is
// measured but neither drawn nor interactive, and the area shows from the next frame. An area that
// appears (not shown in the previous pass) goes on top of its order and takes no pointer input in that
// pass (the click that opened it is not its own); a press on an area raises it, except on a modal area,
// which stays under the layers it holds.

#include <optional>
#include <utility>

#include "toolkit/align.h"
#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

struct AreaMemory {
    Vec2 pos;
    std::optional<Vec2> size;  // none until the area has been measured
};

struct AreaPlacement {
    Rect rect;  // with the remembered size (or zero when unknown)
    bool sizing_pass = false;
    Rect screen;
    Vec2 point;  // the position the area was placed by
    Align2 by;   // which point of the area lies there
};

struct Area {
    WidgetId id = WidgetId::from_text("toolkit.area");
    LayerOrder order = LayerOrder::Middle;
    std::optional<Vec2> fixed_pos;    // the area's pivot point, every frame
    std::optional<Vec2> default_pos;  // the first position; later the remembered one
    // Anchored to a corner of the screen: the area's same corner sits there, moved by the offset.
    std::optional<std::pair<Align2, Vec2>> anchor;
    Align2 pivot = Align2::left_top();  // which point of the area the position names
    bool constrain = true;              // kept inside the screen
    bool interactable = true;
    // Keeps pointer input and keyboard focus from everything beneath; when it appears it closes the open
    // popups (those opened after it lie above it).
    bool modal = false;
    bool force_sizing_pass = false;
    bool fit_remembered_width = false;  // the region is as wide as the area was last time (menus)
    RegionKind kind = RegionKind::Plain;
    std::optional<MenuConfig> menu_config;
    Layout layout = Layout::top_down();
    std::function<void(Style&)> style;  // adjusts the area's style

    template <typename R>
    struct Output {
        Response response;
        R inner;
        bool sizing_pass = false;
        Rect rect;
    };

    template <typename F>
    auto show(Context& ctx, F&& content) {
        AreaPlacement placement = place(ctx);
        Ui ui(ctx, options(placement));
        if (style) style(ui.style_mut());
        auto result = run_content(content, ui);
        return Output<decltype(result)>{finish(ctx, placement, ui), std::move(result), placement_sizing(placement), ui_rect(placement, ui)};
    }

    LayerId layer() const { return {order, id}; }

private:
    AreaPlacement place(Context& ctx) const;
    UiOptions options(const AreaPlacement& placement) const;
    Response finish(Context& ctx, const AreaPlacement& placement, Ui& ui) const;
    static bool placement_sizing(const AreaPlacement& placement);
    static Rect ui_rect(const AreaPlacement& placement, const Ui& ui);
};

// The remembered state of an area; none before its first showing.
std::optional<AreaMemory> area_memory(Context& ctx, WidgetId id);
// The layer of the topmost interactable area under the point (previous pass); none over bare panels.
std::optional<LayerId> layer_at(Context& ctx, Vec2 pos);

}  // namespace veltrane::toolkit
