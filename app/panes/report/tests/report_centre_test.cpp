// The report centre through the headless harness: the header strip in each state (scenes, Mix Assist
// progress, assist strip), the comparison panel, and the small pieces they draw with.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/panes/report/comparison_panel.h"
#include "app/panes/report/comparison_stats.h"
#include "app/panes/report/report_centre.h"
#include "app/panes/report/report_pieces.h"
#include "app/panes/report/scene_strip.h"
#include "app/shell/studio_state.h"
#include "app/state/stage_tab_state.h"
#include "app/testing/studio_test_support.h"
#include "app/views/common/assist_progress.h"
#include "app/views/common/report_colours.h"
#include "app/views/common/view_utilities.h"
#include "base/test_support/non_finite.h"
#include "core/mixbus/factory_presets.h"
#include "engine/analysis/live_view_state.h"
#include "engine/audition/comparison_worker.h"
#include "studio_kit/components/analysis/kit_colour.h"

namespace veltrane::report_centre_tests {

using studio_test::centre_of;
using studio_test::node_labelled;
using studio_test::run_region;
using studio_test::shows;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;
using toolkit::testing::Harness;
namespace tt = toolkit::testing;
using ui_kit::testing::frame_shapes;
using ui_kit::testing::only;
using veltrane::test_support::kNaN;

ui_action::Audition report_command(AuditionCommand command) { return {command}; }

// Sets just the fields the tone bands, the statistics and the waveforms need; the others keep
// their defaults. The peaks follow a sine between 0.1 and 0.5.
MixReport report(float integrated, float true_peak, std::array<float, 4> bands) {
    MixReport r;
    r.meters.integrated = integrated;
    r.meters.true_peak = true_peak;
    r.tone_levels = bands;
    for (size_t i = 0; i < r.peaks.size(); ++i) r.peaks[i] = 0.3f + 0.2f * std::sin(0.05f * static_cast<float>(i));
    return r;
}

// A report centre over a view with a default program and a live view the analysis panel reads.
struct Centre {
    LiveViewState live = create_live_view_state();
    StudioView view;
    PageState page;
    UiActions actions;
    // At 700 wide a slot measures 0.305 × 700 = 213.5, so the default centre has wide slots and a
    // selected one shows its action button.
    Vec2 size{700, 420};

