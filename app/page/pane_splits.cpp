/*
 * Derives each split's default size and minimums from the room it is given, and turns such a spec
 * into the options of the kit's split.
 */
#include "app/page/pane_splits.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

PaneSplitSpec library_split_spec(float width) {
    return {toolkit::WidgetId::from_text("vlt.library"), width < 1060.0f ? 190.0f : 218.0f, 178.0f, 660.0f,
            ui_kit::SplitSide::Left};
}

PaneSplitSpec meters_split_spec(float width) {
    return {toolkit::WidgetId::from_text("vlt.meters"), width < 800.0f ? 162.0f : 184.0f, 152.0f, 490.0f,
            ui_kit::SplitSide::Right};
}

PaneSplitSpec detail_split_spec(float height) {
    const float h = 0.3f * height;
    // Height 600 gives 180 as it is; 400 gives 120, raised to 158. A NaN or infinite height skips
    // the clamp, which could not bound a NaN, and gives 240.
    const float size = std::isfinite(h) ? std::clamp(h, 158.0f, 228.0f) : 240.0f;
    return {toolkit::WidgetId::from_text("vlt.detail"), size, 146.0f, 270.0f, ui_kit::SplitSide::Bottom};
}

ui_kit::SplitPaneOptions split_options(const PaneSplitSpec& spec) {
    ui_kit::SplitPaneOptions options;
    options.id = spec.id;
    options.default_size = spec.default_size;
    options.min_primary = spec.min_pane;
    options.min_secondary = spec.min_rest;
    options.side = spec.side;
    options.omit_default = true;
    return options;
}

}  // namespace veltrane
