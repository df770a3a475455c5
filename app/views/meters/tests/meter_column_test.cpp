// The meter column through the headless harness over fixture views (the demo playing, analysed and stopped,
// measured, live input without signal, hosted, low and narrow columns): titles, readouts, the popup, the
// trace's hover, the reset button, the bars and the scale.

#include "app/views/meters/tests/meter_column_fixture.h"

#include <gtest/gtest.h>

namespace veltrane::meter_column_tests {

TEST(MeterColumn, TitleNamesTheSourceWithRulesOnlyWhenThereIsRoom) {
    struct Case {
        float width;
        bool rules;
    };
    for (const Case c : {Case{184, true}, Case{90, false}}) {
        Harness harness;
        Column column(app_testing::offline_only);
        column.size.x = c.width;
        const tt::FrameResult frame = column.run(harness);
        EXPECT_TRUE(studio_test::shows(frame, "Original"));
        // lines_in compares colour and width for exact equality, so this has to be scaled just as
        // the column scales its rule.
        const Color32 rule = toolkit::scale_colour(Color32::from_rgb(0xFF, 0xE7, 0xBE), 0.92f);
        EXPECT_EQ(lines_in(frame, rule, 1.0f).size(), c.rules ? 2u : 0u) << c.width;
    }
    Harness harness;
    Column column(app_testing::offline_only);
    column.measure();
    EXPECT_TRUE(studio_test::shows(column.run(harness), "Measured"));
    // Only the view's pointer is cleared; the measurement stays in the column. The title has to
    // fall back to the analysis in the same harness, with nothing kept from the frame before.
    column.view().level_measurement = nullptr;  // a parameter change drops it
    EXPECT_TRUE(studio_test::shows(column.run(harness), "Original"));
}

TEST(MeterColumn, EachFixtureViewShowsItsSourceValuesAndWhetherTheLevelCanBeAdjusted) {
    struct Case {
        const char* label;
        StudioViewFixture (*fixture)();
        void (*setup)(Column&);
        const char* title;
        bool adjustable;
        Color32 readout;
    };
    const auto none = [](Column&) {};
    // The level is adjustable in the cases that show the analysis, measured or not. The hosted
    // case has the same analysis loaded but turns to the live readings, so it loses both the
    // adjustment and the teal readout.
    const Case cases[] = {
        {"playing", app_testing::live_playing, none, "Integrated", false, kTeal},  // no analysis loaded
        {"analysed and stopped", app_testing::offline_only, none, "Original", true, kTeal},
        {"measured", app_testing::offline_only, [](Column& c) { c.measure(); }, "Measured", true, kTeal},
        {"live input, silent", app_testing::live_input_on_no_signal, none, "Integrated", false, kMuted},
        {"hosted", app_testing::offline_only, [](Column& c) { c.view().hosted = true; }, "Integrated", false, kMuted},
        {"low and narrow", app_testing::offline_only, [](Column& c) { c.size = {120, 420}; }, "Original", true, kTeal},
    };
    for (const Case& c : cases) {
        Harness harness;
        Column column(c.fixture);
        // Runs on the column in its final place: measure() stores a pointer to the column's own
        // measurement in the view, so the column must not be moved or copied afterwards.
        c.setup(column);
        const tt::FrameResult frame = column.run(harness);
        EXPECT_TRUE(studio_test::shows(frame, c.title)) << c.label;
        const LoudnessReadings readings = loudness_readings(column.view());
        // The expected text comes from the same readings the column uses; −100 or less counts as
        // no loudness and shows a dash.
        const std::string value = readings.integrated > -100.0f ? format_level_db(0, readings.integrated) : "\u2014";
        EXPECT_EQ(text_colour(frame, value), c.readout) << c.label;
        // The four spaces close the title within the label, so the prefix matches the readout and
        // not a longer word that begins alike.
        const toolkit::AccessNode* readout = node_starting(frame, std::string(c.title) + "    ");
        ASSERT_TRUE(readout) << c.label;
        EXPECT_EQ(readout->role == toolkit::AccessRole::Button, c.adjustable) << c.label;
        const toolkit::AccessNode* trace = node_starting(frame, "Momentary    ");
        ASSERT_TRUE(trace) << c.label;
        EXPECT_EQ(trace->label.ends_with("Adjust level"), c.adjustable) << c.label;
        EXPECT_TRUE(node_labelled(frame, "Reset meters")) << c.label;
    }
}

TEST(MeterColumn, TheReadoutOpensTheLoudnessTargetsFromTenPercentAmount) {
    struct Case {
        float amount;
        bool adjustable;
    };
    // An amount of 10 is the lowest that allows the adjustment; 9.9 lies just under it.
    for (const Case c : {Case{9.9f, false}, Case{10.0f, true}}) {
        Harness harness;
        Column column(app_testing::offline_only);
        // Written to the effective program of this column's copy, so the cached fixture keeps its
        // own amount.
        set_patch_value(column.view().program.effective, ParamId::Amount, c.amount);
        tt::FrameResult frame = column.run(harness);
        const toolkit::AccessNode* readout = node_starting(frame, "Original    ");
        ASSERT_TRUE(readout) << c.amount;
        EXPECT_EQ(readout->role, c.adjustable ? toolkit::AccessRole::Button : toolkit::AccessRole::Label);
        EXPECT_EQ(readout->label.ends_with("LUFS\nAdjust level"), c.adjustable) << readout->label;

        // Taken before the frame is replaced: `readout` points into the frame's node list and must
        // not be used after the assignment below. The click is sent in both cases, so the lower
        // amount also shows that clicking a plain label opens nothing.
        const Vec2 at = centre_of(frame, readout->label);
        column.run(harness, tt::click(at));
        // The popup is looked for one run after the click, and its entry needs a position from
        // this frame before it can be clicked.
        frame = column.run(harness);
        EXPECT_EQ(studio_test::shows(frame, "-14 LUFS"), c.adjustable) << c.amount;
        if (!c.adjustable) continue;
        column.run(harness, tt::click(centre_of(frame, "-14 LUFS")));
        // Column::run overwrites the actions on each run, so these belong to the click on the
        // target alone.
        ASSERT_EQ(column.actions.size(), 1u);
        EXPECT_EQ(column.actions[0], UiAction(ui_action::AdjustLevel{-14.0f}));
    }
}

TEST(MeterColumn, ReadoutColoursFollowTheValues) {
    struct Case {
        float true_peak;
        Color32 colour;
        std::string text;
        bool marker;
    };
    // The values sit on both sides of each limit: above 0 is hot, above −1 up to 0 is amber, and
    // −1 or less is light. The marker needs more than −60, so −59.9 has one and −60.0 has none,
    // and −100 also loses its number.
    const Case cases[] = {
        {0.1f, kHot, "0.1", true},     {0.0f, kAmber, "0.0", true},  {-0.9f, kAmber, "-0.9", true},
        {-1.0f, kLight, "-1.0", true}, {-59.9f, kLight, "-59.9", true}, {-60.0f, kLight, "-60.0", false},
        {-100.0f, kLight, "\u2014", false},
    };
    const Color32 marker = Color32::from_rgb(0xF3, 0xF2, 0xEE);
    for (const Case& c : cases) {
        Harness harness;
        Column column(app_testing::live_playing);
        column.live().current_meters.true_peak = c.true_peak;
        const tt::FrameResult frame = column.run(harness);
        EXPECT_EQ(text_colour(frame, c.text), c.colour) << c.true_peak;
        EXPECT_EQ(lines_in(frame, marker, 1.35f).size(), c.marker ? 1u : 0u) << c.true_peak;
        // No amber tick at exactly −1: only ticks above −1 dBTP and not above the peak are amber.
        const size_t amber = lines_in(frame, kAmber, 1.7f).size();
        // At 0.1 and 0.0 the tick at 0 is lit. At −0.9 the number is amber but no tick is, because
        // the next tick above −1 is 0 and lies over the peak.
        EXPECT_EQ(amber, c.true_peak >= 0.0f ? 1u : 0u) << c.true_peak;
        ASSERT_TRUE(node_labelled(frame, "True peak    " + c.text + " dBTP")) << c.true_peak;
    }

    Harness harness;
    Column silent(app_testing::live_input_on_no_signal);
    const tt::FrameResult frame = silent.run(harness);
    // The screen shows a dash where the accessible label says minus infinity, so the two are
    // checked separately.
    EXPECT_EQ(text_colour(frame, "\u2014"), kMuted) << "no integrated loudness";
    EXPECT_TRUE(node_labelled(frame, "Integrated    \u2212\u221E LUFS"));
    Column playing(app_testing::live_playing);
    EXPECT_EQ(text_colour(playing.run(harness), format_level_db(0, playing.live().current_meters.integrated)), kTeal);
}

TEST(MeterColumn, HoveringTheTraceShowsThePointAndItsTime) {
    struct Case {
        float x_fraction;  // along the trace
        std::string time;
    };
    // The right end of the trace is the newest point, at 0.00 s, and time runs back to the left
    // end.
    for (const Case& c : {Case{1.0f, "0.00 s"}, Case{0.0f, "-5.99 s"}}) {
        Harness harness;
        Column column(app_testing::live_playing);
        // The layout is computed again from the origin and the column's size, so it has to match
        // the region in which the column is run.
        const MeterColumnLayout layout = meter_column_layout(Rect::from_min_size({0, 0}, column.size));
        const Rect trace = layout.trace();
        // Below the reset button, which covers the trace's top right.
        const Vec2 at{trace.min.x + c.x_fraction * trace.width(), trace.max.y - 2};
        // The pointer is moved in one run and the label read in the next, when the trace's
        // position is known to the harness.
        column.run(harness, {tt::move_to(at)});
        const tt::FrameResult frame = column.run(harness);
        const toolkit::AccessNode* node = node_starting(frame, "Momentary    ");
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->label.ends_with("\n" + c.time)) << node->label;
    }
    Harness harness;
    Column column(app_testing::live_playing);
    const tt::FrameResult frame = column.run(harness);
    const toolkit::AccessNode* idle = node_starting(frame, "Momentary    ");
    ASSERT_TRUE(idle);
    // The search is case-sensitive, so the capital in "Short term" does not count as a time unit.
    EXPECT_EQ(idle->label.find(" s"), std::string::npos) << "no time without a hovered point";
    EXPECT_NE(idle->label.find("Short term    "), std::string::npos);
}

