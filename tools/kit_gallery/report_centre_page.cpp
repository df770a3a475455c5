/*
 * Shows the report centre in a series of prepared states, flowed into rows like words in a
 * paragraph. Each sample carries a caption, a size and a setup function. For each one the page
 * copies the fixture's view, sets common values, lets the setup change the copy and draws the
 * centre from it. Since the setups work on a new copy at every draw, nothing they do builds up
 * over time, and the actions the centre reports are dropped.
 */
#include "tools/kit_gallery/report_centre_page.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/panes/report/report_centre.h"
#include "app/shell/studio_state.h"
#include "app/testing/studio_view_fixtures.h"
#include "core/mixbus/factory_presets.h"
#include "engine/audition/comparison_worker.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

MixReport fixture_report(float integrated, float true_peak, std::array<float, 4> bands, float swing) {
    MixReport report;
    report.meters.integrated = integrated;
    report.meters.true_peak = true_peak;
    report.tone_levels = bands;
    for (size_t i = 0; i < report.peaks.size(); ++i) {
        const float t = static_cast<float>(i);
        // Two sines of different speed make an uneven but repeatable outline. The sum is at most
        // 0.6 in size, so peaks lie between 0.08 and 0.6 * swing + 0.08, which is 0.68 for a swing
        // of 1. The first peak at a swing of 0.8 is about 0.25.
        report.peaks[i] = std::fabs(0.35f * std::sin(0.11f * t) + 0.25f * std::sin(0.023f * t + 1.0f)) * swing + 0.08f;
    }
    return report;
}

std::optional<ComparisonOutcome> fixture_comparison() {
    // The second report is louder, with a true peak above zero and one band at -90, so the
    // comparison also has to draw values at the extremes.
    return ComparisonOutcome{std::make_shared<const ReportPair>(
        ReportPair{fixture_report(-15.8f, -1.4f, {-21, -24, -29, -38}, 0.8f),
                   fixture_report(-13.9f, 0.3f, {-18.5f, -22.14f, -29.9f, -90}, 1.0f)})};
}

struct Sample {
    std::string caption;
    float width;
    float height;
    // Called on every draw, after the common values are set, so it can replace any of them.
    std::function<void(StudioView&, PageState&)> setup;
};

void session(StudioView& view, PageState& page, bool compare, std::optional<ComparisonOutcome> results, bool running) {
    // Creates the proposals before the lines below write into them.
    view.proposals.emplace();
    view.proposals->passage = Passage{0.31f, 0.46f, -14.2f};
    view.proposals->own_program = view.program.program;
    // Results and `running` together choose the comparison's state: an outcome shows the reports,
    // no outcome while running shows the measuring look, and neither shows that there is no
    // comparison.
    view.proposals->results = std::move(results);
    view.proposals->comparison_running = running;
    view.proposal_selected = 1;
    // Inside the passage, which runs from 0.31 to 0.46.
    view.position = 0.38f;
    view.playing = true;
    view.selection = view.proposals->passage;
    page.comparison_shown = compare;
}

std::vector<Sample> report_centre_samples() {
    const auto scenes = [](float blend, bool modified, SceneSlot selected) {
        // Captures by value, because the setup is called long after the parameters of `scenes` are
        // gone.
        return [=](StudioView& view, PageState&) {
            Program& program = view.program.program;
            program.scenes[0] = Scene{factory_preset_patches()[3], 3};
            program.scenes[1] = Scene{factory_preset_patches()[40], 40};
            // Moves one value after the preset is copied in, so the scene still names preset 3 but
            // no longer equals it.
            if (modified) program.scenes[0].patch.values[5] += 0.2f;
            program.morph = blend;
            program.selected = selected;
        };
    };
    return {
        {"Scenes, 400 wide, blend 0", 400, 60, scenes(0.0f, false, SceneSlot::A)},
        {"Scenes, 700 wide, blend 0.254, A modified", 700, 60, scenes(0.254f, true, SceneSlot::A)},
        {"Scenes, 1,100 wide, blend 1, B selected", 1100, 60, scenes(1.0f, false, SceneSlot::B)},
        {"Mix Assist, live input without signal", 700, 60,
         [](StudioView& view, PageState&) { view.mix_assist_armed = view.live = true; }},
        {"Mix Assist, hosted before playback", 700, 60,
         [](StudioView& view, PageState&) { view.mix_assist_armed = view.hosted = true; }},
        {"Mix Assist, analysing the track, 42 %", 700, 60,
         [](StudioView& view, PageState&) {
             view.mix_assist_armed = view.job_active = true;
             view.progress = 0.42f;
         }},
        {"Assist strip, wide, Warm", 1100, 60,
         [](StudioView& view, PageState& page) { session(view, page, false, std::nullopt, false); }},
        {"Assist strip, narrow, my version", 400, 60,
         [](StudioView& view, PageState& page) {
             session(view, page, false, std::nullopt, false);
             view.my_version = true;
         }},
        {"Comparison, regular", 1100, 420,
         [](StudioView& view, PageState& page) { session(view, page, true, fixture_comparison(), false); }},
        {"Comparison, compact", 560, 300,
         [](StudioView& view, PageState& page) { session(view, page, true, fixture_comparison(), false); }},
        {"Measuring", 260, 300, [](StudioView& view, PageState& page) { session(view, page, true, std::nullopt, true); }},
        {"No comparison", 260, 300,
         [](StudioView& view, PageState& page) { session(view, page, true, std::nullopt, false); }},
    };
}

}  // namespace

void draw_report_centre_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static app_testing::StudioViewFixture fixture = app_testing::offline_only();
    // Built once and kept; only the setups run again on each draw.
    static std::vector<Sample> all = report_centre_samples();
    float left = 20.0f;
    float top = 8.0f;
    float row_bottom = top;
    int index = 0;
    for (Sample& sample : all) {
        // Starts a new row when the sample would pass x = 1140; ending exactly there still fits.
        // The first sample takes 20 to 420, the second 440 to 1140, and the third would start at
        // 1160, so it wraps to y = 94 + 6 = 100.
        if (left + sample.width > 1140.0f) {
            left = 20.0f;
            top = row_bottom + 6.0f;
        }
        StudioView view = fixture.view;
        view.language = ui_kit::active_language(ctx);
        view.duration = 212.0f;
        view.source_label = "Demo";
        PageState page;
        sample.setup(view, page);
        UiActions actions;
        // The running number keeps the region ids distinct even if two captions were the same.
        const std::string name = "gallery.report." + std::to_string(index++);
        {
            // The block ends the caption's Ui before the centre's is opened.
            toolkit::Ui caption = page_column(ctx, (name + ".caption").c_str(), left, sample.width, top, top + 24.0f);
            page_caption(caption, sample.caption);
        }
        toolkit::Ui centre = page_column(ctx, name.c_str(), left, sample.width, top + 26.0f, top + 26.0f + sample.height);
        draw_report_centre(centre, view, page, actions);
        // Keeps the lowest edge reached so far, so samples of different heights in a row cannot
        // overlap the next row.
        row_bottom = std::max(row_bottom, top + 26.0f + sample.height);
        left += sample.width + 20.0f;
    }
}

}  // namespace veltrane::tools
