#pragma once
// Runs widget bodies inside a root region covering the harness's screen.

#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane::toolkit::testing {

inline const Rect kScreen{{0.0f, 0.0f}, {800.0f, 600.0f}};

// A frame whose body gets a top-down root region over the screen (or `max_rect`).
template <typename F>
FrameResult run_in_root(Harness& harness, std::vector<Event> events, F&& body, Rect max_rect = kScreen,
                        Layout layout = Layout::top_down()) {
    return harness.run(std::move(events), [&](Context& ctx) {
        Ui ui(ctx, UiOptions::at(max_rect, layout));
        body(ui);
    });
}

// Every shape of the frame's layers in drawing order.
inline std::vector<ClippedShape> all_shapes(const FrameResult& frame) {
    std::vector<ClippedShape> shapes;
    for (const LayerShapes& layer : frame.shapes) shapes.insert(shapes.end(), layer.shapes.begin(), layer.shapes.end());
    return shapes;
}

}  // namespace veltrane::toolkit::testing
