// Responses: hover, clicks, release outside, the drag threshold, multiple clicks, simulated clicks and
// the previous pass's response.
#include <gtest/gtest.h>

#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

// One 40×20 widget at (10, 10) sensing clicks and drags.
const Rect kWidget{{10, 10}, {50, 30}};
// The rect and id are fixed, so calls in successive frames report on the same widget. The enabled
// state is set on the Ui before interact, which builds the response from it.
Response show_widget(Ui& ui, Sense sense = Sense::click_and_drag(), bool enabled = true) {
    ui.set_enabled(enabled);
    ui.add_space(0);
    return ui.interact(kWidget, WidgetId::from_text("widget"), sense);
}

// What a widget reported over a run of frames.
struct Seen {
    int clicks = 0;
    int secondary = 0;
    int doubles = 0;
    int triples = 0;
    int drag_starts = 0;
    int drag_stops = 0;
    // Overwritten in each frame, unlike the counters, so it holds the state at the end.
    bool hovered_last = false;
};

// Each inner list is the input of one frame, and an empty list is a frame without input. The
// harness is new for each call, so no click history carries over.
Seen run_frames(const std::vector<std::vector<Event>>& frames, Sense sense = Sense::click_and_drag(), bool enabled = true) {
    Harness harness;
    harness.run_idle();
    Seen seen;
    for (const auto& events : frames) {
        run_in_root(harness, events, [&](Ui& ui) {
            const Response r = show_widget(ui, sense, enabled);
            // Each flag adds 0 or 1, so a click reported again in a later frame would show up as a
            // count of 2.
            seen.clicks += r.clicked;
            seen.secondary += r.secondary_clicked;
            seen.doubles += r.double_clicked;
            seen.triples += r.triple_clicked;
            seen.drag_starts += r.drag_started;
            seen.drag_stops += r.drag_stopped;
            seen.hovered_last = r.hovered;
        });
    }
    return seen;
}

TEST(Responses, ClickAndReleaseOutside) {
    struct Case {
        const char* name;
        std::vector<std::vector<Event>> frames;
        int clicks;
        int secondary;
    };
    const Case cases[] = {
        {"click in one frame", {click({20, 20})}, 1, 0},
        {"press then release over two frames", {{move_to({20, 20}), button_down({20, 20})}, {button_up({20, 20})}}, 1, 0},
        {"release outside", {{move_to({20, 20}), button_down({20, 20})}, {move_to({200, 200}), button_up({200, 200})}}, 0, 0},
        {"press outside, release inside", {{move_to({200, 20}), button_down({200, 20})}, {move_to({20, 20}), button_up({20, 20})}}, 0, 0},
        {"small wobble stays a click", {{move_to({20, 20}), button_down({20, 20}), move_to({24, 22}), button_up({24, 22})}}, 1, 0},
        {"secondary click", {click({20, 20}, PointerButton::Secondary)}, 0, 1},
    };
    // The widget covers (10, 10) to (50, 30), so (200, 200) and (200, 20) are outside. A click
    // needs both press and release on it. The wobble to (24, 22) moves about 4.5 units and still
    // counts as a click.
    for (const Case& c : cases) {
        const Seen seen = run_frames(c.frames);
        EXPECT_EQ(seen.clicks, c.clicks) << c.name;
        EXPECT_EQ(seen.secondary, c.secondary) << c.name;
    }
}

TEST(Responses, DragThreshold) {
    // Past the click distance the press becomes a drag and is no click.
    const Seen dragged = run_frames({{move_to({20, 20}), button_down({20, 20})},
                                     {move_to({24, 20})},
                                     {move_to({40, 20})},
                                     {button_up({40, 20})}});
    // Moving 4 units does not start the drag; the move to 20 units from the press does. The
    // release then ends it and reports no click.
    EXPECT_EQ(dragged.drag_starts, 1);
    EXPECT_EQ(dragged.drag_stops, 1);
    EXPECT_EQ(dragged.clicks, 0);
    // Under it nothing is dragged.
    const Seen wobble = run_frames({{move_to({20, 20}), button_down({20, 20})}, {move_to({24, 20})}, {button_up({24, 20})}});
    EXPECT_EQ(wobble.drag_starts, 0);
    EXPECT_EQ(wobble.clicks, 1);
}

