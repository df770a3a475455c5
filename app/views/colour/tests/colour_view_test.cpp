// The colour view in harness frames: its layout, the Drive and Saturation mix drags, the cached analysis,
// and the hovered harmonic's level read back against the colour stage itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/panes/plot/analysis_panel.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/text/studio_numbers.h"
#include "app/views/colour/colour_trace_cache.h"
#include "app/views/colour/colour_view.h"
#include "app/views/common/edit_actions.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/saturation_view.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Rect;
using toolkit::Vec2;

// Expected numbers are formatted in this language and compared as whole strings, so the view under
// test has to display the same one.
constexpr ui_kit::LanguageCode kColourEnglish = 0;

// Runs the whole analysis panel on the tab at index 3, inside a rectangle smaller than the screen.
// Actions pile up in `actions` from frame to frame and are never applied to `view`, so a test
// clears them between steps and sees the patch exactly as it set it.
struct ColourRig {
    th::Harness harness;
    th::FrameResult frame;
    LiveViewState live = create_live_view_state();
    StudioView view;
    StageTabState tabs{.selected = 3};
    UiActions actions;
    Rect rect{{0, 0}, {1180, 420}};

    ColourRig() {
        screen();
        view.program.effective = default_patch();
        view.device_rate = 48000;
        // Points into this same object: a copied or moved rig would still refer to the first one's
        // `live`.
        view.live_view = &live;
    }
    // Copies a ready-made view with its pointers as they are. The rig's own `live` stays
    // unconnected, and whatever the view points to must outlive the rig.
    explicit ColourRig(const StudioView& shown) : view(shown) { screen(); }
    void screen() { harness.base_input().screen_rect = {{0, 0}, {1400, 600}}; }
    // `frame` holds only the latest frame, so the text helpers below see nothing of earlier ones.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at(rect));
            analysis_panel(ui, view, tabs, actions);
        });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
            found.push_back(text.galley->job.text);
        }
        return found;
    }
    // Compares whole texts, not parts: with "Saturation mix   40" on screen, asking for "40" alone
    // gives false. The layout test relies on this to tell the labelled form from the bare value.
    bool shows(const std::string& text) const {
        const auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The text that begins with `prefix`; empty when none does.
    std::string text_starting(const std::string& prefix) const {
        // A search from position 0 backwards can match only at the very start, so a prefix found
        // later in a text does not count.
        for (const std::string& text : texts()) {
            if (text.rfind(prefix, 0) == 0) return text;
        }
        return {};
    }
};

TEST(ColourView, LayoutSplitsThePanelsAndTurnsNarrowBelow265) {
    // 80 × 100, the smallest the panel draws: margin 10, split at 40.6, gap 6.4.
    const auto smallest = colour_layout({{0, 0}, {80, 100}});
    ASSERT_TRUE(smallest.has_value());
    // The margin is clamped here: 2.3 % of 80 is 1.84, raised to 10. That leaves 60 points, and 51
    // % of them put the split at 10 + 30.6 = 40.6, with 6.4 cleared on either side.
    EXPECT_NEAR(smallest->waveform.min.x, 10.0f, 1e-4f);
    EXPECT_NEAR(smallest->waveform.max.x, 34.2f, 1e-4f);
    EXPECT_NEAR(smallest->harmonics.min.x, 47.0f, 1e-4f);
    EXPECT_NEAR(smallest->harmonics.max.x, 70.0f, 1e-4f);
    EXPECT_FLOAT_EQ(smallest->waveform.min.y, 34.0f);
    EXPECT_FLOAT_EQ(smallest->harmonics.max.y, 66.0f);
    EXPECT_TRUE(smallest->narrow);
    // The 34-point bands use up all 68 points, so both panels would have zero height.
    EXPECT_FALSE(colour_layout({{0, 0}, {80, 68}}).has_value());  // no height left between the text bands
    // The margin stops at 24 on wide panels.
    EXPECT_NEAR(colour_layout({{0, 0}, {2000, 400}})->waveform.min.x, 24.0f, 1e-4f);

    struct Case {
        float width;
        bool narrow;
        bool labelled;  // the mix shows its label: the panel is not narrow and the two fit the band
    };
    // A waveform panel 264.2 points wide at 560, 265.2 at 562; there the label and value are still wider
    // than their band, at 800 they fit.
    for (const Case& c : {Case{560.0f, true, false}, Case{562.0f, false, false}, Case{800.0f, false, true}}) {
        const auto layout = colour_layout({{0, 0}, {c.width, 300}});
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->narrow, c.narrow) << c.width;
        ColourRig rig;
        rig.rect = {{0, 0}, {c.width, 300}};
        set_patch_value(rig.view.program.effective, ParamId::SaturationMix, 40.0f);
        rig.show();
        const std::string value = format_parameter_value(kColourEnglish, ParamId::SaturationMix, 40.0f);
        // Exactly one of the two forms may appear, hence the opposite expectations on the same
        // flag.
        EXPECT_EQ(rig.shows(value), !c.labelled) << c.width;
        EXPECT_EQ(rig.shows("Saturation mix   " + value), c.labelled) << c.width;
    }
    ColourRig smallest_rig;
    smallest_rig.rect = {{0, 0}, {80, 100}};
    smallest_rig.show();
    EXPECT_FALSE(ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(smallest_rig.frame)).empty());
}