    Centre() {
        // The view points at this object's own `live`, so a Centre must not be copied: the copy's
        // view would still point into the original.
        view.live_view = &live;
        view.device_rate = 48000;
        view.program.effective = default_patch();
        view.program.program.scenes = {Scene{default_patch(), {}}, Scene{default_patch(), {}}};
    }
    tt::FrameResult run(Harness& harness, std::vector<toolkit::Event> events = {}) {
        // `actions` holds the commands of the latest frame alone. A test that follows a gesture
        // over several frames has to gather them itself.
        actions.clear();
        harness.base_input().screen_rect = {{0, 0}, size + Vec2{100, 100}};
        return run_region(harness, [&](toolkit::Ui& ui) { draw_report_centre(ui, view, page, actions); },
                          std::move(events), size);
    }
    // Opens a proposals session on the excerpt 0.2–0.4 of a 100-second track.
    void open_session(std::optional<ComparisonOutcome> results = std::nullopt) {
        view.proposals.emplace();
        view.proposals->passage = Passage{0.2f, 0.4f, -14.0f};
        view.proposals->own_program = view.program.program;
        view.proposals->results = std::move(results);
        view.proposal_selected = 0;
        // Passages are fractions of the track, so this length turns 0.2 and 0.4 into the 00:20.0
        // and 00:40.0 that the comparison panel shows.
        view.duration = 100.0f;
    }
};

// Gives nullptr both when no node carries the label and when the node has no response in this
// frame.
const toolkit::Response* labelled_response(const tt::FrameResult& frame, const std::string& label) {
    const toolkit::AccessNode* node = node_labelled(frame, label);
    return node ? frame.response(node->id) : nullptr;
}

// Rebuilds the label just as the strip does, three spaces included. If the two drift apart,
// lookups find nothing, and tests that expect a missing slot would pass for the wrong reason.
std::string slot_label(const Centre& c, size_t slot) {
    return std::string(slot == 0 ? "A" : "B") + "   " +
           std::string(scene_display_name(c.view, c.view.program.program.scenes[slot]));
}

// ---- Pieces -------------------------------------------------------------------------------------------

TEST(ReportPieces, ChildIdsBadgeGuardAndShareRing) {
    // The same parent, name and value must give the same id, since a widget is recognised by it
    // from frame to frame, while the value alone must keep A and B apart.
    const toolkit::WidgetId parent = toolkit::WidgetId::from_text("centre");
    EXPECT_EQ(child_id_with_value(parent, "scene", 1), child_id_with_value(parent, "scene", 1));
    EXPECT_NE(child_id_with_value(parent, "scene", 0), child_id_with_value(parent, "scene", 1));
    EXPECT_NE(child_id_with_value(parent, "scene", 0).value(), 0u);

    const auto badge = [](Rect rect, float share) {
        return ui_kit::testing::painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter&) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {200, 200}}));
            paint_scene_badge(ui, rect, "A", toolkit::Response{}, studio_kit::rgb(0xFFAE59), false, share);
        });
    };
    // The smaller side decides: 25 × 40 draws nothing although it is tall enough, and 26 × 26 is
    // the first square that draws.
    EXPECT_TRUE(badge(Rect::from_min_size({10, 10}, {25, 40}), 1.0f).empty());
    EXPECT_FALSE(badge(Rect::from_min_size({10, 10}, {26, 26}), 1.0f).empty());

    // The 18 ticks are the 1.55-wide segments; share 0.5 lights nine, 0.53 the tenth by 0.54.
    const auto ticks = [&](float share) {
        std::vector<Color32> colours;
        // Ticks are told from the badge's other segments by stroke width alone, compared exactly,
        // so a new tick width in the badge has to be repeated here.
        for (const auto& s : only<toolkit::SegmentShape>(badge(Rect::from_min_size({10, 10}, {28, 28}), share)))
            if (s.stroke.width == 1.55f) colours.push_back(s.stroke.color);
        return colours;
    };
    const Color32 unlit = studio_kit::rgb(0x414650);
    const Color32 lit = studio_kit::rgb(0xFFAE59);
    const auto half = ticks(0.5f);
    // Must stop the test on a wrong count, because a tick is read by index 9 further down.
    ASSERT_EQ(half.size(), 18u);
    EXPECT_EQ(std::count(half.begin(), half.end(), lit), 9);
    EXPECT_EQ(std::count(half.begin(), half.end(), unlit), 9);
    EXPECT_EQ(ticks(0.53f)[9], studio_kit::mix_toward(unlit, lit, 0.53f * 18 - 9));
    const auto none = ticks(kNaN);
    EXPECT_EQ(std::count(none.begin(), none.end(), unlit), 18) << "a NaN share lights nothing";
}

