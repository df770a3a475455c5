#pragma once
// Running the studio's kit pieces through the headless harness and finding what they drew.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::studio_test {

// One frame of `body` in a region of the given size at the window's top left, in the kit theme.
template <typename Body>
toolkit::testing::FrameResult run_region(toolkit::testing::Harness& harness, Body&& body,
                                         std::vector<toolkit::Event> events = {}, toolkit::Vec2 size = {600, 700},
                                         const ui_kit::KitTheme& theme = ui_kit::dark_theme()) {
    return harness.run(std::move(events), [&](toolkit::Context& ctx) {
        ui_kit::install_theme(theme, ctx, false);
        toolkit::Ui region(ctx, toolkit::UiOptions::at(toolkit::Rect::from_min_size({0, 0}, size)));
        body(region);
    });
}

// The texts painted in a frame, top to bottom, then left to right.
inline std::vector<toolkit::TextShape> text_shapes(const toolkit::testing::FrameResult& frame) {
    auto shapes = ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame));
    std::stable_sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) {
        return a.pos.y + 2 < b.pos.y || (std::abs(a.pos.y - b.pos.y) <= 2 && a.pos.x < b.pos.x);
    });
    return shapes;
}

inline std::vector<std::string> texts(const toolkit::testing::FrameResult& frame) {
    std::vector<std::string> found;
    for (const auto& shape : text_shapes(frame)) found.push_back(shape.galley->job.text);
    return found;
}

inline bool shows(const toolkit::testing::FrameResult& frame, const std::string& text) {
    const auto all = texts(frame);
    return std::find(all.begin(), all.end(), text) != all.end();
}

// The accessibility node with the label, or null.
inline const toolkit::AccessNode* node_labelled(const toolkit::testing::FrameResult& frame, const std::string& label) {
    for (const auto& node : frame.access.nodes)
        if (node.label == label) return &node;
    return nullptr;
}

// The centre of the widget with the accessibility label (the origin when there is none).
inline toolkit::Vec2 centre_of(const toolkit::testing::FrameResult& frame, const std::string& label) {
    const toolkit::AccessNode* node = node_labelled(frame, label);
    const toolkit::Response* response = node ? frame.response(node->id) : nullptr;
    return response ? (response->rect.min + response->rect.max) * 0.5f : toolkit::Vec2{};
}

}  // namespace veltrane::studio_test