TEST(ColourView, VerticalDragsEditDriveAndSaturationMix) {
    struct Case {
        ParamId id;
        bool shift;
        // Twenty points are a tenth of the 200-point travel: 10 of Saturation mix's 100, 2.4 of
        // Drive's 24. With Shift the travel is 2,000 points and the change a tenth of that.
        float expected_change;  // for 20 points upward
    };
    for (const Case& c : {Case{ParamId::SaturationMix, false, 10.0f}, Case{ParamId::SaturationMix, true, 1.0f},
                          Case{ParamId::Drive, false, 2.4f}, Case{ParamId::Drive, true, 0.24f}}) {
        ColourRig rig;
        // Starting at 5 leaves room for the largest change, to 15, so no range limit interferes
        // with the result.
        set_patch_value(rig.view.program.effective, c.id, 5.0f);
        const ColourLayout layout = *colour_layout(rig.rect);
        const Rect& area = c.id == ParamId::Drive ? layout.waveform : layout.harmonics;
        const Vec2 at{0.5f * (area.min.x + area.max.x), 0.5f * (area.min.y + area.max.y)};
        // Set on the base input, so Shift stays held through every later frame of this case,
        // including the double click at the end.
        rig.harness.base_input().modifiers.shift = c.shift;
        // A frame without events lays the view out once before the pointer arrives.
        rig.show();
        rig.show({th::move_to(at), th::button_down(at)});
        rig.show({th::move_to(at + Vec2{0, -8})});  // the drag starts
        ASSERT_FALSE(rig.actions.empty());
        EXPECT_TRUE(std::holds_alternative<audition::BeginEdit>(audition_commands(rig.actions).front()));
        // Dropping what the start of the drag produced leaves just the next move's edit to count.
        rig.actions.clear();
        // The pointer goes from 8 to 28 points above the press, and y grows downwards, so this is
        // 20 points up. As the patch still holds 5, the expected value is 5 plus this frame's
        // travel: 15 for Saturation mix, not the 19 that 28 points would give.
        rig.show({th::move_to(at + Vec2{0, -28})});
        const std::vector<AuditionCommand> edits = audition_commands(rig.actions);
        ASSERT_EQ(edits.size(), 1u);
        const auto* set = std::get_if<audition::SetValue>(&edits[0]);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->id, c.id);
        EXPECT_NEAR(set->value, 5.0f + c.expected_change, 1e-4f) << int(c.id) << c.shift;
        rig.show({th::button_up(at + Vec2{0, -28})});
        EXPECT_TRUE(std::holds_alternative<audition::CommitEdit>(audition_commands(rig.actions).back()));
        EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::ResizeVertical);

        rig.actions.clear();
        // Two clicks at one spot in successive frames, with no time advanced between them, make
        // the double click that restores the default.
        rig.show(th::click(at));
        rig.show(th::click(at));
        const auto reset = audition_commands(rig.actions);
        ASSERT_FALSE(reset.empty());
        set = std::get_if<audition::SetValue>(&reset.back());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->id, c.id);
        EXPECT_FLOAT_EQ(set->value, param_spec(c.id).default_value);
    }
}

