// The meter column through the headless harness over fixture views (the demo playing, analysed and stopped,
// measured, live input without signal, hosted), and its pure parts: which source the readouts follow, the
// history handed to the trace, and where the parts go at different column sizes.

#include "app/views/meters/meter_column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/components/copy/studio_numbers.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/meters/field_section.h"
#include "app/views/meters/meter_bridge.h"
#include "app/views/meters/meter_layout.h"
#include "app/views/meters/phase_display.h"
#include "app/views/meters/meter_readings.h"
#include "app/views/studio/tests/studio_test_support.h"
#include "base/test_support/non_finite.h"
#include "core/mixbus/patch.h"
#include "engine/service/offline_render.h"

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

const StudioViewFixture& cached(StudioViewFixture (*make)()) {
    static std::map<StudioViewFixture (*)(), StudioViewFixture> made;
    auto found = made.find(make);
    if (found == made.end()) found = made.emplace(make, make()).first;
    return found->second;
}

StudioViewFixture copy_of(const StudioViewFixture& from) {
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

const toolkit::AccessNode* node_starting(const tt::FrameResult& frame, const std::string& prefix) {
    for (const auto& node : frame.access.nodes)
        if (node.label.starts_with(prefix)) return &node;
    return nullptr;
}

std::optional<Color32> text_colour(const tt::FrameResult& frame, const std::string& text) {
    for (const toolkit::TextShape& shape : studio_test::text_shapes(frame))
        if (shape.galley->job.text == text) return shape.galley->job.sections[0].format.color;
    return std::nullopt;
}

std::vector<toolkit::SegmentShape> lines_in(const tt::FrameResult& frame, Color32 colour, float width) {
    std::vector<toolkit::SegmentShape> found;
    for (const auto& line : only<toolkit::SegmentShape>(frame_shapes(frame)))
        if (line.stroke.color == colour && line.stroke.width == width) found.push_back(line);
    return found;
}

TEST(MeterReadings, TheSourceFollowsPlaybackTheLiveValuesAndTheMeasurement) {
    struct Case {
        const char* label;
        StudioViewFixture (*fixture)();
        void (*setup)(Column&);
        LoudnessSource expected;
    };
    const auto none = [](Column&) {};
    const Case cases[] = {
        {"analysed, stopped, no live value yet", app_testing::offline_only, none, LoudnessSource::Original},
        {"playing an analysed track before a live value",
         app_testing::offline_only, [](Column& c) { c.view().playing = true; c.live().current_meters.integrated = -100.0f; },
         LoudnessSource::Original},
        {"as soon as a live value exists", app_testing::offline_only,
         [](Column& c) { c.view().playing = true; c.live().current_meters.integrated = -99.9f; }, LoudnessSource::Integrated},
        {"live input: the analysis does not count", app_testing::live_input_on_no_signal, none, LoudnessSource::Integrated},
        {"hosted: the analysis does not count", app_testing::offline_only, [](Column& c) { c.view().hosted = true; },
         LoudnessSource::Integrated},
        {"the live signal arrived", app_testing::live_playing, none, LoudnessSource::Integrated},
        {"stopped with a matching measurement", app_testing::offline_only, [](Column& c) { c.measure(); },
         LoudnessSource::Measured},
        {"playing with a measurement", app_testing::offline_only,
         [](Column& c) { c.measure(); c.view().playing = true; }, LoudnessSource::Original},
    };
    for (const Case& c : cases) {
        Column column(c.fixture);
        c.setup(column);
        const LoudnessReadings readings = loudness_readings(column.view());
        EXPECT_EQ(readings.source, c.expected) << c.label;
        if (c.expected == LoudnessSource::Original) {
            EXPECT_EQ(readings.integrated, column.view().analysis->integrated) << c.label;
            EXPECT_EQ(readings.true_peak, column.view().analysis->true_peak) << c.label;
        }
        if (c.expected == LoudnessSource::Measured) {
            EXPECT_EQ(readings.integrated, -14.2f);
            EXPECT_EQ(readings.true_peak, -1.3f);
        }
    }
}

TEST(MeterReadings, TheLiveTraceIsExactly600PairsNewestLastPaddedWithGaps) {
    struct Case {
        size_t points;
        size_t padding;
    };
    for (const Case c : {Case{0, 600}, Case{3, 597}, Case{600, 0}, Case{700, 0}}) {
        Column column(app_testing::default_silent);
        column.live().trace_history.clear();
        for (size_t i = 0; i < c.points; ++i) {
            TracePoint point;
            point.momentary = -30.0f + 0.01f * static_cast<float>(i);
            point.short_term = -40.0f;
            column.live().trace_history.push_back(point);
        }
        LoudnessHistory history;
        fill_loudness_history(column.view(), LoudnessSource::Integrated, history);
        ASSERT_EQ(history.count, kLiveTracePairs) << c.points;
        for (size_t i = 0; i < c.padding; ++i) ASSERT_EQ(history.pairs[i], (LoudnessHistoryPair{-120.0f, -120.0f}));
        if (c.points > 0) {
            EXPECT_EQ(history.pairs[599][0], column.live().trace_history.back().momentary) << c.points;
            EXPECT_EQ(history.pairs[c.padding][0], column.live().trace_history[c.points - (600 - c.padding)].momentary);
        }
        EXPECT_EQ(history_time(column.view(), LoudnessSource::Integrated, 599, 600), 0.0f);
        EXPECT_FLOAT_EQ(history_time(column.view(), LoudnessSource::Integrated, 0, 600), -5.99f);
    }
}

TEST(MeterReadings, OfflineHistoriesAreCopiedAsTheyAreAndTimedAlongTheTrack) {
    Column column(app_testing::offline_only);
    const TrackAnalysis& analysis = *column.view().analysis;
    LoudnessHistory history;
    fill_loudness_history(column.view(), LoudnessSource::Original, history);
    ASSERT_EQ(history.count, analysis.loudness_profile.size());
    ASSERT_GT(history.count, 2u);
    EXPECT_EQ(history.pairs[1][1], analysis.loudness_profile[1].short_term);
    EXPECT_FLOAT_EQ(history_time(column.view(), LoudnessSource::Original, 2, history.count),
                    2 * analysis.profile_step + analysis.block_seconds);

    column.measure();
    fill_loudness_history(column.view(), LoudnessSource::Measured, history);
    ASSERT_EQ(history.count, 3u);
    EXPECT_EQ(history.pairs[2], (LoudnessHistoryPair{-13.0f, -14.2f}));
}

TEST(MeterReadings, TheCorrelationComesFromTheOutputOrTheAnalysedTrack) {
    Column stopped(app_testing::offline_only);
    const CorrelationSource original = correlation_source(stopped.view());
    EXPECT_EQ(original.label, "Original");
    EXPECT_EQ(original.correlation, stopped.view().analysis->average.correlation);
    EXPECT_TRUE(original.valid);

    Column playing(app_testing::live_playing);
    const CorrelationSource output = correlation_source(playing.view());
    EXPECT_EQ(output.label, "Output");
    EXPECT_TRUE(output.valid);
    playing.live().current_meters.output_peak_left = -90.0f;
    playing.live().current_meters.output_peak_right = -95.0f;
    EXPECT_FALSE(correlation_source(playing.view()).valid) << "no peak above -90";
}

TEST(MeterColumnLayout, PartsShrinkAndGiveWayInALowOrNarrowColumn) {
    struct Case {
        Vec2 size;
        float gap;
        float field_height;
        bool meters;
    };
    const Case cases[] = {
        {{184, 700}, 7.0f, 0.55f * 154 + 78, true},   // the width limits the field
        {{184, 555}, 7.0f, 0.275f * 555, true},       // 0.275·H is the smallest limit: the field follows H
        {{184, 554}, 4.0f, 0.275f * 554, true},
        {{184, 480}, 4.0f, 0.275f * 480, true},
        {{400, 1200}, 7.0f, 239.0f, true},
        {{184, 308}, 4.0f, 0.275f * 308, true},       // 62.3 points between the bars' limits
        {{184, 307}, 4.0f, 0.275f * 307, false},      // 61.6: too few
    };
    for (const Case& c : cases) {
        const MeterColumnLayout layout = meter_column_layout(Rect::from_min_size({10, 20}, c.size));
        EXPECT_EQ(layout.gap, c.gap) << c.size.y;
        EXPECT_NEAR(layout.column.max.y - layout.field_top, c.field_height, 1e-3f) << c.size.x << "×" << c.size.y;
        EXPECT_EQ(layout.meters.has_value(), c.meters) << c.size.y;
        if (layout.meters) {
            EXPECT_GE(layout.field_top - 18 - (layout.trace_bottom + 61 + layout.gap), 62.0f);
            EXPECT_EQ(layout.meter_y(0), layout.meters->top);
            EXPECT_EQ(layout.meter_y(-60), layout.meters->bottom);
        }
    }
}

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
        const Color32 rule = toolkit::scale_colour(Color32::from_rgb(0xFF, 0xE7, 0xBE), 0.92f);
        EXPECT_EQ(lines_in(frame, rule, 1.0f).size(), c.rules ? 2u : 0u) << c.width;
    }
    Harness harness;
    Column column(app_testing::offline_only);
    column.measure();
    EXPECT_TRUE(studio_test::shows(column.run(harness), "Measured"));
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
        c.setup(column);
        const tt::FrameResult frame = column.run(harness);
        EXPECT_TRUE(studio_test::shows(frame, c.title)) << c.label;
        const LoudnessReadings readings = loudness_readings(column.view());
        const std::string value = readings.integrated > -100.0f ? format_level_db(0, readings.integrated) : "\u2014";
        EXPECT_EQ(text_colour(frame, value), c.readout) << c.label;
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
    for (const Case c : {Case{9.9f, false}, Case{10.0f, true}}) {
        Harness harness;
        Column column(app_testing::offline_only);
        set_patch_value(column.view().program.effective, ParamId::Amount, c.amount);
        tt::FrameResult frame = column.run(harness);
        const toolkit::AccessNode* readout = node_starting(frame, "Original    ");
        ASSERT_TRUE(readout) << c.amount;
        EXPECT_EQ(readout->role, c.adjustable ? toolkit::AccessRole::Button : toolkit::AccessRole::Label);
        EXPECT_EQ(readout->label.ends_with("LUFS\nAdjust level"), c.adjustable) << readout->label;

        const Vec2 at = centre_of(frame, readout->label);
        column.run(harness, tt::click(at));
        frame = column.run(harness);
        EXPECT_EQ(studio_test::shows(frame, "-14 LUFS"), c.adjustable) << c.amount;
        if (!c.adjustable) continue;
        column.run(harness, tt::click(centre_of(frame, "-14 LUFS")));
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
        EXPECT_EQ(amber, c.true_peak >= 0.0f ? 1u : 0u) << c.true_peak;
        ASSERT_TRUE(node_labelled(frame, "True peak    " + c.text + " dBTP")) << c.true_peak;
    }

    Harness harness;
    Column silent(app_testing::live_input_on_no_signal);
    const tt::FrameResult frame = silent.run(harness);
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
    for (const Case& c : {Case{1.0f, "0.00 s"}, Case{0.0f, "-5.99 s"}}) {
        Harness harness;
        Column column(app_testing::live_playing);
        const MeterColumnLayout layout = meter_column_layout(Rect::from_min_size({0, 0}, column.size));
        const Rect trace = layout.trace();
        // Below the reset button, which covers the trace's top right.
        const Vec2 at{trace.min.x + c.x_fraction * trace.width(), trace.max.y - 2};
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
        EXPECT_EQ(column.actions, UiActions{ui_action::ResetMeters{}}) << hosted;
    }
}

