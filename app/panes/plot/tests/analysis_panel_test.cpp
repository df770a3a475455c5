// The analysis panel in harness frames: the size guard for every tab, and the Dynamics and Limit pages'
// titles, history sizes, threshold and ceiling edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/panes/plot/analysis_panel.h"
#include "app/panes/plot/dynamics_page.h"
#include "app/panes/plot/spectrum_page.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/edit_actions.h"
#include "app/views/field/stereo_field_view.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Vec2;

constexpr ui_kit::LanguageCode kEnglish = 0;
constexpr ui_kit::LanguageCode kGermanPanel = 5;

// One panel kept across frames. The harness carries input and widget memory from one show() to the
// next, so a series of calls forms a gesture.
struct PanelRig {
    th::Harness harness;
    th::FrameResult frame;
    // The view holds a pointer to this member, so a test can change the live data between frames.
    // A copied rig would still point at the first one's data.
    LiveViewState live = create_live_view_state();
    StudioView view;
    StageTabState tabs;
    UiActions actions;
    toolkit::Rect rect{{0, 0}, {900, 379}};  // history 300 high on the Limit page

    PanelRig() {
        view.program.effective = default_patch();
        view.device_rate = 48000;
        view.live_view = &live;
    }
    // Runs one frame with the given events. Actions pile up over the frames, so a test that counts
    // them must clear the list first. They are also never applied to the view, whose patch stays
    // as the test set it.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at(rect));
            analysis_panel(ui, view, tabs, actions);
        });
    }
    // Changes the base input, so the key stays down for the following frames until it is released
    // here.
    void hold_shift(bool held) { harness.base_input().modifiers.shift = held; }
    // Collects the source string of the text shapes in the last frame, so a label can be checked
    // without knowing where it lies.
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
            found.push_back(text.galley->job.text);
        }
        return found;
    }
    // Matches whole strings: a title that contains the text among other words does not count.
    size_t count_text(const std::string& text) const {
        const auto all = texts();
        return static_cast<size_t>(std::count(all.begin(), all.end(), text));
    }
};

TEST(AnalysisPanel, DrawsNothingBelowEightyByHundredForEveryTab) {
    for (uint8_t tab = 0; tab <= 6; ++tab) {
        // One rectangle is too narrow by 1 and the other too low by 1, so the two limits are
        // tested apart from each other.
        for (const toolkit::Rect& rect : {toolkit::Rect{{0, 0}, {79, 300}}, toolkit::Rect{{0, 0}, {600, 99}}}) {
            PanelRig rig;
            rig.tabs.selected = tab;
            rig.rect = rect;
            rig.show();
            EXPECT_TRUE(ui_kit::testing::frame_shapes(rig.frame).empty()) << int(tab);
            EXPECT_TRUE(rig.actions.empty()) << int(tab);
        }
    }
    // Exactly 80 × 100 must draw, which makes the limits inclusive.
    PanelRig rig;
    rig.tabs.selected = kLimitTab;
    rig.rect = {{0, 0}, {80, 100}};
    rig.show();
    EXPECT_FALSE(ui_kit::testing::frame_shapes(rig.frame).empty());
}

TEST(AnalysisPanel, ImageTabDrawsThePhaseFanOfTheAnalysedTrack) {
    PanelRig rig;
    rig.tabs.selected = 4;  // Image
    rig.rect = {{0, 0}, {900, 420}};
    TrackAnalysis analysis;
    // Both coordinates of a point are equal, so the 64 points form the mono sample that the fan
    // should show.
    for (int k = 1; k <= 64; ++k) {
        analysis.stereo_points.push_back({0.01f * static_cast<float>(k), 0.01f * static_cast<float>(k)});
    }
    rig.view.analysis = &analysis;
    rig.show();
    const size_t panel = ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(rig.frame)).size();
    // The same page without a phase record: the vectorscope's cloud but no fan.
    const th::FrameResult bare = rig.harness.run([&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at(rig.rect));
        stereo_field_view(ui, rig.view, rig.rect, rig.actions, {});
    });
    // Both frames use the same view and rectangle, and the second gets an empty last argument in
    // place of the phase record. Any additional mesh in the first therefore comes from the fan.
    EXPECT_GT(panel, ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(bare)).size())
        << "the analysed track's mono sample lights the fan";
}

