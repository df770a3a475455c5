// The analysis views over the shared studio view fixtures: which spectrum the views read, and the tone
// panel's reading of a playing clip.
#include <gtest/gtest.h>

#include "app/panes/plot/tone_panel.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/curve_sampling.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

// Each fixture renders or analyses the demo clip: made once for the whole program.
const app_testing::StudioViewFixture& playing() {
    static const auto fixture = app_testing::live_playing();
    return fixture;
}
const app_testing::StudioViewFixture& offline() {
    static const auto fixture = app_testing::offline_only();
    return fixture;
}
const app_testing::StudioViewFixture& live_input_waiting() {
    static const auto fixture = app_testing::live_input_on_no_signal();
    return fixture;
}

TEST(SpectrumSource, FixturesReadTheRightSpectrum) {
    struct Case {
        const char* what;
        const app_testing::StudioViewFixture& fixture;
        bool offline;
        const SpectrumFrame* shown;
    };
    const Case cases[] = {
        {"playing live", playing(), false, &playing().live->displayed_processed},
        {"offline only", offline(), true, &offline().analysis->average},
        // Live input on: never the offline analysis, even before a signal arrives.
        {"live input, no signal yet", live_input_waiting(), false, &live_input_waiting().live->displayed_dry},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offline_analysis_used(c.fixture.view), c.offline) << c.what;
        EXPECT_EQ(shown_spectrum(c.fixture.view), c.shown) << c.what;
    }
}

TEST(TonePanel, ProbeReadsThePlayingSpectrum) {
    const PlotScale plot{.left = 40, .top = 40, .right = 760, .bottom = 440};
    toolkit::testing::Harness harness;
    StageTabState tabs;
    UiActions actions;
    ToneReading reading;
    const auto frame = [&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {800, 600}}));
        reading = tone_panel(ui, playing().view, tabs, plot, toolkit::Color32::from_rgb(255, 116, 69), actions);
    };
    harness.run({toolkit::testing::move_to({500, 100})}, frame);
    EXPECT_EQ(reading.state, 1u);
    EXPECT_FLOAT_EQ(reading.spectrum_level,
                    sample_smoothed_curve(plot, playing().live->displayed_processed.spectrum, 500.0f));
    EXPECT_GT(reading.spectrum_level, -88.0f);
    EXPECT_TRUE(actions.empty());
}

}  // namespace
}  // namespace veltrane
