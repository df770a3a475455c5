// The meter column's field section: the toggle between stereo field and spectrum, the correlation strip, and
// a column too narrow for the housing.

#include "app/state/stage_tab_state.h"
#include "app/views/meters/tests/meter_column_fixture.h"

#include <gtest/gtest.h>

namespace veltrane::meter_column_tests {

// The field section alone in a 154 × 120 screen at (20, 30).
struct Field {
    Column column;
    Rect screen = Rect::from_min_size({20, 30}, {154, 120});

    // Goes through the Column constructor that copies the cached fixture, so a test may change its
    // view without affecting the next one.
    explicit Field(StudioViewFixture (*make)()) : column(make) {}
    tt::FrameResult run(Harness& harness, std::vector<toolkit::Event> events = {}) {
        // The harness screen is larger than the section, which spans x 20 to 174 and y 30 to 150,
        // so positions in the frame are offset from the origin.
        harness.base_input().screen_rect = {{0, 0}, {300, 300}};
        return run_region(harness, [&](toolkit::Ui& ui) { field_section(ui, screen, column.view(), column.page); },
                          std::move(events), {300, 300});
    }
};

TEST(FieldSection, TheScreenTogglesBetweenStereoFieldAndSpectrumAndHidesTheMixAssistResults) {
    Harness harness;
    Field field(app_testing::offline_only);
    // Starting on the image tab fixes the order of the steps: the first click leaves it for the
    // overview tab and the second returns. Each step builds on the page the previous one left.
    field.column.page.stage_tabs.selected = kImageTab;
    field.column.page.comparison_shown = true;
    const std::string correlation =
        format_decimal(0, field.column.view().analysis->average.correlation, 2);
    struct Step {
        uint8_t view_after;
        const char* mode_text;  // what a click would show next
    };
    for (const Step step : {Step{kOverviewTab, "Spectrum"}, Step{kImageTab, "Show stereo field"}}) {
        const tt::FrameResult frame = field.run(harness);
        const std::string label = "Original   \u00B7   Correlation   " + correlation + "\n" + step.mode_text;
        const toolkit::AccessNode* toggle = node_labelled(frame, label);
        ASSERT_TRUE(toggle) << label;
        EXPECT_EQ(toggle->role, toolkit::AccessRole::Button);
        // The first run supplies the toggle's position, and the second delivers the click there.
        field.run(harness, tt::click(centre_of(frame, label)));
        EXPECT_EQ(field.column.page.stage_tabs.selected, step.view_after) << "the analysis panel follows the stage tab";
        EXPECT_FALSE(field.column.page.comparison_shown);
    }
}

TEST(FieldSection, AColumnTooNarrowForTheHousingShowsNoFieldAndLeavesThePhaseStateAlone) {
    struct Case {
        float width;
        bool field;
    };
    // The two widths stand on either side of the limit, which itself still counts as wide enough.
    for (const Case c : {Case{44.0f, true}, Case{43.9f, false}}) {
        Harness harness;
        Column column(app_testing::live_playing);
        column.size.x = c.width;
        const tt::FrameResult frame = column.run(harness);
        EXPECT_EQ(node_starting(frame, "Output   \u00B7   Correlation") != nullptr, c.field) << c.width;
        // A fresh harness per case starts without a slot, and update_live_phase_state creates one
        // on its first call, so finding it shows that the column asked for the live state in this
        // run.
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
    // The fraction is (correlation + 1) / 2 held to the strip: 0.8 gives 0.9 and −0.5 gives 0.25.
    // At −1.5 the marker stops at the left end while the text keeps the real value. Negative zero
    // counts as the positive side and prints without a sign.
    const Case cases[] = {
        {-0.0f, kTeal, 0.5f, "0.00"},  {0.8f, kTeal, 0.9f, "0.80"},    {-0.5f, kHot, 0.25f, "-0.50"},
        {-1.5f, kHot, 0.0f, "-1.50"},  {0.3f, std::nullopt, 0.0f, "\u2014"},
    };
    for (const Case& c : cases) {
        Harness harness;
        Field field(app_testing::live_playing);
        field.column.live().current_meters.correlation = c.correlation;
        // Output peaks of −95 on both sides make the reading invalid, although the correlation
        // itself is an ordinary 0.3.
        if (!c.marker) field.column.live().current_meters.output_peak_left = field.column.live().current_meters.output_peak_right = -95.0f;
        const tt::FrameResult frame = field.run(harness);
        EXPECT_EQ(text_colour(frame, c.text), c.marker.value_or(kMuted)) << c.correlation;
        // The strip is inset by 4 on each side and runs from 24 to 170, so a correlation of 0.8
        // puts the marker at 24 + 0.9 × 146 = 155.4.
        const float left = field.screen.min.x + 4, right = field.screen.max.x - 4;
        // Without a marker the search uses teal, the colour a valid 0.3 would have, so a marker
        // drawn by mistake would be found.
        const auto markers = lines_in(frame, c.marker.value_or(kTeal), 2.1f);
        ASSERT_EQ(markers.size(), c.marker ? 1u : 0u) << c.correlation;
        if (c.marker) {
            EXPECT_NEAR(markers[0].a.x, left + c.fraction * (right - left), 1e-3f) << c.correlation;
        }
    }
}

}  // namespace veltrane::meter_column_tests