TEST(DynamicsPage, GainReductionTitleByLanguage) {
    struct Case {
        ui_kit::LanguageCode language;
        float reduction;
        std::string expected;
    };
    // A reduction is given as a positive number and shown with a minus sign (U+2212). 0.04 rounds
    // to 0.0 and must then carry no sign; the German cases check the decimal comma with both
    // values.
    for (const Case& c : {Case{kEnglish, 0.04f, "Gain reduction    0.0 dB"},
                          Case{kGermanPanel, 0.04f, "Pegelreduktion    0,0 dB"},
                          Case{kEnglish, 3.3f, "Gain reduction    \u22123.3 dB"},
                          Case{kGermanPanel, 3.3f, "Pegelreduktion    \u22123,3 dB"}}) {
        EXPECT_EQ(gain_reduction_title(c.language, c.reduction), c.expected);
    }
}

TEST(DynamicsPage, HistoryWidthChoosesPointsAndTimeLabels) {
    // 379 and 380 lie on either side of the switch, which doubles the points from 300 to 600.
    EXPECT_EQ(history_point_count(379.0f), 300u);
    EXPECT_EQ(history_point_count(380.0f), 600u);
    EXPECT_EQ(history_time_label(kEnglish, 2), "\u22122 s");
    struct Case {
        float q_width;
        std::vector<int> labels;
    };
    // Q spans from 18 + 27 to the right edge − 22 on the Limit page.
    for (const Case& c : {Case{379.0f, {1, 2, 3}}, Case{380.0f, {1, 2, 3, 4, 5, 6}}}) {
        PanelRig rig;
        rig.tabs.selected = kLimitTab;
        // The 67 is the 45 at the left plus the 22 at the right, so the history gets exactly the
        // width of the case: a panel 446 wide gives 379.
        rig.rect = {{0, 0}, {c.q_width + 67.0f, 379}};
        rig.show();
        // Runs to 7, one past the longest list, so a label too many at the end would be noticed.
        for (int k = 1; k <= 7; ++k) {
            // Each label is checked both ways: exactly once when it belongs to the case, and not
            // at all when it does not.
            const bool shown = std::find(c.labels.begin(), c.labels.end(), k) != c.labels.end();
            EXPECT_EQ(rig.count_text(history_time_label(kEnglish, k)), shown ? 1u : 0u) << c.q_width << " " << k;
        }
    }
}

TEST(DynamicsPage, LegendOnlyWhenTheHistoryIsWide) {
    PanelRig rig;
    rig.tabs.selected = kLimitTab;
    rig.show();
    // The default rig is 900 wide. Asking for exactly one also fails if the legend is drawn twice.
    EXPECT_EQ(rig.count_text("Processed"), 1u);
    EXPECT_EQ(rig.count_text("Original"), 1u);
    rig.rect = {{0, 0}, {486, 379}};  // 450 from the area's left to the inset's right
    rig.show();
    EXPECT_EQ(rig.count_text("Processed"), 0u);
}