TEST(MeterColumn, ResetButtonPushesResetMeters) {
    for (const bool hosted : {false, true}) {
        Harness harness;
        Column column(app_testing::live_playing);
        column.view().hosted = hosted;
        const tt::FrameResult frame = column.run(harness);
        const toolkit::AccessNode* reset = node_labelled(frame, "Reset meters");
        ASSERT_TRUE(reset);
        EXPECT_EQ(reset->role, toolkit::AccessRole::Button);
        column.run(harness, tt::click(centre_of(frame, "Reset meters")));
        // Comparing the whole list also rules out a second action from the same click.
        EXPECT_EQ(column.actions, UiActions{ui_action::ResetMeters{}}) << hosted;
    }
}

TEST(MeterColumn, MeterBarsCarryTheirGroupChannelAndPeakInTwoLanguages) {
    Harness harness;
    Column column(app_testing::live_playing);
    // −6.04 is chosen to show the rounding to one decimal: the label says −6.0, and in German −6,0
    // with a comma.
    column.live().current_meters.input_peak_left = -6.04f;
    column.live().current_meters.output_peak_right = -0.3f;
    tt::FrameResult frame = column.run(harness);
    const toolkit::AccessNode* input_left = node_labelled(frame, "Input  L   -6.0 dB");
    const toolkit::AccessNode* output_right = node_labelled(frame, "Output  R   -0.3 dB");
    ASSERT_TRUE(input_left && output_right);
    // Bars of the same kind need separate ids, or the toolkit could not tell their nodes apart.
    EXPECT_NE(input_left->id, output_right->id);
    for (const char* text : {"Input", "Output", "0", "-6", "-60"}) EXPECT_TRUE(studio_test::shows(frame, text)) << text;

    column.view().language = ui_kit::language::German;
    frame = column.run(harness);
    EXPECT_TRUE(node_labelled(frame, "Eingang  L   -6,0 dB"));
    EXPECT_TRUE(studio_test::shows(frame, "Ausgang"));

    column.size.y = 307;  // too low for the bars
    frame = column.run(harness);
    EXPECT_FALSE(node_starting(frame, "Input  L")) << "no bars without 62 points between their limits";
}