TEST(ReportPieces, ToneBandsScenesAndLanes) {
    // Own −14 LUFS, other −12: a band's difference is corrected by the 2 dB louder other version.
    const MixReport own = report(-14, -1, {-20, -69, -30, -40});
    const MixReport other = report(-12, -1, {-17, -40, -30, -66.5f});
    const ToneDifferences d = compare_tone_bands(own, other);
    // Band 0 rises by −17 − (−20) = 3, less 2 for loudness, which leaves 1. Band 2 is equal in
    // both reports, so only the correction of −2 remains.
    EXPECT_FLOAT_EQ(*d[0], 1.0f);
    EXPECT_FALSE(d[1]) << "own band exactly at integrated − 55";
    EXPECT_FLOAT_EQ(*d[2], -2.0f);
    EXPECT_TRUE(d[3]) << "−66.5 is above −12 − 55";
    // The limit of −70 itself already counts as too quiet, and NaN must fall on the same side. One
    // unusable report is enough to empty all four bands, although the other one is still good.
    for (const float quiet : {-70.0f, -90.0f, kNaN}) {
        const ToneDifferences none = compare_tone_bands(report(quiet, -1, {-20, -20, -20, -20}), other);
        EXPECT_TRUE(std::none_of(none.begin(), none.end(), [](auto v) { return v.has_value(); })) << quiet;
    }

    // The patch and the index name the same factory preset, so the scene starts out identical to
    // it and each later change can be judged alone.
    Scene scene{factory_preset_patches()[3], 3};
    EXPECT_FALSE(scene_differs_from_preset(scene));
    set_patch_value(scene.patch, ParamId::Bypass, 1.0f);
    EXPECT_FALSE(scene_differs_from_preset(scene)) << "Bypass does not count";
    // x / 2 + 1 differs from x for any x but 2, so even an Amount of 0 moves. Bypass is still set
    // from the step before.
    set_patch_value(scene.patch, ParamId::Amount, patch_value(scene.patch, ParamId::Amount) * 0.5f + 1.0f);
    EXPECT_TRUE(scene_differs_from_preset(scene));
    EXPECT_TRUE(scene_differs_from_preset(Scene{default_patch(), std::nullopt}));
    EXPECT_TRUE(scene_differs_from_preset(Scene{default_patch(), 72}));

    // Both lanes start at 10 + 146 = 156. A height of 30 gives 3, raised to 4; a height of 200
    // gives 20, cut to 14, so the second lane runs from 44 to 216.
    const auto lanes = inset_lane_pair(10, 146, {Rect{{0, 0}, {500, 30}}, Rect{{0, 30}, {500, 230}}});
    EXPECT_EQ(lanes[0], (Rect{{156, 4}, {500, 26}})) << "at least 4";
    EXPECT_EQ(lanes[1], (Rect{{156, 44}, {500, 216}})) << "at most 14";
}

// ---- Scene strip --------------------------------------------------------------------------------------

TEST(SceneStrip, SlotsActionButtonAndBlendByWidth) {
    struct Case {
        float width;
        float slot;
        bool action;
    };
    // 0.305 × 400 = 122 is raised to 124, and 0.305 × 1100 = 335.5 is cut to 315. The last two
    // cases stand on either side of the strict 199 limit for the button.
    for (const Case c : {Case{400, 124, false}, Case{1100, 315, true}, Case{199.0f / 0.305f, 199, false},
                         Case{199.5f / 0.305f, 199.5f, true}}) {
        Harness harness;
        Centre centre;
        centre.size = {c.width, 300};
        centre.run(harness);
        const tt::FrameResult frame = centre.run(harness);
        const toolkit::Response* a = labelled_response(frame, slot_label(centre, 0));
        const toolkit::Response* b = labelled_response(frame, slot_label(centre, 1));
        ASSERT_TRUE(a && b) << c.width;
        EXPECT_NEAR(a->rect.width(), c.slot, 1e-3) << c.width;
        EXPECT_NEAR(b->rect.max.x, c.width, 1e-3);
        // Only the selected slot A can show the button here. Its label also depends on the blend,
        // so this lookup relies on the default program having a blend at one end of the range.
        EXPECT_EQ(node_labelled(frame, "Copy to other slot") != nullptr, c.action) << c.width;
        EXPECT_TRUE(*node_labelled(frame, slot_label(centre, 0))->selected);
        EXPECT_FALSE(*node_labelled(frame, slot_label(centre, 1))->selected);
        if (c.width == 1100) {
            const toolkit::Response* blend = labelled_response(frame, "Blend");
            ASSERT_NE(blend, nullptr);
            // 458 is 1100 less two slots of 315 and two gaps of 6. The tolerance leaves room for a
            // track that is narrower than the rectangle given to the drag.
            EXPECT_NEAR(blend->rect.max.x - blend->rect.min.x, 458.0f, 13.0f) << "the drag's track inside 458";
        }
    }
}