TEST(ColourView, TooltipsOverEachPanel) {
    struct Case {
        bool harmonics;
        std::string tooltip;
    };
    for (const Case& c : {Case{false, "The test tone follows the level before saturation. You won’t hear it."},
                          Case{true, "Drag vertically to blend in saturation"}}) {
        ColourRig rig;
        const ColourLayout layout = *colour_layout(rig.rect);
        const Rect& area = c.harmonics ? layout.harmonics : layout.waveform;
        rig.show();
        // Five points inside the lower left corner, away from the middle of the panel.
        rig.show({th::move_to({area.min.x + 5.0f, area.max.y - 5.0f})});
        // Lets the pointer rest before the tooltip is looked for; the two frames that follow carry
        // no events, so nothing disturbs the hover.
        rig.harness.advance(2.0);
        rig.show();
        rig.show();
        EXPECT_TRUE(rig.shows(c.tooltip)) << c.tooltip;
    }
}

TEST(ColourView, AnalysisIsReusedUntilPatchRateOrPositionMoves) {
    struct Case {
        const char* what;
        std::function<void(StudioView&, LiveViewState&)> change;
        bool reused;
    };
    const Case cases[] = {
        {"nothing", [](StudioView&, LiveViewState&) {}, true},
        {"Drive", [](StudioView& v, LiveViewState&) { set_patch_value(v.program.effective, ParamId::Drive, 12.0f); }, false},
        {"a switch", [](StudioView& v, LiveViewState&) { set_patch_value(v.program.effective, ParamId::Bypass, 1.0f); }, false},
        {"rate", [](StudioView& v, LiveViewState&) { v.device_rate = 44100; }, false},
        {"position", [](StudioView&, LiveViewState& l) { l.frames_received += 800; }, false},
    };
    for (const Case& c : cases) {
        ColourRig rig;
        // Results are compared by pointer, so equal contents in a new object count as a fresh
        // analysis. Holding every pointer here also keeps an old object alive, so its address
        // cannot be reused by a new one and pass for a cache hit.
        std::vector<std::shared_ptr<const ColourAnalysis>> seen;
        const auto analyse = [&] {
            // All three calls go through one harness and so one toolkit context; a new harness per
            // call would give the cache nothing to find.
            rig.harness.run([&](toolkit::Context& ctx) {
                toolkit::Ui ui(ctx, toolkit::UiOptions::at(rig.rect));
                seen.push_back(colour_analysis(ui, rig.view));
            });
        };
        analyse();
        analyse();
        // Each case moves a single input after the cache has been filled and hit once, so a miss
        // on the third call can be put down to that input.
        c.change(rig.view, rig.live);
        analyse();
        EXPECT_EQ(seen[0], seen[1]) << c.what;
        EXPECT_EQ(seen[1] == seen[2], c.reused) << c.what;
        ASSERT_FALSE(seen[2]->empty()) << c.what;
    }
}

