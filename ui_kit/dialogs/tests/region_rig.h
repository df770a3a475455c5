#pragma once
// Runs a dialog piece in a root region of one harness frame, and notes what a content stand-in was
// handed: how often it ran, and the region it ran in.

#include <utility>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit::testing {

struct RegionRecord {
    int runs = 0;
    toolkit::Rect max_rect;
    toolkit::Layout layout;
    float opacity = 0.0f;
    toolkit::Vec2 item_spacing;

    void note(const toolkit::Ui& region) {
        ++runs;
        max_rect = region.max_rect();
        layout = region.layout();
        opacity = region.opacity();
        item_spacing = region.item_spacing();
    }
};

// The body runs in a root region at `rect` with the layout, item spacing 0 × 0 and the theme installed.
template <typename Body>
toolkit::testing::FrameResult run_in_region(toolkit::testing::Harness& harness, const toolkit::Rect& rect, Body&& body,
                                            toolkit::Layout layout = toolkit::Layout::top_down(),
                                            const KitTheme& theme = dark_theme(),
                                            std::vector<toolkit::Event> events = {}) {
    return harness.run(std::move(events), [&](toolkit::Context& ctx) {
        install_theme(theme, ctx, false);
        toolkit::Ui region(ctx, toolkit::UiOptions::at(rect, layout));
        region.set_item_spacing({0.0f, 0.0f});
        body(region);
    });
}

template <typename Body>
toolkit::testing::FrameResult run_in_region(const toolkit::Rect& rect, Body&& body,
                                            toolkit::Layout layout = toolkit::Layout::top_down(),
                                            const KitTheme& theme = dark_theme()) {
    toolkit::testing::Harness harness;
    return run_in_region(harness, rect, std::forward<Body>(body), layout, theme);
}

// A rectangle of `width` × `height` at the origin.
inline toolkit::Rect box(float width, float height) { return toolkit::Rect::from_min_size({0, 0}, {width, height}); }

}  // namespace veltrane::ui_kit::testing