TEST(SceneStrip, ClicksPushSceneCommands) {
    struct Case {
        float blend;
        const char* label;
        ui_action::Audition action;
    };
    // Either end of the blend copies; a value between them keeps the blend.
    for (const Case c : {Case{0.0f, "Copy to other slot", report_command(audition::CopyScene{})},
                         Case{1.0f, "Copy to other slot", report_command(audition::CopyScene{})},
                         Case{0.25f, "Keep blend", report_command(audition::BakeMorph{})}}) {
        Harness harness;
        Centre centre;
        centre.size = {1100, 300};
        centre.view.program.program.morph = c.blend;
        const tt::FrameResult frame = centre.run(harness);
        ASSERT_NE(node_labelled(frame, c.label), nullptr) << c.blend;
        centre.run(harness, tt::click(centre_of(frame, c.label)));
        // Comparing the whole list also proves that a click on the button does not reach the slot
        // beneath it, which would add a SelectScene.
        EXPECT_EQ(centre.actions, (UiActions{c.action})) << c.blend;
    }
    Harness harness;
    Centre centre;
    const tt::FrameResult frame = centre.run(harness);
    // B is not selected, so it has no action button and the click lands on the slot itself.
    centre.run(harness, tt::click(centre_of(frame, slot_label(centre, 1))));
    EXPECT_EQ(centre.actions, (UiActions{report_command(audition::SelectScene{SceneSlot::B})}));
}

TEST(SceneStrip, BlendDragIsOneGestureAndHoverShowsTheShares) {
    Harness harness;
    Centre centre;
    centre.size = {1100, 300};
    centre.view.program.program.morph = 0.2f;
    const tt::FrameResult first = centre.run(harness);
    const toolkit::Response* blend = labelled_response(first, "Blend");
    ASSERT_NE(blend, nullptr);
    const float y = 0.5f * (blend->rect.min.y + blend->rect.max.y);
    // `t` is a position along the drag's rectangle, not a blend value: the track may be inset, so
    // the test makes no claim about the exact values sent.
    const auto at = [&](float t) { return Vec2{blend->rect.min.x + t * blend->rect.width(), y}; };
    UiActions all;
    // One frame each for press, two moves and release. The view's blend stays at 0.2 throughout,
    // because nothing applies the commands.
    for (std::vector<toolkit::Event> events :
         {std::vector<toolkit::Event>{tt::move_to(at(0.2f)), tt::button_down(at(0.2f))},
          std::vector<toolkit::Event>{tt::move_to(at(0.35f))}, std::vector<toolkit::Event>{tt::move_to(at(0.6f))},
          std::vector<toolkit::Event>{tt::button_up(at(0.6f))}}) {
        centre.run(harness, std::move(events));
        all.insert(all.end(), centre.actions.begin(), centre.actions.end());
    }
    // BeginEdit, one SetMorph for each of the two moves, and CommitEdit.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all.front(), UiAction(report_command(audition::BeginEdit{})));
    EXPECT_EQ(all.back(), UiAction(report_command(audition::CommitEdit{})));
    // Anything but SetMorph between the ends would split the gesture, for example a second
    // BeginEdit or an early commit.
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        const auto* set = std::get_if<ui_action::Audition>(&all[i]);
        ASSERT_TRUE(set && std::holds_alternative<audition::SetMorph>(set->command)) << i;
    }

    centre.view.program.program.morph = 0.254f;
    centre.run(harness, {tt::move_to(at(0.5f))});
    // Time passes while the pointer rests on the drag, then a frame without events must show the
    // text.
    harness.advance(2.0);
    EXPECT_TRUE(shows(centre.run(harness), "Blend    A 75%   ·   B 25%"));
}