// The level of each harmonic of a steady sine through a freshly set colour stage, by a DFT over whole
// periods once the stage has settled.
std::vector<float> measured_harmonics(const Patch& patch, uint32_t rate, float frequency, float level_db) {
    ColourStage stage = new_colour_stage(static_cast<float>(rate));
    set_colour_stage(stage, colour_settings(patch_values_by_id(patch)));
    // The level is that of the sine's peak: −20 dB gives an amplitude of 0.1.
    const double amplitude = std::pow(10.0, level_db / 20.0);
    const double period = rate / frequency;
    const size_t settle = 48000;
    // At rate / 64 a period is 64 samples, so n is 12,800. Harmonic h then completes exactly 200 h
    // cycles in the window and does not leak into its neighbours.
    const size_t n = static_cast<size_t>(std::lround(period * 200.0));  // whole periods: the tone is rate / 64
    std::vector<double> out(n);
    // One unbroken run: the stage keeps its state, so the settling frames must lead straight into
    // the measured ones.
    for (size_t i = 0; i < settle + n; ++i) {
        const float x = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
        const float y = process_colour_frame(stage, {x, x}).left;
        if (i >= settle) out[i - settle] = y;
    }
    std::vector<float> levels;
    for (int h = 1; h <= kColourProfileHarmonics; ++h) {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i) sum += out[i] * std::polar(1.0, -2.0 * std::numbers::pi * h * frequency * (i + settle) / rate);
        // A sine of amplitude A sums to a magnitude of A · n / 2, so dividing by n / 2 gives the
        // peak amplitude back. The floor of 1e-9 turns silence into −180 dB instead of the
        // logarithm of zero.
        levels.push_back(static_cast<float>(20.0 * std::log10(std::max(std::abs(sum) / (n / 2.0), 1e-9))));
    }
    return levels;
}

TEST(ColourView, HoveredHarmonicLevelMatchesTheColourStage) {
    Patch patch = app_testing::fixture_patch();
    set_patch_value(patch, ParamId::Amount, 100.0f);
    set_patch_value(patch, ParamId::Drive, 18.0f);
    set_patch_value(patch, ParamId::Asymmetry, 60.0f);
    set_patch_value(patch, ParamId::SaturationMix, 100.0f);
    const auto fixture = app_testing::live_playing(patch);
    ColourRig rig(fixture.view);
    const ColourProfile tone =
        saturation_view_data(fixture.live->trace_history, fixture.view.program.effective, fixture.view.device_rate).front();
    // Fed with the patch, rate, fundamental and level the view's own analysis reports, so the two
    // sides differ only in how they reach the levels.
    const std::vector<float> measured =
        measured_harmonics(fixture.view.program.effective, fixture.view.device_rate, tone.fundamental, tone.level);
    const Rect h = colour_layout(rig.rect)->harmonics;
    rig.show();
    EXPECT_TRUE(rig.shows("Harmonics"));
    size_t compared = 0;
    for (size_t i = 0; i < kColourProfileHarmonics; ++i) {
        // The panel is divided into twelve equal columns and the pointer goes to the middle of
        // each: 1/24 of the width for the first, 23/24 for the last.
        const float x = h.min.x + h.width() * (static_cast<float>(i) + 0.5f) / kColourProfileHarmonics;
        rig.show({th::move_to({x, 0.5f * (h.min.y + h.max.y)})});
        // Harmonic i + 1 is identified by its frequency, and Bass frequency only lends its number
        // format. The three trailing spaces keep a bare frequency elsewhere on the panel from
        // matching.
        const std::string prefix =
            format_parameter_value(kColourEnglish, ParamId::BassFrequency, static_cast<float>(i + 1) * tone.fundamental) + "   ";
        std::string title = rig.text_starting(prefix);
        ASSERT_FALSE(title.empty()) << i;
        ASSERT_TRUE(title.ends_with(" dB")) << title;
        // Cuts the frequency from the front and the three characters of " dB" from the end.
        std::string level = title.substr(prefix.size(), title.size() - prefix.size() - 3);
        // The minus sign U+2212 takes three bytes in UTF-8, and `std::stof` reads only the ASCII
        // hyphen.
        if (level.rfind("\u2212", 0) == 0) level = "-" + level.substr(3);
        // Very quiet harmonics are not compared, but their title has already been checked for
        // presence and form.
        if (measured[i] < -60.0f) continue;
        EXPECT_NEAR(std::stof(level), measured[i], 0.5f) << "harmonic " << i + 1;
        ++compared;
    }
    EXPECT_GE(compared, 4u);  // the fundamental and enough overtones to mean something
}

}  // namespace
}  // namespace veltrane
