#pragma once
// Runs a painter body in one harness frame at a display scale and hands back what it painted.

#include <variant>
#include <vector>

#include "toolkit/testing/harness.h"

namespace veltrane::ui_kit::testing {

// The shapes painted by `body(painter)` on the background layer, in order, with their clip rectangles.
template <typename F>
std::vector<toolkit::ClippedShape> painted(F&& body, float pixels_per_point = 1.0f) {
    toolkit::testing::Harness harness;
    harness.base_input().viewport.native_pixels_per_point = pixels_per_point;
    const auto frame = harness.run([&](toolkit::Context& ctx) { body(ctx.layer_painter({})); });
    std::vector<toolkit::ClippedShape> shapes;
    for (const auto& layer : frame.shapes) shapes.insert(shapes.end(), layer.shapes.begin(), layer.shapes.end());
    return shapes;
}

// A harness past its first frame, which uploads the font atlas, so later frames show only their own uploads.
struct WarmHarness : toolkit::testing::Harness {
    WarmHarness() { run([](toolkit::Context&) {}); }
};

// Every shape a harness frame painted, layer after layer.
inline std::vector<toolkit::ClippedShape> frame_shapes(const toolkit::testing::FrameResult& frame) {
    std::vector<toolkit::ClippedShape> shapes;
    for (const auto& layer : frame.shapes) shapes.insert(shapes.end(), layer.shapes.begin(), layer.shapes.end());
    return shapes;
}

// The shapes painted by `body(context, painter)` in one frame of a warm harness, for painters that cache
// textures in the context or lay text out.
template <typename F>
std::vector<toolkit::ClippedShape> painted_with_context(F&& body, float pixels_per_point = 1.0f) {
    WarmHarness harness;
    harness.base_input().viewport.native_pixels_per_point = pixels_per_point;
    return frame_shapes(harness.run([&](toolkit::Context& ctx) { body(ctx, ctx.layer_painter({})); }));
}

// The shapes of one kind.
template <typename T>
std::vector<T> only(const std::vector<toolkit::ClippedShape>& shapes) {
    std::vector<T> found;
    for (const auto& clipped : shapes) {
        if (const T* shape = std::get_if<T>(&clipped.shape)) found.push_back(*shape);
    }
    return found;
}

}  // namespace veltrane::ui_kit::testing
