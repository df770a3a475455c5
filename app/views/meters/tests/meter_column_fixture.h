#pragma once
// What the meter column's tests share: fixture views made once per test program and copied per test, a
// column over one of them in the headless harness, and finders for what it drew.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/testing/studio_test_support.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/text/studio_numbers.h"
#include "app/views/meters/field_section.h"
#include "app/views/meters/meter_bridge.h"
#include "app/views/meters/meter_column.h"
#include "app/views/meters/meter_layout.h"
#include "app/views/meters/meter_readings.h"
#include "app/views/meters/phase_display.h"
#include "core/mixbus/patch.h"
#include "engine/jobs/offline_render.h"

namespace veltrane::meter_column_tests {

using app_testing::StudioViewFixture;
using studio_test::centre_of;
using studio_test::node_labelled;
using studio_test::run_region;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;
using toolkit::testing::Harness;
namespace tt = toolkit::testing;
using ui_kit::testing::frame_shapes;
using ui_kit::testing::only;

constexpr Color32 kTeal = Color32::from_rgb(0x39, 0xF0, 0xD6);
constexpr Color32 kAmber = Color32::from_rgb(0xFF, 0xC9, 0x53);
constexpr Color32 kHot = Color32::from_rgb(0xFF, 0x74, 0x45);
constexpr Color32 kLight = Color32::from_rgb(0xC3, 0xCF, 0xCD);
constexpr Color32 kMuted = Color32::from_rgb(0x91, 0xA3, 0xA6);

inline const StudioViewFixture& cached(StudioViewFixture (*make)()) {
    static std::map<StudioViewFixture (*)(), StudioViewFixture> made;
    auto found = made.find(make);
    if (found == made.end()) found = made.emplace(make, make()).first;
    return found->second;
}

inline StudioViewFixture copy_of(const StudioViewFixture& from) {
    StudioViewFixture to;
    to.view = from.view;
    if (from.live) to.live = std::make_unique<LiveViewState>(*from.live);
    if (from.analysis) to.analysis = std::make_unique<TrackAnalysis>(*from.analysis);
    to.view.live_view = to.live.get();
    to.view.analysis = to.analysis.get();
    return to;
}

// A column over a fixture view, 184 points wide by default.
struct Column {
    StudioViewFixture fixture;
    LevelAdjustment measurement{};
    PageState page;
    UiActions actions;
    Vec2 size{184, 700};

    explicit Column(StudioViewFixture f) : fixture(std::move(f)) {}
    // A copy of a fixture made once per test program: the demo takes a while to render and analyse.
    explicit Column(StudioViewFixture (*make)()) : fixture(copy_of(cached(make))) {}
    StudioView& view() { return fixture.view; }
    LiveViewState& live() { return *fixture.live; }
    // A level measurement of the processed mix: −14.2 LUFS, −1.3 dBTP, three profile points.
    void measure() {
        measurement.snapshot.integrated = -14.2f;
        measurement.snapshot.true_peak = -1.3f;
        measurement.profile = {{-16.0f, -15.0f}, {-14.0f, -14.5f}, {-13.0f, -14.2f}};
        view().level_measurement = &measurement;
    }
    tt::FrameResult run(Harness& harness, std::vector<toolkit::Event> events = {}) {
        harness.base_input().screen_rect = {{0, 0}, size + Vec2{50, 50}};
        return run_region(harness, [&](toolkit::Ui& ui) { actions = meter_column(ui, view(), page); },
                          std::move(events), size);
    }
};

inline const toolkit::AccessNode* node_starting(const tt::FrameResult& frame, const std::string& prefix) {
    for (const auto& node : frame.access.nodes)
        if (node.label.starts_with(prefix)) return &node;
    return nullptr;
}

inline std::optional<Color32> text_colour(const tt::FrameResult& frame, const std::string& text) {
    for (const toolkit::TextShape& shape : studio_test::text_shapes(frame))
        if (shape.galley->job.text == text) return shape.galley->job.sections[0].format.color;
    return std::nullopt;
}

inline std::vector<toolkit::SegmentShape> lines_in(const tt::FrameResult& frame, Color32 colour, float width) {
    std::vector<toolkit::SegmentShape> found;
    for (const auto& line : only<toolkit::SegmentShape>(frame_shapes(frame)))
        if (line.stroke.color == colour && line.stroke.width == width) found.push_back(line);
    return found;
}

}  // namespace veltrane::meter_column_tests