TEST(DynamicsPage, CeilingDragAndDoubleClick) {
    PanelRig rig;
    rig.tabs.selected = kLimitTab;
    set_patch_value(rig.view.program.effective, ParamId::Ceiling, -3.0f);
    // Read back rather than taken as −3, so any adjustment made when the value was set is part of
    // the expected position.
    const float c = patch_value(rig.view.program.effective, ParamId::Ceiling);
    const float q_top = 45.0f;
    // The history runs from y 45 to 345, and 48 dB take 0.76 of its 300, which is 228. At −3 dB
    // the line lies 228 · 45 / 48 = 213.75 above the bottom, at y 131.25.
    const float y = 345.0f - 0.76f * 300.0f * (c + 48.0f) / 48.0f;
    ASSERT_GT(y, q_top);
    const Vec2 at{400.0f, y};
    rig.show();
    // Shift makes the drag fine, at a tenth of the pointer's travel.
    rig.hold_shift(true);
    rig.show({th::move_to(at), th::button_down(at)});
    rig.show({th::move_to(at + Vec2{0, -8})});  // the drag starts
    // Drops what the press and the first move produced, so the next frame should hold a single
    // edit.
    rig.actions.clear();
    rig.show({th::move_to(at + Vec2{0, -18})});
    std::vector<AuditionCommand> edits = audition_commands(rig.actions);
    ASSERT_EQ(edits.size(), 1u);
    const auto* set = std::get_if<audition::SetValue>(&edits[0]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->id, ParamId::Ceiling);
    // From −8 to −18 the pointer rises by 10. A tenth of that at 48 dB per 228 points is about
    // 0.21 dB. It is measured from c because the edits never reach the rig's patch.
    EXPECT_NEAR(set->value - c, 10.0f * 0.1f * 48.0f / 228.0f, 1e-4f);
    rig.show({th::button_up(at + Vec2{0, -18})});
    EXPECT_TRUE(std::holds_alternative<audition::CommitEdit>(audition_commands(rig.actions).back()));
    // Released before the clicks below, which would otherwise arrive with Shift held.
    rig.hold_shift(false);

    rig.actions.clear();
    // Two clicks at one place in consecutive frames make a double click, which puts the ceiling at
    // −1 dB.
    rig.show(th::click(at));
    rig.show(th::click(at));
    edits = audition_commands(rig.actions);
    ASSERT_FALSE(edits.empty());
    // Here the set is expected as the last command, unlike the drag above, which ends with a
    // commit.
    set = std::get_if<audition::SetValue>(&edits.back());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->id, ParamId::Ceiling);
    EXPECT_FLOAT_EQ(set->value, -1.0f);
}