TEST(MeterColumn, ScaleMarksNeverStandCloserThan13Points) {
    for (const float height : {420.0f, 480.0f, 560.0f, 760.0f}) {
        Harness harness;
        Column column(app_testing::live_playing);
        column.size.y = height;
        const tt::FrameResult frame = column.run(harness);
        const MeterColumnLayout layout = meter_column_layout(Rect::from_min_size({0, 0}, column.size));
        ASSERT_TRUE(layout.meters) << height;
        // Collects the vertical position of each text that reads like one of the scale's
        // whole-number marks.
        std::vector<float> ys;
        for (const toolkit::TextShape& shape : studio_test::text_shapes(frame)) {
            const std::string& t = shape.galley->job.text;
            for (const float mark : kMeterScaleMarks)
                if (t == std::to_string(static_cast<int>(mark))) ys.push_back(shape.pos.y);
        }
        // Without any marks the spacing loop below would pass without comparing anything.
        ASSERT_FALSE(ys.empty()) << height;
        // Shapes come in painting order, so they are sorted to make each difference one between
        // neighbours on the screen.
        std::sort(ys.begin(), ys.end());
        // The 0.01 absorbs rounding in the float positions.
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], 13.0f - 0.01f) << height;
        // Checked in both directions: at 760 every mark has room, while at 420, 480 and 560 at
        // least one has to be missing.
        EXPECT_EQ(ys.size() == std::size(kMeterScaleMarks), height >= 760.0f) << height << ": close marks skipped";
    }
}

}  // namespace veltrane::meter_column_tests