TEST(SceneStrip, BlendHoverTextRoundsAndSaturates) {
    struct Case {
        ui_kit::LanguageCode language;
        float blend;
        const char* text;
    };
    // −0.3 and NaN both end at 0 and 1.7 is held at 100, so the shares still add up. German puts a
    // no-break space before the percent sign, which an ordinary space would not match.
    for (const Case c : {Case{ui_kit::language::English, 0.254f, "Blend    A 75%   ·   B 25%"}, Case{ui_kit::language::English, 0.0f, "Blend    A 100%   ·   B 0%"},
                         Case{ui_kit::language::English, -0.3f, "Blend    A 100%   ·   B 0%"}, Case{ui_kit::language::English, kNaN, "Blend    A 100%   ·   B 0%"},
                         Case{ui_kit::language::English, 1.7f, "Blend    A 0%   ·   B 100%"},
                         Case{ui_kit::language::German, 0.5f, "Überblendung    A 50\u00a0%   ·   B 50\u00a0%"}}) {
        EXPECT_EQ(blend_hover_text(c.language, c.blend), c.text) << c.blend;
    }
}

// ---- Header states ------------------------------------------------------------------------------------

TEST(ReportCentre, HeaderShowsProgressThenAssistStripThenScenes) {
    Harness harness;
    Centre centre;
    // A session and an armed assistant are set together to pin the precedence: progress wins over
    // the assist strip, and the scenes show only when neither applies.
    centre.open_session();
    centre.view.mix_assist_armed = true;
    tt::FrameResult frame = centre.run(harness);
    EXPECT_TRUE(shows(frame, "Analyzing"));
    EXPECT_EQ(node_labelled(frame, slot_label(centre, 0)), nullptr) << "armed: no scene strip even with a session";
    EXPECT_EQ(node_labelled(frame, "My version"), nullptr);

    centre.view.mix_assist_armed = false;
    centre.view.my_version = true;
    frame = centre.run(harness);
    ASSERT_NE(node_labelled(frame, "My version"), nullptr);
    // The analysis panel below shows but does not react while the user's own version plays.
    size_t below = 0;
    // Nodes that begin inside the 38-point header are skipped, as are those without a response.
    // The count makes sure the loop has checked something and did not pass on an empty panel.
    for (const toolkit::AccessNode& node : frame.access.nodes) {
        const toolkit::Response* r = frame.response(node.id);
        if (!r || r->rect.min.y < kHeaderStripHeight) continue;
        ++below;
        EXPECT_FALSE(node.enabled) << node.label;
    }
    EXPECT_GT(below, 0u);

    // `my_version` stays true here, so the scenes must return on the session's end alone, whatever
    // that flag says.
    centre.view.proposals.reset();
    frame = centre.run(harness);
    EXPECT_NE(node_labelled(frame, slot_label(centre, 0)), nullptr);
}

TEST(AssistProgress, MessagePercentageAndLine) {
    struct Case {
        bool hosted;
        bool live;
        bool job_active;
        float progress;
        const char* text;
        float line;  // fraction of the strip; 0 for none
    };
    // 0.999 reads 99%, not 100%, so the figure is cut and not rounded and cannot announce the end
    // early. A progress of 0.5 without an active job shows neither figure nor line.
    for (const Case c : {Case{false, true, false, 0, "Play some music into the input", 0},
                         Case{true, false, false, 0, "Start playback in your host", 0},
                         Case{false, false, true, 0.999f, "Analyzing    99%", 0.999f},
                         Case{false, false, false, 0.5f, "Analyzing", 0}, Case{false, false, true, 0, "Analyzing", 0}}) {
        Harness harness;
        Centre centre;
        centre.view.mix_assist_armed = true;
        centre.view.hosted = c.hosted;
        centre.view.live = c.live;
        centre.view.job_active = c.job_active;
        centre.view.progress = c.progress;
        const tt::FrameResult frame = centre.run(harness);
        EXPECT_TRUE(shows(frame, c.text)) << c.text;
        const toolkit::AccessNode* node = node_labelled(frame, c.text);
        ASSERT_NE(node, nullptr) << c.text;
        EXPECT_EQ(node->role, toolkit::AccessRole::ProgressIndicator);
        // Remains 0 when no matching segment is found, which is just what the cases without a line
        // expect.
        float line = 0;
        for (const auto& s : only<toolkit::SegmentShape>(frame_shapes(frame))) {
            // The line is recognised by its 2-point stroke at y = 37, one point above the header's
            // lower edge.
            if (s.stroke.width == 2.0f && s.a.y == kHeaderStripHeight - 1.0f) line = (s.b.x - s.a.x) / centre.size.x;
        }
        EXPECT_NEAR(line, c.line, 1e-5) << c.text;
    }
    Harness harness;
    Centre centre;
    centre.view.mix_assist_armed = true;
    const tt::FrameResult frame = centre.run(harness);
    centre.run(harness, tt::click(centre_of(frame, "Cancel")));
    EXPECT_EQ(centre.actions, (UiActions{ui_action::CloseMixAssist{}}));
}