TEST(DynamicsPage, ThresholdDragPushesBeginSetAndEnd) {
    PanelRig rig;
    rig.tabs.selected = kDynamicsTab;
    // I is 864 × 351: plot width clamp(min(293.8, 393.1), 142, 348) = 293.76 from x 18; inner from 46.
    const float inner_left = 46.0f;
    // 18 + 293.76 − 13 − 46 gives 252.76, so the drag goes from x 172.38 to about 140.79.
    const float inner_width = 18.0f + 293.76f - 13.0f - inner_left;
    const Vec2 start{inner_left + 0.5f * inner_width, 200.0f};
    const Vec2 end{inner_left + 0.375f * inner_width, 200.0f};
    rig.show();
    rig.show({th::move_to(start), th::button_down(start)});
    // A first move of 8 lets the drag begin before the pointer goes on to its end.
    rig.show({th::move_to(start + Vec2{-8, 0})});
    rig.show({th::move_to(end)});
    rig.show({th::button_up(end)});
    const std::vector<AuditionCommand> edits = audition_commands(rig.actions);
    // Begin, at least one set, and commit. The number of sets is left open, since both moves may
    // produce one.
    ASSERT_GE(edits.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<audition::BeginEdit>(edits.front()));
    EXPECT_TRUE(std::holds_alternative<audition::CommitEdit>(edits.back()));
    // The set just before the commit holds the final value. The size check above keeps this index
    // valid.
    const auto* last_set = std::get_if<audition::SetValue>(&edits[edits.size() - 2]);
    ASSERT_NE(last_set, nullptr);
    EXPECT_EQ(last_set->id, ParamId::Threshold);
    // On an axis from −48 to 0 dB the position 0.375 is −48 + 0.375 · 48 = −30. The value follows
    // the pointer's place, not the distance it was dragged.
    EXPECT_FLOAT_EQ(last_set->value, -30.0f);
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

// Built on first use and then shared by the tests as constant data. Being static, it keeps the
// references in the case tables and the pointers inside its view valid.
const app_testing::StudioViewFixture& playing_fixture() {
    static const auto fixture = app_testing::live_playing();
    return fixture;
}
const app_testing::StudioViewFixture& offline_fixture() {
    static const auto fixture = app_testing::offline_only();
    return fixture;
}

TEST(SpectrumPage, LiveShowsTheOriginalLineUnderTheProcessedFillOfflineOnlyTheFill) {
    struct Case {
        const char* what;
        const app_testing::StudioViewFixture& fixture;
        size_t original_lines;
    };
    for (const Case& c : {Case{"live", playing_fixture(), 1}, Case{"offline", offline_fixture(), 0}}) {
        th::Harness harness;
        StageTabState tabs;
        tabs.selected = kToneTab;
        UiActions actions;
        toolkit::Color32 line_colour;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 420}}));
            // The palette comes from the theme of a Ui, so the expected colour has to be worked
            // out inside the frame.
            line_colour = toolkit::scale_colour(analysis_palette(ui_kit::theme_for_ui(ui)).secondary_text, 0.48f);
            analysis_panel(ui, c.fixture.view, tabs, actions);
        });
        const auto shapes = ui_kit::testing::frame_shapes(frame);
        size_t lines = 0;
        for (const auto& path : ui_kit::testing::only<toolkit::PathShape>(shapes)) {
            // Width, colour and number of points together single out the original's line; short
            // strokes such as grid lines fail the last test.
            if (path.stroke.width == 1.0f && path.stroke.color == line_colour && path.points.size() > 100) ++lines;
        }
        EXPECT_EQ(lines, c.original_lines) << c.what;
        // The tone curves do not satisfy this check by themselves, as they are kept in a
        // SharedMeshShape, and the Tone tab shows no waterfall.
        EXPECT_FALSE(ui_kit::testing::only<toolkit::MeshShape>(shapes).empty()) << c.what;  // the fill
    }
}

TEST(SpectrumPage, SceneBandAndCurveColourFollowToneBypassAndBlend) {
    const toolkit::Color32 accent = toolkit::Color32::from_rgb(255, 116, 69);
    const toolkit::Color32 violet = toolkit::Color32::from_rgb(140, 110, 255);
    const toolkit::Color32 muted = toolkit::Color32::from_rgb(120, 120, 120);
    struct Case {
        float tone;
        float bypass;
        float blend;
        bool band;
        bool muted_curve;
    };
    // The first three cases vary the blend alone and show that both ends are left out. The last
    // two keep it at 0.5 and turn on Bypass or turn off Tone, either of which removes the band and
    // mutes the curve.
    for (const Case& c : {Case{1, 0, 0.0f, false, false}, Case{1, 0, 1.0f, false, false}, Case{1, 0, 0.5f, true, false},
                          Case{1, 1, 0.5f, false, true}, Case{0, 0, 0.5f, false, true}}) {
        Patch patch = default_patch();
        set_patch_value(patch, ParamId::ToneEnabled, c.tone);
        set_patch_value(patch, ParamId::Bypass, c.bypass);
        EXPECT_EQ(shows_scene_band(patch, c.blend), c.band) << c.tone << c.bypass << c.blend;
        const toolkit::Color32 colour = tone_curve_colour(patch, c.blend, accent, violet, muted);
        EXPECT_EQ(colour == muted, c.muted_curve) << c.tone << c.bypass << c.blend;
    }
    Patch on = default_patch();
    set_patch_value(on, ParamId::ToneEnabled, 1.0f);
    // At either end of the blend the mix must give the scene's colour exactly, not merely come
    // close.
    EXPECT_EQ(tone_curve_colour(on, 0.0f, accent, violet, muted), accent);
    EXPECT_EQ(tone_curve_colour(on, 1.0f, accent, violet, muted), violet);
}