TEST(MeterColumn, MeterBarsCarryTheirGroupChannelAndPeakInTwoLanguages) {
    Harness harness;
    Column column(app_testing::live_playing);
    column.live().current_meters.input_peak_left = -6.04f;
    column.live().current_meters.output_peak_right = -0.3f;
    tt::FrameResult frame = column.run(harness);
    const toolkit::AccessNode* input_left = node_labelled(frame, "Input  L   -6.0 dB");
    const toolkit::AccessNode* output_right = node_labelled(frame, "Output  R   -0.3 dB");
    ASSERT_TRUE(input_left && output_right);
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
        std::vector<float> ys;
        for (const toolkit::TextShape& shape : studio_test::text_shapes(frame)) {
            const std::string& t = shape.galley->job.text;
            for (const float mark : kMeterScaleMarks)
                if (t == std::to_string(static_cast<int>(mark))) ys.push_back(shape.pos.y);
        }
        ASSERT_FALSE(ys.empty()) << height;
        std::sort(ys.begin(), ys.end());
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], 13.0f - 0.01f) << height;
        EXPECT_EQ(ys.size() == std::size(kMeterScaleMarks), height >= 760.0f) << height << ": close marks skipped";
    }
}

}  // namespace veltrane::meter_column_tests

namespace veltrane::meter_column_tests {

// The field section alone in a 154 × 120 screen at (20, 30).
struct Field {
    Column column;
    Rect screen = Rect::from_min_size({20, 30}, {154, 120});