TEST(AssistStrip, SegmentsApplyAndComparisonToggle) {
    Harness harness;
    Centre centre;
    centre.size = {600, 300};
    centre.open_session();
    // Proposals count from 0 as Balanced, Warm, Punchy. Punchy is chosen, yet it must not look
    // selected while the user's own version plays, and Apply is disabled for the same reason.
    centre.view.proposal_selected = 2;
    centre.view.my_version = true;
    tt::FrameResult frame = centre.run(harness);
    EXPECT_TRUE(*node_labelled(frame, "My version")->selected);
    EXPECT_FALSE(*node_labelled(frame, "Punchy")->selected);
    EXPECT_FALSE(node_labelled(frame, "Apply")->enabled);
    // Spacing 7 at exactly 600 wide.
    EXPECT_FLOAT_EQ(labelled_response(frame, "End preview")->rect.min.x - labelled_response(frame, "Apply")->rect.max.x, 7.0f);

    struct Click {
        const char* label;
        UiActions actions;
    };
    // The actions are not fed back into the view, so the three clicks all meet the same state. A
    // fresh frame before each one gives the current position of its target.
    for (const Click& c : {Click{"Warm", {ui_action::SelectProposal{1}}}, Click{"My version", {ui_action::CompareMyVersion{1}}},
                           Click{"End preview", {ui_action::CloseMixAssist{}}}}) {
        frame = centre.run(harness);
        centre.run(harness, tt::click(centre_of(frame, c.label)));
        EXPECT_EQ(centre.actions, c.actions) << c.label;
    }
    centre.view.my_version = false;
    frame = centre.run(harness);
    centre.run(harness, tt::click(centre_of(frame, "Apply")));
    EXPECT_EQ(centre.actions, (UiActions{ui_action::KeepProposal{}}));

    // Another tab than the overview is selected first, so the test can tell that opening the
    // comparison leaves the tab alone while Spectrum changes it.
    centre.page.stage_tabs.selected = kImageTab;
    frame = centre.run(harness);
    centre.run(harness, tt::click(centre_of(frame, "Show changes")));
    EXPECT_TRUE(centre.page.comparison_shown);
    EXPECT_EQ(centre.page.stage_tabs.selected, kImageTab);
    frame = centre.run(harness);
    centre.run(harness, tt::click(centre_of(frame, "Spectrum")));
    EXPECT_FALSE(centre.page.comparison_shown);
    EXPECT_EQ(centre.page.stage_tabs.selected, kOverviewTab) << "back on the spectrum page";
}

TEST(AssistStrip, NarrowStripSharesTheAreaEvenly) {
    Harness harness;
    Centre centre;
    centre.size = {330, 300};
    centre.open_session();
    centre.run(harness);
    const tt::FrameResult frame = centre.run(harness);
    // The four segments give up their natural widths here and split the area, so equal widths
    // despite labels of different length are the point of the test.
    const float first = labelled_response(frame, "My version")->rect.width();
    EXPECT_LT(first, 65.0f);
    for (const char* label : {"Balanced", "Warm", "Punchy"}) EXPECT_FLOAT_EQ(labelled_response(frame, label)->rect.width(), first);
    // The 4 is the row's spacing at this width, against 7 in a strip of 600; the other 2 are the
    // selector's own margin.
    EXPECT_FLOAT_EQ(labelled_response(frame, "Punchy")->rect.max.x, labelled_response(frame, "Show changes")->rect.min.x - 4.0f - 2.0f)
        << "the selector ends 2 before the row's remaining space";
}