// Runs the panel on the tab and returns how far the waterfall reveal has come at the frame's time.
struct RevealRig {
    th::Harness harness;
    StageTabState tabs;
    UiActions actions;
    // Mesh count of the latest frame, overwritten by each show().
    size_t meshes = 0;

    float show(const StudioView& view) {
        float reveal = 0.0f;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 420}}));
            analysis_panel(ui, view, tabs, actions);
            // Must be built from the same parent and name as in paint_waterfall. It is read after
            // the panel has run, so it sees this frame's transition.
            const toolkit::WidgetId id = ui_kit::transition_id(ui.id().child("waterfall"));
            // Without a stored state the reveal reads as 0, so a changed id would fail the cases
            // that expect 1.
            if (const auto* state = ctx.memory().find<ui_kit::TransitionState>(id)) {
                reveal = ui_kit::transition_value(*state, ctx.input().time()).value;
            }
        });
        meshes = ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(frame)).size();
        return reveal;
    }
};

TEST(SpectrumPage, WaterfallRevealsOverAQuarterSecondOnTheOverviewWithDepthShown) {
    // The first frame finds the reveal at rest at its target; a change of tab or depth then runs it over
    // 0.24 s (ease-out cubic: 0.875 of the way at half time).
    struct Case {
        const char* what;
        StageTabState before;
        StageTabState after;
        float at_switch;
        float at_half;
        float at_end;
    };
    // A rise stands at 0.875 at half time and a fall at 1 − 0.875 = 0.125. In the last case
    // neither tab shows the waterfall, so nothing moves.
    const Case cases[] = {
        {"tone to overview", {.selected = kToneTab}, {.selected = kOverviewTab}, 0.0f, 0.875f, 1.0f},
        {"depth hidden", {.selected = kOverviewTab}, {.selected = kOverviewTab, .depth_hidden = 1}, 1.0f, 0.125f, 0.0f},
        {"overview to tone", {.selected = kOverviewTab}, {.selected = kToneTab}, 1.0f, 0.125f, 0.0f},
        {"tone to contour", {.selected = kToneTab}, {.selected = kContourTab}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        RevealRig rig;
        rig.tabs = c.before;
        rig.show(playing_fixture().view);
        rig.tabs = c.after;
        const double start = rig.harness.time();
        EXPECT_FLOAT_EQ(rig.show(playing_fixture().view), c.at_switch) << c.what;
        // Advances to 0.12 s after the switch whatever time the frame in between took, which is
        // half of the 0.24 s.
        rig.harness.advance(start + 0.12 - rig.harness.time());
        EXPECT_NEAR(rig.show(playing_fixture().view), c.at_half, 1e-3f) << c.what;
        // Brings the time to at least 0.32 s after the switch, past the end of the reveal.
        rig.harness.advance(0.2);
        EXPECT_FLOAT_EQ(rig.show(playing_fixture().view), c.at_end) << c.what;
    }
    // With the reveal done, the waterfall adds meshes with signal and none without.
    const auto silent = app_testing::default_silent();
    for (const StudioView* view : {&playing_fixture().view, &silent.view}) {
        RevealRig shown;
        RevealRig hidden;
        // The two rigs differ in this flag alone, so a difference in their mesh counts is the
        // waterfall.
        hidden.tabs.depth_hidden = 1;
        for (RevealRig* rig : {&shown, &hidden}) {
            rig->show(*view);
            // The first frame creates the transition and half a second outlasts it, so the second
            // frame is counted with the reveal at rest.
            rig->harness.advance(0.5);
            rig->show(*view);
        }
        // One comparison covers both views: the playing one must have more meshes with depth
        // shown, and the silent one must not.
        EXPECT_EQ(shown.meshes > hidden.meshes, view == &playing_fixture().view);
    }
}

TEST(SpectrumPage, ToneTabAcrossFixturesOriginalLineAndCurveColour) {
    const auto bypassed = app_testing::bypass_on();
    const auto reference = app_testing::reference_loaded();
    struct Case {
        const char* what;
        const StudioView& view;
        size_t original_lines;
        bool muted_curve;
    };
    // A line is expected only where a live processed spectrum takes the fill. Bypass keeps that
    // line but mutes the curve, so the two are checked independently.
    for (const Case& c : {Case{"live", playing_fixture().view, 1, false}, Case{"offline", offline_fixture().view, 0, false},
                          Case{"bypass", bypassed.view, 1, true}, Case{"reference", reference.view, 0, false}}) {
        th::Harness harness;
        StageTabState tabs{.selected = kToneTab};
        UiActions actions;
        AnalysisPalette colours{};
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 420}}));
            colours = analysis_palette(ui_kit::theme_for_ui(ui));
            analysis_panel(ui, c.view, tabs, actions);
        });
        const toolkit::Color32 line = toolkit::scale_colour(colours.secondary_text, 0.48f);
        // Uses the fixture's own blend, so the expected colour holds wherever its scenes stand.
        const toolkit::Color32 curve =
            c.muted_curve ? colours.muted_text : ui_kit::mix_colours(colours.accent, colours.violet, c.view.program.program.morph);
        size_t lines = 0, curves = 0;
        const auto shapes = ui_kit::testing::frame_shapes(frame);
        for (const auto& path : ui_kit::testing::only<toolkit::PathShape>(shapes)) {
            if (path.points.size() >= 100 && path.stroke.width == 1.0f && path.stroke.color == line) ++lines;
        }
        // The tone curves are kept as one tessellated mesh; the effective curve's core is in its colour.
        for (const auto& kept : ui_kit::testing::only<toolkit::SharedMeshShape>(shapes)) {
            const auto& vertices = kept.mesh.mesh().vertices;
            // One vertex in the exact colour is enough, since the glow and the band are drawn in
            // scaled colours.
            if (std::ranges::any_of(vertices, [&](const toolkit::Vertex& v) { return v.color == curve; })) ++curves;
        }
        EXPECT_EQ(lines, c.original_lines) << c.what;
        // Exactly one kept mesh may contain the colour, so curves that are missing or painted
        // twice both fail.
        EXPECT_EQ(curves, 1u) << c.what;
    }
}