TEST(Responses, DragDeltaFollowsThePointer) {
    Harness harness;
    harness.run_idle();
    std::vector<Vec2> deltas;
    for (const auto& events : std::vector<std::vector<Event>>{{move_to({20, 20}), button_down({20, 20})},
                                                              {move_to({30, 20})},
                                                              {move_to({33, 25})}}) {
        run_in_root(harness, events, [&](Ui& ui) {
            const Response r = show_widget(ui, Sense::drags());
            // Entries are added only while dragging, so the zero delta of the first frame proves
            // that a widget sensing drags alone starts at the press, with no threshold to pass.
            if (r.dragged) deltas.push_back(r.drag_delta);
        });
    }
    // Deltas are per frame and not counted from the press: x goes from 30 to 33 and y from 20 to
    // 25, giving (3, 5).
    EXPECT_EQ(deltas, (std::vector<Vec2>{{0, 0}, {10, 0}, {3, 5}})) << "a pure drag widget drags from the press";
}

TEST(Responses, DoubleAndTripleClicksNeedQuickPresses) {
    const Seen quick = run_frames({click({20, 20}), click({20, 20}), click({20, 20})});
    // The second and third clicks count as plain clicks too, while the third is reported as a
    // triple and not as another double.
    EXPECT_EQ(quick.clicks, 3);
    EXPECT_EQ(quick.doubles, 1);
    EXPECT_EQ(quick.triples, 1);

    Harness harness;
    harness.run_idle();
    int doubles = 0;
    for (int i = 0; i < 2; ++i) {
        run_in_root(harness, click({20, 20}), [&](Ui& ui) { doubles += show_widget(ui).double_clicked; });
        harness.advance(1.0);
    }
    EXPECT_EQ(doubles, 0) << "a second later is a new first click";
}

// Clicks pair by when they happened, not by the frames that read them: frames 70 ms apart (a software-rendered
// window) may read both clicks of a double click at once, or read them far apart after a slow frame.
TEST(Responses, ClicksPairByTheirOwnTimeWhateverFramesReadThem) {
    constexpr double kSlowFrame = 0.07;
    // A click whose press and release happened at `at` seconds (none: at the frame's time).
    const auto timed_click = [](std::optional<double> at) {
        // Press and release get the same time, so only the distance between clicks varies from
        // case to case.
        std::vector<Event> events = click({20, 20});
        for (Event& event : events)
            if (auto* button = std::get_if<PointerButtonEvent>(&event)) button->time = at;
        return events;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Event>> frames;  // one frame each, kSlowFrame apart
        int doubles;
    };
    const Case cases[] = {
        {"frames 70 ms apart, one click each", {timed_click(std::nullopt), timed_click(std::nullopt)}, 1},
        {"both clicks read by one frame", {{timed_click(0.02), timed_click(0.16)}}, 1},
        {"150 ms apart, read after a 400 ms frame", {timed_click(0.02), {}, {}, {}, {}, {}, timed_click(0.17)}, 1},
        {"400 ms apart, read by neighbouring frames", {timed_click(0.02), timed_click(0.42)}, 0},
        {"both in one frame but 400 ms apart", {{timed_click(0.02), timed_click(0.42)}}, 0},
    };
    for (const Case& c : cases) {
        Harness harness;
        harness.run_idle();
        int doubles = 0;
        // With one click in each of two neighbouring frames, times 0.40 apart give no double click
        // although the frames are 0.07 apart. Times 0.15 apart do pair, even with six steps of
        // 0.07, or 0.42, between the frames.
        for (const std::vector<Event>& events : c.frames) {
            run_in_root(harness, events, [&](Ui& ui) { doubles += show_widget(ui).double_clicked; });
            // The run already moves the clock by one kFrameStep, so the remainder is added to make
            // 70 ms in total.
            harness.advance(kSlowFrame - Harness::kFrameStep);
        }
        EXPECT_EQ(doubles, c.doubles) << c.name;
    }
}

TEST(Responses, DisabledWidgetsNeitherHoverNorClick) {
    const Seen seen = run_frames({click({20, 20}), {move_to({20, 20})}}, Sense::click_and_drag(), false);
    EXPECT_EQ(seen.clicks, 0);
    EXPECT_FALSE(seen.hovered_last);
    // The same move on an enabled widget does hover, so the false above comes from disabling and
    // not from a pointer that missed.
    EXPECT_TRUE(run_frames({{move_to({20, 20})}}).hovered_last);
}