// ---- Comparison panel ---------------------------------------------------------------------------------

TEST(ComparisonPanel, CompactThresholdsAndNotices) {
    // One short side is enough: 599 fails on width and 314 on height, while 600 × 315 just reaches
    // the full layout.
    EXPECT_TRUE(comparison_is_compact({599, 400}));
    EXPECT_TRUE(comparison_is_compact({700, 314}));
    EXPECT_FALSE(comparison_is_compact({600, 315}));

    struct Case {
        std::optional<ComparisonOutcome> results;
        bool running;
        const char* notice;
    };
    // A comparison that ended in an error reads the same as one that was not started; only a
    // running one has its own notice.
    for (const Case& c : {Case{std::nullopt, false, "Comparison unavailable"}, Case{std::nullopt, true, "Measuring both versions"},
                          Case{ComparisonOutcome{EngineError::Cancelled}, false, "Comparison unavailable"}}) {
        Harness harness;
        Centre centre;
        centre.open_session(c.results);
        // Has to follow open_session, which creates the proposals this flag lives in.
        centre.view.proposals->comparison_running = c.running;
        centre.page.comparison_shown = true;
        EXPECT_TRUE(shows(centre.run(harness), c.notice)) << c.notice;
    }
}

// With the proposal 2 dB louder the bands come out as 1.96 − 2 = −0.04, 11 − 2 = 9 and 0 − 2 = −2.
// The last is absent, since −80 lies below −12 − 55 = −67.
SharedReportPair fixture_reports(float proposal_peak) {
    return std::make_shared<const ReportPair>(ReportPair{report(-14, -1.2f, {-20, -25, -30, -40}),
                                                         report(-12, proposal_peak, {-18.04f, -14, -30, -80})});
}