TEST(DynamicsPage, DrawnTitleInADecimalCommaLanguage) {
    PanelRig rig;
    rig.tabs.selected = kDynamicsTab;
    rig.view.language = kGermanPanel;
    rig.live.current_meters.compressor_reduction = 0.04f;
    rig.show();
    EXPECT_EQ(rig.count_text("Pegelreduktion    0,0 dB"), 1u);
    // The view points at the rig's live data, so changing the meter is enough for the next frame
    // to draw another title.
    rig.live.current_meters.compressor_reduction = 3.3f;
    rig.show();
    EXPECT_EQ(rig.count_text("Pegelreduktion    \u22123,3 dB"), 1u);
}

TEST(SpectrumPage, PlotInsetsAndContourAxis) {
    // The rectangle starts away from the origin, so insets measured from 0 instead of its edges
    // would fail: 10 + 42 = 52, 20 + 43 = 63, 1190 − 37 = 1153 and 440 − 27 = 413.
    const PlotScale plot = spectrum_plot({{10, 20}, {1190, 440}}, kContourTab);
    EXPECT_FLOAT_EQ(plot.left, 52.0f);
    EXPECT_FLOAT_EQ(plot.top, 63.0f);
    EXPECT_FLOAT_EQ(plot.right, 1153.0f);
    EXPECT_FLOAT_EQ(plot.bottom, 413.0f);
    EXPECT_TRUE(plot.contour);
    EXPECT_FALSE(spectrum_plot({{10, 20}, {1190, 440}}, kOverviewTab).contour);
}

}  // namespace
}  // namespace veltrane