TEST(Responses, HarnessReturnsResponsesByIdAndThePreviousPassIsKept) {
    Harness harness;
    harness.run_idle();
    const FrameResult frame = run_in_root(harness, click({20, 20}), [&](Ui& ui) { show_widget(ui); });
    // The lookup gives a null pointer for an id with no response, so this has to hold before the
    // result is dereferenced.
    ASSERT_NE(frame.response(WidgetId::from_text("widget")), nullptr);
    EXPECT_TRUE(frame.response(WidgetId::from_text("widget"))->clicked);
    EXPECT_EQ(frame.response(WidgetId::from_text("other")), nullptr);

    run_in_root(harness, {}, [&](Ui& ui) {
        // Gives the response from the earlier frame with its click still set, while the widget's
        // own response in this frame is no longer clicked.
        const std::optional<Response> before = previous_response(ui.ctx(), WidgetId::from_text("widget"));
        ASSERT_TRUE(before.has_value());
        EXPECT_TRUE(before->clicked);
        EXPECT_FALSE(show_widget(ui).clicked);
    });
}

TEST(Responses, SimulatedClickIsReportedOnceAsAKeyboardClick) {
    Harness harness;
    harness.run_idle();
    std::vector<bool> clicks;
    // The widget is not shown in this frame, so the request has to wait for the next one, where it
    // is reported once and then used up.
    run_in_root(harness, {}, [&](Ui& ui) { simulate_click(ui.ctx(), WidgetId::from_text("widget")); });
    for (int i = 0; i < 2; ++i) {
        run_in_root(harness, {}, [&](Ui& ui) {
            const Response r = show_widget(ui);
            clicks.push_back(r.clicked);
            // Compared with clicked in both frames, so the mark is set along with the simulated
            // click and cleared with it.
            EXPECT_EQ(r.fake_primary_click, r.clicked);
        });
    }
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
}

TEST(Responses, LaterWidgetCoversAnEarlierOneWhereTheyOverlap) {
    Harness harness;
    int back_clicks = 0;
    int front_clicks = 0;
    for (const auto& events : {std::vector<Event>{}, click({20, 20})}) {
        run_in_root(harness, events, [&](Ui& ui) {
            // Added first and larger, so the point (20, 20) is inside both widgets; the one added
            // later takes the click and this one gets nothing.
            back_clicks += ui.interact({{0, 0}, {100, 100}}, WidgetId::from_text("back"), Sense::clicks()).clicked;
            front_clicks += ui.interact(kWidget, WidgetId::from_text("front"), Sense::clicks()).clicked;
        });
    }
    EXPECT_EQ(back_clicks, 0);
    EXPECT_EQ(front_clicks, 1);
}

TEST(Responses, SizingPassMeasuresWithoutDrawingOrSensing) {
    Harness harness;
    harness.run_idle();
    const FrameResult frame = harness.run(click({20, 20}), [&](Context& ctx) {
        UiOptions options = UiOptions::at(kScreen);
        // Without this the click at (20, 20) would hit the 40×20 widget. The layout still gives a
        // rect, but input and painting have no effect.
        options.sizing_pass = true;
        Ui ui(ctx, options);
        const Response r = ui.allocate_exact_size({40, 20}, Sense::clicks());
        EXPECT_FALSE(r.clicked);
        EXPECT_FALSE(ui.is_visible());
        ui.painter().rect_filled(r.rect, {}, Color32::from_rgb(1, 2, 3));
    });
    EXPECT_TRUE(all_shapes(frame).empty());
}

}  // namespace
}  // namespace veltrane::toolkit::testing

namespace veltrane::toolkit::testing {
namespace {

TEST(Responses, HoveredClickableWidgetsRequestTheStylesInteractCursor) {
    Harness harness;
    // Changes a copy and installs it before any frame runs, so the style the context held before
    // is left as it was.
    auto style = std::make_shared<Style>(*harness.context().style());
    style->visuals.interact_cursor = CursorIcon::PointingHand;
    harness.context().set_style(style);
    harness.run_idle();
    const FrameResult over = run_in_root(harness, {move_to({20, 20})}, [&](Ui& ui) { show_widget(ui, Sense::clicks()); });
    EXPECT_EQ(over.platform.cursor, CursorIcon::PointingHand);
    // The cursor is worked out anew for each frame: once the pointer leaves the widget, the result
    // goes back to the default.
    const FrameResult away = run_in_root(harness, {move_to({300, 300})}, [&](Ui& ui) { show_widget(ui, Sense::clicks()); });
    EXPECT_EQ(away.platform.cursor, CursorIcon::Default);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
