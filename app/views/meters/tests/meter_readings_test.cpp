// The meter column's pure parts: which source the readouts follow, the history handed to the trace, the
// correlation's source, and where the parts go at different column sizes.

#include "app/views/meters/tests/meter_column_fixture.h"

#include <gtest/gtest.h>

namespace veltrane::meter_column_tests {

// Walks the rule that picks the readouts' source. Hosted and live input follow the live values
// even when none has arrived yet, a stopped track shows its analysis or a matching measurement,
// and a playing track switches to the live values once one exists. An integrated value of exactly
// -100 still counts as none, while -99.9 already counts.
TEST(MeterReadings, TheSourceFollowsPlaybackTheLiveValuesAndTheMeasurement) {
    struct Case {
        const char* label;
        StudioViewFixture (*fixture)();
        void (*setup)(Column&);
        LoudnessSource expected;
    };
    // Captures nothing, so it converts to the plain function pointer in Case. The setups in the
    // table have to stay free of captures for the same reason.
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
        // A fresh column per case keeps one setup's changes to the view and the live values out of
        // the next case.
        Column column(c.fixture);
        c.setup(column);
        const LoudnessReadings readings = loudness_readings(column.view());
        EXPECT_EQ(readings.source, c.expected) << c.label;
        if (c.expected == LoudnessSource::Original) {
            EXPECT_EQ(readings.integrated, column.view().analysis->integrated) << c.label;
            EXPECT_EQ(readings.true_peak, column.view().analysis->true_peak) << c.label;
        }
        // The literals repeat the values that the fixture's measure() supplies, so they have to
        // change together with it.
        if (c.expected == LoudnessSource::Measured) {
            EXPECT_EQ(readings.integrated, -14.2f);
            EXPECT_EQ(readings.true_peak, -1.3f);
        }
    }
}

// Covers an empty, a short, a full and an overfull live history. The padding is 600 minus the
// points, never below 0: 3 points leave 597 gaps, and 700 leave none because the oldest 100 are
// dropped.
TEST(MeterReadings, TheLiveTraceIsExactly600PairsNewestLastPaddedWithGaps) {
    struct Case {
        size_t points;
        size_t padding;
    };
    for (const Case c : {Case{0, 600}, Case{3, 597}, Case{600, 0}, Case{700, 0}}) {
        Column column(app_testing::default_silent);
        // The fixture's own points would shift the counts, so the history holds only what the loop
        // pushes.
        column.live().trace_history.clear();
        for (size_t i = 0; i < c.points; ++i) {
            TracePoint point;
            // Every point gets its own momentary value, so a trace shifted by even one pair fails
            // the comparisons below.
            point.momentary = -30.0f + 0.01f * static_cast<float>(i);
            point.short_term = -40.0f;
            column.live().trace_history.push_back(point);
        }
        LoudnessHistory history;
        fill_loudness_history(column.view(), LoudnessSource::Integrated, history);
        // Stops the test on a wrong count, since the fixed indices below rely on 600 pairs.
        ASSERT_EQ(history.count, kLiveTracePairs) << c.points;
        for (size_t i = 0; i < c.padding; ++i) ASSERT_EQ(history.pairs[i], (LoudnessHistoryPair{-120.0f, -120.0f}));
        // Without points there is no newest one to read, and the padding of 600 would index past
        // the last pair.
        if (c.points > 0) {
            EXPECT_EQ(history.pairs[599][0], column.live().trace_history.back().momentary) << c.points;
            // The first pair after the gaps is the oldest point kept: with 3 points that is index
            // 3 - 3 = 0, with 700 it is 700 - 600 = 100.
            EXPECT_EQ(history.pairs[c.padding][0], column.live().trace_history[c.points - (600 - c.padding)].momentary);
        }
        // Live times count back from the newest pair at 0 in steps of 0.01, so the oldest lies 599
        // steps earlier, at -5.99.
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
    // Index 1 of the profile and index 2 on the time axis are used below, so a shorter profile
    // would prove nothing.
    ASSERT_GT(history.count, 2u);
    EXPECT_EQ(history.pairs[1][1], analysis.loudness_profile[1].short_term);
    // A profile entry is timed at the end of its block, so the block length is added to index
    // times step.
    EXPECT_FLOAT_EQ(history_time(column.view(), LoudnessSource::Original, 2, history.count),
                    2 * analysis.profile_step + analysis.block_seconds);

    column.measure();
    // Refills the same history object, so the longer or shorter contents of the first fill must
    // not show through in the count of 3.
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
    // Both peaks have to be low to make the output invalid. The left one sits exactly on -90,
    // which pins the limit as exclusive.
    playing.live().current_meters.output_peak_left = -90.0f;
    playing.live().current_meters.output_peak_right = -95.0f;
    EXPECT_FALSE(correlation_source(playing.view()).valid) << "no peak above -90";
}

TEST(MeterColumnLayout, LayoutShrinksAndGivesWayInALowOrNarrowColumn) {
    struct Case {
        Vec2 size;
        float gap;
        float field_height;
        bool meters;
    };
    // The field takes the smallest of 0.55·(W - 30) + 78, 0.275·H and 239. At 184 × 700 these are
    // 162.7, 192.5 and 239, so the width decides; at 400 × 1200 they are 281.5, 330 and 239, so
    // the cap does. The gap drops from 7 to 4 just below a height of 555.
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
        // An origin away from zero exposes any part that is placed without the column's offset.
        const MeterColumnLayout layout = meter_column_layout(Rect::from_min_size({10, 20}, c.size));
        EXPECT_EQ(layout.gap, c.gap) << c.size.y;
        EXPECT_NEAR(layout.column.max.y - layout.field_top, c.field_height, 1e-3f) << c.size.x << "×" << c.size.y;
        EXPECT_EQ(layout.meters.has_value(), c.meters) << c.size.y;
        if (layout.meters) {
            // The bars keep 18 points clear above the field and 61 plus the gap below the trace;
            // at least 62 must remain between these, or the layout leaves the meters out.
            EXPECT_GE(layout.field_top - 18 - (layout.trace_bottom + 61 + layout.gap), 62.0f);
            EXPECT_EQ(layout.meter_y(0), layout.meters->top);
            EXPECT_EQ(layout.meter_y(-60), layout.meters->bottom);
        }
    }
}
}  // namespace veltrane::meter_column_tests
