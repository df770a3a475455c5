/*
 * Draws the studio's real meter column several times side by side, each from a copy of a fixture
 * view that a small setup function then adjusts. The fixtures are built once and kept in statics,
 * while the view and page state are made afresh for each sample. All samples share one static live
 * state, which is overwritten before each column is drawn, so a sample must be drawn completely
 * before the next is prepared.
 */
#include "tools/kit_gallery/meters_page.h"

#include <string>
#include <vector>

#include "app/shell/studio_state.h"
#include "app/state/stage_tab_state.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/meters/meter_column.h"
#include "engine/jobs/offline_render.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

constexpr float kMeterColumnWidth = 184.0f;

struct MeterSample {
    const char* caption;
    const app_testing::StudioViewFixture* fixture;
    float height;
    // A plain function pointer, so the setup lambdas cannot capture; whatever they need must come
    // through the two arguments or from statics.
    void (*setup)(StudioView&, LiveViewState&);
};

// A measurement of the processed mix 3 dB above the analysed track, as a level adjustment leaves it.
const LevelAdjustment& fixture_measurement(const TrackAnalysis& analysis) {
    // Built from the analysis passed on the first call; later calls return the same object
    // whatever they pass. Being static, it outlives the view that stores its address.
    static const LevelAdjustment measurement = [&] {
        LevelAdjustment m{};
        m.snapshot.integrated = analysis.integrated + 3.0f;
        m.snapshot.true_peak = -1.1f;
        for (const LoudnessProfileEntry& entry : analysis.loudness_profile)
            m.profile.push_back({entry.momentary + 3.0f, entry.short_term + 3.0f});
        m.target = -14.0f;
        return m;
    }();
    return measurement;
}

}  // namespace

void draw_meters_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static const app_testing::StudioViewFixture playing = app_testing::live_playing();
    static const app_testing::StudioViewFixture analysed = app_testing::offline_only();
    static const app_testing::StudioViewFixture silent = app_testing::live_input_on_no_signal();
    static LiveViewState live_copy;
    const auto none = [](StudioView&, LiveViewState&) {};
    const MeterSample samples[] = {
        {"Integrated, playing", &playing, 760.0f, none},
        {"Original, analysed and stopped", &analysed, 760.0f, none},
        {"Measured", &analysed, 760.0f,
         [](StudioView& view, LiveViewState&) { view.level_measurement = &fixture_measurement(*view.analysis); }},
        {"Live input, silence", &silent, 480.0f, none},
        {"Hot true peak, 480 high", &playing, 480.0f,
         [](StudioView&, LiveViewState& live) {
             live.current_meters.true_peak = 1.2f;
             live.current_meters.output_peak_left = -0.2f;
             live.current_meters.output_peak_right = 0.4f;
         }},
    };
    float left = 20.0f;
    int index = 0;
    for (const MeterSample& sample : samples) {
        StudioView view = sample.fixture->view;
        view.language = ui_kit::active_language(ctx);
        view.program.effective = app_testing::fixture_patch();
        // Copies the fixture's live state so that a setup can change it without altering the
        // fixture, which other samples and later frames use again. The fixture's live pointer must
        // not be null.
        live_copy = *sample.fixture->live;
        view.live_view = &live_copy;
        // Runs after the copies and the pointer are in place; earlier, the live copy would
        // overwrite the hot peak values. The measured sample also needs a non-null analysis, since
        // its setup dereferences it.
        sample.setup(view, live_copy);
        PageState page;
        page.stage_tabs.selected = kImageTab;
        // The index gives each column, and its caption through the suffix, an id of its own.
        const std::string name = "gallery.meters." + std::to_string(index++);
        {
            toolkit::Ui caption = page_column(ctx, (name + ".caption").c_str(), left, kMeterColumnWidth, 8.0f, 32.0f);
            page_caption(caption, sample.caption);
        }
        toolkit::Ui column = page_column(ctx, name.c_str(), left, kMeterColumnWidth, 34.0f, 34.0f + sample.height);
        meter_column(column, view, page);
        left += kMeterColumnWidth + 20.0f;
    }
}

}  // namespace veltrane::tools