TEST(ComparisonPanel, ExcerptControlStatsAndToneBand) {
    Harness harness;
    Centre centre;
    centre.size = {800, 420};
    centre.open_session(ComparisonOutcome{fixture_reports(0.3f)});
    centre.page.comparison_shown = true;
    // Off by 0.01 in loudness alone, which is enough for the excerpt to count as not selected. The
    // click then sends the session's exact passage.
    centre.view.selection = Passage{0.2f, 0.4f, -14.01f};
    tt::FrameResult frame = centre.run(harness);
    ASSERT_NE(node_labelled(frame, "Play excerpt"), nullptr) << "a selection that differs only in loudness";
    centre.run(harness, tt::click(centre_of(frame, "Play excerpt")));
    EXPECT_EQ(centre.actions, (UiActions{ui_action::SetSelection{Passage{0.2f, 0.4f, -14.0f}}}));

    // The selection now equals the passage exactly, so with playback running the same control
    // offers Pause and sends PlayPause instead of a new selection.
    centre.view.selection = Passage{0.2f, 0.4f, -14.0f};
    centre.view.playing = true;
    frame = centre.run(harness);
    centre.run(harness, tt::click(centre_of(frame, "Pause")));
    EXPECT_EQ(centre.actions, (UiActions{ui_action::PlayPause{}}));
    EXPECT_TRUE(shows(frame, "Excerpt  00:20.0 – 00:40.0"));
    EXPECT_TRUE(shows(frame, "Tuned to this track   ·   "));

    // Bands: −0.04 reads 0.0 in the positive colour, 9 dB draws the full 4-dB bar, an absent band "—".
    const ReportColours colours = report_colours(true);
    const auto dots = only<toolkit::CircleShape>(frame_shapes(frame));
    std::vector<toolkit::CircleShape> bars;
    for (const auto& d : dots)
        if (d.radius == 2.6f) bars.push_back(d);
    // Three dots for four bands, because the absent one draws none.
    ASSERT_EQ(bars.size(), 3u);
    const float column = (800.0f - 46.0f) / 4.0f;
    EXPECT_EQ(bars[0].fill, colours.accent);
    // The second band's centre is 1.5 columns past the 23-point margin, and a full deflection is
    // 0.4 of a column. With columns of 188.5 the dot sits at 381.15.
    EXPECT_NEAR(bars[1].center.x, 23.0f + 1.5f * column + 0.4f * column, 1e-3);
    EXPECT_EQ(bars[2].fill, colours.negative) << "−2 dB";
    // A value that rounds to zero loses its minus sign and takes no plus either.
    EXPECT_EQ(tone_value_text(ui_kit::language::English, -0.04f), "0.0 dB");
    EXPECT_EQ(tone_value_text(ui_kit::language::English, 9.0f), "+9.0 dB");
    EXPECT_EQ(tone_value_text(ui_kit::language::German, std::nullopt), "—");

    // The proposal's true peak above 0 dBTP in the Warm colour; its legend selects the proposal.
    bool warm_peak = false;
    for (const auto& text : studio_test::text_shapes(frame)) {
        if (text.galley->job.text == "0.3 dBTP") warm_peak = text.galley->job.sections.front().format.color == colours.warm;
    }
    EXPECT_TRUE(warm_peak);
    const toolkit::AccessNode* proposal = nullptr;
    // The line break tells the legend entry from the assist strip's segment, whose label is plain
    // "Balanced". The pointer reaches into `frame`, so `frame` must not be assigned again while it
    // is in use.
    for (const auto& node : frame.access.nodes)
        if (node.label.starts_with("Balanced\n")) proposal = &node;
    ASSERT_NE(proposal, nullptr);
    EXPECT_TRUE(*proposal->selected);
    centre.view.proposal_selected = 0;
    const toolkit::Response* row = frame.response(proposal->id);
    centre.run(harness, tt::click((row->rect.min + row->rect.max) * 0.5f));
    EXPECT_EQ(centre.actions, (UiActions{ui_action::SelectProposal{0}}));
}

TEST(ComparisonPanel, StatsNeedMoreThan48PointsAndBypassOffersResume) {
    // These are heights of the panel itself, so the header is added to the size. At 560 wide the
    // panel is compact whatever its height.
    for (const float height : {150.0f, 151.0f}) {
        Harness harness;
        Centre centre;
        centre.size = {560, height + kHeaderStripHeight};
        centre.open_session(ComparisonOutcome{fixture_reports(-1.0f)});
        centre.page.comparison_shown = true;
        const tt::FrameResult frame = centre.run(harness);
        bool legend = false;
        for (const auto& node : frame.access.nodes) legend = legend || node.label.starts_with("Balanced\n");
        EXPECT_EQ(legend, height == 151.0f) << height;
        // The −0.04 of the first band reads 0.0, and the absent fourth band shows a dash.
        EXPECT_TRUE(shows(frame, "Bass   0.0 dB")) << "the tone band either way";
        EXPECT_TRUE(shows(frame, "Treble   —"));
    }

    for (const bool my_version : {false, true}) {
        Harness harness;
        Centre centre;
        centre.open_session(ComparisonOutcome{fixture_reports(-1.0f)});
        centre.page.comparison_shown = true;
        centre.view.my_version = my_version;
        set_patch_value(centre.view.program.effective, ParamId::Bypass, 1.0f);
        const tt::FrameResult frame = centre.run(harness);
        // Resuming is offered only while a proposal is heard; during the user's own version the
        // bypassed program must not bring up the button.
        EXPECT_EQ(node_labelled(frame, "Resume processing") != nullptr, !my_version);
        if (my_version) continue;
        centre.run(harness, tt::click(centre_of(frame, "Resume processing")));
        // Resume sets Bypass to 0 through an ordinary value command, with no action of its own.
        EXPECT_EQ(centre.actions, (UiActions{report_command(audition::SetValue{0.0f, ParamId::Bypass})}));
    }
}

}  // namespace veltrane::report_centre_tests