    explicit Field(StudioViewFixture (*make)()) : column(make) {}
    tt::FrameResult run(Harness& harness, std::vector<toolkit::Event> events = {}) {
        harness.base_input().screen_rect = {{0, 0}, {300, 300}};
        return run_region(harness, [&](toolkit::Ui& ui) { field_section(ui, screen, column.view(), column.page); },
                          std::move(events), {300, 300});
    }
};

TEST(FieldSection, TheScreenTogglesBetweenStereoFieldAndSpectrumAndHidesTheMixAssistResults) {
    Harness harness;
    Field field(app_testing::offline_only);
    field.column.page.analysis_view = kStereoFieldView;
    field.column.page.comparison_shown = true;
    const std::string correlation =
        format_decimal(0, field.column.view().analysis->average.correlation, 2);
    struct Step {
        uint8_t view_after;
        const char* mode_text;  // what a click would show next
    };
    for (const Step step : {Step{kSpectrumView, "Spectrum"}, Step{kStereoFieldView, "Show stereo field"}}) {
        const tt::FrameResult frame = field.run(harness);
        const std::string label = "Original   \u00B7   Correlation   " + correlation + "\n" + step.mode_text;
        const toolkit::AccessNode* toggle = node_labelled(frame, label);
        ASSERT_TRUE(toggle) << label;
        EXPECT_EQ(toggle->role, toolkit::AccessRole::Button);
        field.run(harness, tt::click(centre_of(frame, label)));
        EXPECT_EQ(field.column.page.analysis_view, step.view_after);
        EXPECT_FALSE(field.column.page.comparison_shown);
    }
}

TEST(FieldSection, AColumnTooNarrowForTheHousingShowsNoFieldAndLeavesThePhaseStateAlone) {
    struct Case {
        float width;
        bool field;
    };
    for (const Case c : {Case{44.0f, true}, Case{43.9f, false}}) {
        Harness harness;
        Column column(app_testing::live_playing);
        column.size.x = c.width;
        const tt::FrameResult frame = column.run(harness);
        EXPECT_EQ(node_starting(frame, "Output   \u00B7   Correlation") != nullptr, c.field) << c.width;
        const bool slot = harness.context().memory().find_mut<LivePhaseSlot>(live_phase_id()) != nullptr;
        EXPECT_EQ(slot, c.field) << c.width << ": the phase state advances only under a screen";
    }
}

TEST(FieldSection, TheCorrelationMarkerTakesItsSideAndStaysOnTheStrip) {
    struct Case {
        float correlation;
        std::optional<Color32> marker;  // none: no valid reading
        float fraction;                 // of the strip from its left end
        std::string text;
    };
    const Case cases[] = {
        {-0.0f, kTeal, 0.5f, "0.00"},  {0.8f, kTeal, 0.9f, "0.80"},    {-0.5f, kHot, 0.25f, "-0.50"},
        {-1.5f, kHot, 0.0f, "-1.50"},  {0.3f, std::nullopt, 0.0f, "\u2014"},
    };
    for (const Case& c : cases) {
        Harness harness;
        Field field(app_testing::live_playing);
        field.column.live().current_meters.correlation = c.correlation;
        if (!c.marker) field.column.live().current_meters.output_peak_left = field.column.live().current_meters.output_peak_right = -95.0f;
        const tt::FrameResult frame = field.run(harness);
        EXPECT_EQ(text_colour(frame, c.text), c.marker.value_or(kMuted)) << c.correlation;
        const float left = field.screen.min.x + 4, right = field.screen.max.x - 4;
        const auto markers = lines_in(frame, c.marker.value_or(kTeal), 2.1f);
        ASSERT_EQ(markers.size(), c.marker ? 1u : 0u) << c.correlation;
        if (c.marker) {
            EXPECT_NEAR(markers[0].a.x, left + c.fraction * (right - left), 1e-3f) << c.correlation;
        }
    }
}

}  // namespace veltrane::meter_column_tests
