#pragma once
// A studio view with a track, a loudness-matching gain and a page state, drawn frame after frame in a
// 44-point row by one of the bars, collecting the actions it pushes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/testing/studio_test_support.h"
#include "app/testing/timeline_fixture.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane::bar_test {

using BarBody = void (*)(toolkit::Ui&, const StudioView&, PageState&, UiActions&);

struct BarRig {
    toolkit::testing::Harness harness;
    toolkit::testing::FrameResult frame;
    TrackAnalysis analysis = app_testing::timeline_fixture_analysis();
    std::unique_ptr<LiveViewState> live = std::make_unique<LiveViewState>();
    StudioView view;
    PageState page;
    UiActions actions;
    BarBody body;
    float width = 1152.0f;
    bool dark = true;

    explicit BarRig(BarBody bar) : body(bar) {
        view.analysis = &analysis;
        view.duration = 200.0f;
        view.position = 0.25f;
        view.live_view = live.get();
        live->current_meters.match_gain = 1.5f;
        view.compare = 1;
    }

    void run(std::vector<toolkit::Event> events = {}) {
        harness.base_input().screen_rect = {{0, 0}, {width, 400}};  // nothing of the row is off screen
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(dark ? ui_kit::dark_theme() : ui_kit::light_theme(), ctx, false);
            toolkit::Ui row(ctx, toolkit::UiOptions::at({{0, 0}, {width, 44}},
                                                        toolkit::Layout::left_to_right(toolkit::Align::Center)));
            row.set_item_spacing({5.0f, row.item_spacing().y});
            body(row, view, page, actions);
        });
    }

    // Draws a frame, then clicks the widget with the accessibility label in the next one.
    void click(const std::string& label) {
        run();
        const toolkit::Vec2 at = studio_test::centre_of(frame, label);
        EXPECT_GT(at.x, 0.0f) << label;
        run(toolkit::testing::click(at));
    }

    const toolkit::AccessNode* node(const std::string& label) const { return studio_test::node_labelled(frame, label); }
    toolkit::Rect rect_of(const std::string& label) const {
        const toolkit::AccessNode* found = node(label);
        const toolkit::Response* response = found ? frame.response(found->id) : nullptr;
        return response ? response->rect : toolkit::Rect{};
    }
    bool painted(const std::string& text) const { return studio_test::shows(frame, text); }
    // The right edge of everything the row drew.
    float drawn_right() const {
        float right = 0.0f;
        for (const auto& [id, response] : frame.responses) right = std::max(right, response.rect.max.x);
        return right;
    }
};

}  // namespace veltrane::bar_test
