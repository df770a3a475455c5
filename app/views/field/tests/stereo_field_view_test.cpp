// The Image page in harness frames: its layout, the listening switch, the width drag, the hover texts and
// readouts in English and German, and what it reads from the engine's analyses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/state/ui_action.h"
#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/edit_actions.h"
#include "app/views/field/field_geometry.h"
#include "app/views/field/field_texts.h"
#include "app/views/field/fold_down_layout.h"
#include "app/views/field/stereo_field_view.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Rect;
using toolkit::Vec2;
using toolkit::WidgetId;

constexpr ui_kit::LanguageCode kGerman = 5;
const Rect kScreen{{0, 0}, {1200, 600}};

// Runs the page frame after frame on one harness. The actions pile up over all frames, since
// show() does not clear them, and none is applied to the view: a click or drag is reported but
// leaves the patch and the listening mode as the test set them. The view holds a pointer to this
// rig's own live state, so a copied rig would still read the original's.
struct FieldRig {
    th::Harness harness;
    th::FrameResult frame;
    LiveViewState live = create_live_view_state();
    StudioView view;
    Rect page{{0, 0}, {1000, 500}};
    UiActions actions;
    // Placeholder until the first show(), which stores the real root id; senses() and node()
    // derive their ids from it and mean nothing before that.
    WidgetId root = WidgetId::from_number(0);

    FieldRig() {
        view.program.effective = default_patch();
        view.live_view = &live;
        harness.base_input().screen_rect = kScreen;
    }
    FieldPageLayout layout() const { return field_page_layout(page); }
    // Each call replaces the frame result, so a node pointer taken from an earlier frame must not
    // be used after the next show().
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at(kScreen));
            root = ui.id();
            stereo_field_view(ui, view, page, actions, {});
        });
    }
    // True if the widget registered in the last frame, which is how the tests tell the stereo
    // layout from the fold-down one.
    bool senses(std::string_view id) const { return frame.responses.contains(root.child(id).value()); }
    const toolkit::AccessNode* node(std::string_view id) const { return frame.access.node(root.child(id)); }
    std::vector<AuditionCommand> edits() const { return audition_commands(actions); }
    std::vector<ui_action::SetMonitoring> monitoring() const {
        std::vector<ui_action::SetMonitoring> found;
        for (const UiAction& a : actions) {
            if (const auto* m = std::get_if<ui_action::SetMonitoring>(&a)) found.push_back(*m);
        }
        return found;
    }
    // Tells only that something was painted on the tooltip layer. The wording is not compared; the
    // strings streamed after these checks are just failure messages.
    bool tooltip_shown() const {
        for (const auto& layer : frame.shapes) {
            if (layer.layer.order == toolkit::LayerOrder::Tooltip && !layer.shapes.empty()) return true;
        }
        return false;
    }
    // Rests the pointer at `p` past the tooltip delay.
    void rest_at(Vec2 p) {
        // The clock moves on after the pointer has arrived, and the later frames carry no events,
        // so the pointer counts as resting for the whole second.
        show({th::move_to(p)});
        harness.advance(1.0);
        show();
        show();
    }
};

TEST(FieldPage, LayoutAtItsOffsets) {
    const FieldPageLayout wide = field_page_layout(Rect{{0, 0}, {1000, 500}});
    // The divider stands at 46 % of the page width.
    EXPECT_FLOAT_EQ(wide.divider, 460);
    // Centred in the part right of the divider: (460 + 1000)/2 = 730, with 96 to either side.
    EXPECT_EQ(wide.listen_switch, (Rect{{634, 8}, {826, 36}})) << "192 wide at most";
    EXPECT_EQ(wide.plot, (Rect{{24, 39}, {436, 464}}));
    // The largest square in the plot, centred. The plot is 412 × 425, so the side is 412 and the
    // spare 13 is split into 6.5 above and below.
    EXPECT_EQ(wide.scope, (Rect{{24, 45.5f}, {436, 457.5f}}));
    EXPECT_EQ(wide.field, (Rect{{510, 42}, {975, 463}}));
    EXPECT_EQ(wide.lanes, (Rect{{58, 48}, {442, 457}}));
    EXPECT_EQ(wide.spectrum, (Rect{{492, 66}, {976, 465}}));
    EXPECT_FALSE(wide.narrow);

    struct Case {
        float page_width;
        float switch_width;
        bool narrow;
    };
    // The switch takes the part right of the divider less 16, held between 100 and 192. A page of
    // 280 leaves 151.2 − 16 = 135.2, while one of 200 leaves 92 and gets the minimum. The page
    // turns narrow below 620, which itself is still wide.
    for (const Case c : {Case{600, 192, true}, Case{620, 192, false}, Case{280, 135.2f, true}, Case{200, 100, true}}) {
        // The page starts at x = 100 here, so a layout that ignored the page's offset would fail.
        const FieldPageLayout l = field_page_layout(Rect{{100, 0}, {100 + c.page_width, 400}});
        EXPECT_NEAR(l.listen_switch.width(), c.switch_width, 1e-3) << c.page_width;
        EXPECT_NEAR(0.5f * (l.listen_switch.min.x + l.listen_switch.max.x), 0.5f * (l.divider + 100 + c.page_width), 1e-3);
        EXPECT_EQ(l.narrow, c.narrow) << c.page_width;
        EXPECT_EQ(l.lanes.min.x, 100 + (c.narrow ? 34.0f : 58.0f)) << c.page_width;
    }
    const FieldPageLayout tall = field_page_layout(Rect{{0, 0}, {400, 900}});
    EXPECT_EQ(tall.scope.width(), tall.plot.width()) << "the width when it is the smaller side";

    FieldRig rig;
    rig.show();
    // The divider is the first segment painted, inset by 16 at both ends of the 500 high page.
    const auto lines = ui_kit::testing::only<toolkit::SegmentShape>(ui_kit::testing::frame_shapes(rig.frame));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().a, (Vec2{460, 16}));
    EXPECT_EQ(lines.front().b, (Vec2{460, 484}));
}

TEST(FieldPage, ListenSwitchItems) {
    // Two widths either side of the limit: icons appear from 170 on, and below it the labels stand
    // alone.
    for (const auto& [width, icons] : {std::pair{169.9f, false}, {170.0f, true}}) {
        const auto items = listen_segment_items(0, width);
        EXPECT_EQ(items[0].label, "Stereo");
        EXPECT_EQ(items[1].label, "Mono");
        EXPECT_EQ(static_cast<int>(items[0].icon), icons ? 121 : ui_kit::kNoIcon) << width;
        EXPECT_EQ(static_cast<int>(items[1].icon), icons ? 122 : ui_kit::kNoIcon) << width;
        EXPECT_TRUE(items[0].enabled && items[1].enabled);
    }
    EXPECT_EQ(listen_segment_items(kGerman, 192)[0].label, "Stereo");
}

// Monitoring is sent as a pair of compare and mode. The switch changes only the mode, so the
// compare value already in the view has to be sent back with it.
TEST(FieldPage, ListenSwitchMonitorsAndKeepsTheCompareByte) {
    struct Case {
        const char* what;
        uint8_t mode_before;
        bool click_mono;
        uint8_t mode_after;
    };
    const Case cases[] = {{"stereo to mono", 0, true, 1},
                          {"mono to stereo", 1, false, 0},
                          {"side only to mono", 2, true, 1},
                          {"delta to stereo", 3, false, 0}};
    for (const Case& c : cases) {
        FieldRig rig;
        rig.view.compare = 1;
        rig.view.listen_mode = c.mode_before;
        const Rect s = rig.layout().listen_switch;
        // A fifth of the width in from either end falls well inside the wanted half: x = 672.4 for
        // Stereo or 787.6 for Mono on the 192 wide switch.
        const Vec2 p{c.click_mono ? s.max.x - 0.2f * s.width() : s.min.x + 0.2f * s.width(), 0.5f * (s.min.y + s.max.y)};
        rig.show();
        rig.show(th::click(p));
        // One click gives exactly one action, also from modes 2 and 3, which neither of the two
        // items stands for.
        ASSERT_EQ(rig.monitoring().size(), 1u) << c.what;
        EXPECT_EQ(rig.monitoring()[0], (ui_action::SetMonitoring{1, c.mode_after})) << c.what;
    }
    FieldRig rig;
    const Rect s = rig.layout().listen_switch;
    rig.rest_at({s.min.x + 10, s.min.y + 10});
    EXPECT_TRUE(rig.tooltip_shown()) << "Monitor only. The exported mix stays stereo.";
}

TEST(FieldPage, BypassMutesTheSwitchAndShowsTheStereoLayout) {
    FieldRig rig;
    // Bypass wins over the listening mode: with mode 1 set the page still shows the stereo layout.
    set_patch_value(rig.view.program.effective, ParamId::Bypass, 1.0f);
    rig.view.listen_mode = 1;
    const Rect s = rig.layout().listen_switch;
    rig.show();
    // Both halves are clicked, so neither the selected item nor the other one may send anything.
    rig.show(th::click({s.max.x - 20, s.min.y + 14}));
    rig.show(th::click({s.min.x + 20, s.min.y + 14}));
    EXPECT_TRUE(rig.monitoring().empty());
    EXPECT_TRUE(rig.senses("field-inspect"));
    EXPECT_FALSE(rig.senses("vlt.fold.waves"));
    rig.rest_at({s.min.x + 10, s.min.y + 10});
    EXPECT_TRUE(rig.tooltip_shown()) << "the disabled switch explains itself";

    // The listening mode is still 1, so lifting the bypass is enough to bring the fold-down layout
    // back.
    rig.view.program.effective = default_patch();
    rig.show();
    EXPECT_TRUE(rig.senses("vlt.fold.waves"));
    EXPECT_TRUE(rig.senses("vlt.fold.spectrum"));
    EXPECT_FALSE(rig.senses("field-inspect"));
    // Only mode 1 selects the fold-down; the other three share the stereo layout.
    for (const uint8_t mode : {0, 2, 3}) {
        rig.view.listen_mode = mode;
        rig.show();
        EXPECT_TRUE(rig.senses("field-inspect")) << int{mode};
        EXPECT_FALSE(rig.senses("vlt.fold.waves")) << int{mode};
    }
}

TEST(FieldPage, WidthDragEditsWidth) {
    struct Case {
        const char* what;
        bool shift;
        float k;
    };
    // k is the change in Width per point of travel: 1, or a tenth with Shift held.
    for (const Case& c : {Case{"plain", false, 1.0f}, Case{"Shift", true, 0.1f}}) {
        SCOPED_TRACE(c.what);
        FieldRig rig;
        set_patch_value(rig.view.program.effective, ParamId::Width, 120.0f);
        rig.harness.base_input().modifiers.shift = c.shift;
        const Vec2 p{200, 250};
        rig.show({th::move_to(p), th::button_down(p)});
        EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::ResizeHorizontal);
        // This first move starts the drag and its 8 points do not count. Of the 38 points in all
        // 30 remain, giving 150, or 123 with Shift. The vertical 3 has no effect.
        rig.show({th::move_to(p + Vec2{8, 3})});
        rig.show({th::move_to(p + Vec2{38, 3})});
        rig.show({th::button_up(p + Vec2{38, 3})});
        const auto edits = rig.edits();
        // The whole gesture is one bracket of begin, value and commit.
        ASSERT_EQ(edits.size(), 3u);
        EXPECT_TRUE(std::holds_alternative<audition::BeginEdit>(edits[0]));
        const auto& set = std::get<audition::SetValue>(edits[1]);
        EXPECT_EQ(set.id, ParamId::Width);
        EXPECT_NEAR(set.value, 120.0f + c.k * 30.0f, 1e-4);
        EXPECT_TRUE(std::holds_alternative<audition::CommitEdit>(edits[2]));
        const toolkit::AccessNode* node = rig.node("field-width");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, toolkit::AccessRole::Slider);
        EXPECT_EQ(node->label, parameter_label(0, ParamId::Width));
        // The value still reads 120 because the rig does not apply the edits to the patch.
        EXPECT_EQ(node->value, format_parameter_value(0, ParamId::Width, 120.0f));
    }
    // A double click beside the square, still on the plot area: Width 100 alone.
    FieldRig rig;
    // Starts away from 100, so that the reset is a real change.
    set_patch_value(rig.view.program.effective, ParamId::Width, 60.0f);
    // Inside the plot, which begins at y = 39, but above the square, which begins at 45.5. The
    // sensitive area is the plot and not just the square.
    const Vec2 beside{30, 41};
    ASSERT_FALSE(rig.layout().scope.contains(beside));
    rig.show(th::click(beside));
    rig.show(th::click(beside));
    const auto edits = rig.edits();
    // The reset is a single value without a begin or commit around it, unlike the drag.
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(std::get<audition::SetValue>(edits[0]).value, 100.0f);
    rig.rest_at({200, 250});
    EXPECT_TRUE(rig.tooltip_shown()) << "Drag to change stereo width";
}

TEST(FieldPage, TextsInEnglishAndGerman) {
    EXPECT_EQ(stereo_field_title(0, false), "Stereo field");
    EXPECT_EQ(stereo_field_title(0, true), "Stereo field   \u00B7   Original");
    EXPECT_EQ(stereo_field_title(kGerman, true), "Stereofeld   \u00B7   Original");
    EXPECT_EQ(width_readout(0, 120), "Width   120%");
    EXPECT_EQ(frequency_axis_label(0, 200), "200 Hz");
    EXPECT_EQ(frequency_axis_label(kGerman, 20000), "20 kHz");

    // Band 24 sits at 680 Hz; energies (1, 1, 0.5): level 0 dB, a quarter of side energy, −1.2 dB in mono.
    EXPECT_EQ(field_band_hover_text(0, 24, {1, 1, 0.5f}), "680 Hz   0.0 dB\nSide energy    25%\nMono change    -1.2 dB");
    // German uses a decimal comma and puts a no-break space before the percent sign. The change
    // comes from mid = 2/4 + 0.5/2 = 0.75 of a total of 1, which is −1.25 dB and prints as −1.2.
    EXPECT_EQ(field_band_hover_text(kGerman, 24, {1, 1, 0.5f}),
              "680 Hz   0,0 dB\nSeitenanteil    25\u00A0%\nMono-Änderung    -1,2 dB");
    // Silence has no share or ratio to compute, so both readings fall back to zero while the level
    // shows minus infinity.
    EXPECT_EQ(field_band_hover_text(0, 0, {0, 0, 0}), "21 Hz   \u2212\u221E dB\nSide energy    0%\nMono change    0.0 dB");

    // With no frame under the pointer the title stands alone.
    EXPECT_EQ(fold_lanes_hover_text(0, "Mono fold-down", std::nullopt), "Mono fold-down");
    // The frame holds left, right and mono as amplitudes, so 0.5 reads 20 · log10(0.5) = −6.0 dB,
    // and zero reads minus infinity.
    EXPECT_EQ(fold_lanes_hover_text(0, "Original", studio_kit::FoldFrame{0.5f, 1.0f, 0.0f}),
              "Original\nL    -6.0 dB\nR    0.0 dB\nMono    \u2212\u221E dB");
    EXPECT_EQ(fold_lanes_hover_text(kGerman, "Original", studio_kit::FoldFrame{0.5f, 1.0f, 0.25f}),
              "Original\nL    -6,0 dB\nR    0,0 dB\nMono    -12,0 dB");

    EXPECT_EQ(fold_band_hover_text(0, std::nullopt, {}), "Lost in mono");
    EXPECT_EQ(fold_band_hover_text(kGerman, std::nullopt, {}), "In Mono verloren");
    // The first line gives the difference of the two levels, −16.5 − (−10) = −6.5 dB.
    EXPECT_EQ(fold_band_hover_text(0, 40, {-10, -16.5f}), "6.80 kHz    -6.5 dB\nStereo   -10.0 dB\nMono   -16.5 dB");
    // A mono level on the −120 floor is reported as cancelled instead of as a loss of 110 dB.
    EXPECT_EQ(fold_band_hover_text(kGerman, 40, {-10, -120}), "6,80 kHz    Ausgelöscht\nStereo   -10,0 dB\nMono   \u2212\u221E dB");
    // When the stereo level is itself down at −110 there is nothing to lose: a dash replaces the
    // difference and both levels read minus infinity.
    EXPECT_EQ(fold_band_hover_text(0, 0, {-110, -120}), "21 Hz    \u2014\nStereo   \u2212\u221E dB\nMono   \u2212\u221E dB");

    struct Readout {
        FoldSummary summary;
        const char* english;
        const char* german;
        bool warns;
    };
    // Each limit is tested from both sides. Below −60 the number gives way to words, while −60
    // itself is still printed. −0.04 rounds to 0.0 and must not keep its minus sign. The warning
    // starts strictly below −6, so −6.0 and −6.01 print alike but only the second warns.
    const Readout readouts[] = {
        {{false, 0, {}}, "\u2014", "\u2014", false},
        {{true, -60.01f, {}}, "Cancelled out", "Ausgelöscht", true},
        {{true, -60.0f, {}}, "-60.0 dB", "-60,0 dB", true},
        {{true, -0.04f, {}}, "0.0 dB", "0,0 dB", false},
        {{true, -0.06f, {}}, "-0.1 dB", "-0,1 dB", false},
        {{true, -6.0f, {}}, "-6.0 dB", "-6,0 dB", false},
        {{true, -6.01f, {}}, "-6.0 dB", "-6,0 dB", true},
    };
    for (const Readout& r : readouts) {
        EXPECT_EQ(mono_change_readout(0, r.summary), r.english) << r.summary.mono_change;
        EXPECT_EQ(mono_change_readout(kGerman, r.summary), r.german) << r.summary.mono_change;
        EXPECT_EQ(mono_change_warns(r.summary), r.warns) << r.summary.mono_change;
    }
}

TEST(FieldPage, HoverTextsAreTheAccessibleLabels) {
    FieldRig rig;
    rig.view.language = kGerman;
    // Per band the total is 1e-3, or −30 dB, and mid is half of it, or −33 dB; the spectrum label
    // at the end of the test shows these figures.
    for (size_t k = 0; k < kSpectrumBands; ++k) rig.live.displayed_processed.bands[k] = {1e-3f, 1e-3f, 0.0f};
    rig.show();
    // No pointer on the field yet, so the label is the general title.
    EXPECT_EQ(rig.node("field-inspect")->label, "Stereo nach Frequenz");
    const FieldPageLayout l = rig.layout();
    // 30.5 / 48 is the middle of band 30, clear of the boundaries to its neighbours.
    const Vec2 on_row = field_position(l.field, 30.5f / 48.0f, 0.95f);
    rig.show({th::move_to(on_row)});
    const auto points = band_field_points(rig.live.displayed_processed.bands);
    // The expected band is looked up with the page's own hit test rather than fixed at 30, so the
    // check is that label and hit test agree.
    const auto band = field_band_at({l.field, {}}, on_row.x, on_row.y, points, 48);
    ASSERT_TRUE(band);
    EXPECT_EQ(rig.node("field-inspect")->label, field_band_hover_text(kGerman, *band, {1e-3f, 1e-3f, 0.0f}));

    rig.view.listen_mode = 1;
    // One point inside the left edge lies the oldest frame. The history is empty, so that frame is
    // padding and all three levels read minus infinity.
    rig.show({th::move_to({l.lanes.min.x + 1, 200})});
    EXPECT_EQ(rig.node("vlt.fold.waves")->label, "Mono-Downmix\nL    \u2212\u221E dB\nR    \u2212\u221E dB\nMono    \u2212\u221E dB")
        << "the oldest live frame, empty";
    EXPECT_EQ(rig.node("vlt.fold.spectrum")->label, "In Mono verloren");
    // Bands are 484/48, about 10 points, wide here, so one point in is band 0.
    const float x_band_0 = l.spectrum.min.x + 1;
    rig.show({th::move_to({x_band_0, 200})});
    EXPECT_EQ(rig.node("vlt.fold.spectrum")->label, "21 Hz    -3,0 dB\nStereo   -30,0 dB\nMono   -33,0 dB");
    // The pointer has left the lanes, so their label drops back to the title.
    EXPECT_EQ(rig.node("vlt.fold.waves")->label, "Mono-Downmix");
}

TEST(FieldPage, LiveLanesPadTheMissingFramesOnTheLeft) {
    StudioView view;
    LiveViewState live = create_live_view_state();
    view.live_view = &live;
    for (int i = 0; i < 120; ++i) {
        TracePoint p;
        // A ramp from 0.01 to 1.20 makes each frame recognisable by its left value, so a shift by
        // one frame would show.
        p.processed_peak_left = 0.01f * static_cast<float>(i + 1);
        p.processed_peak_right = 0.5f;
        p.processed_peak_mid = 0.25f;
        live.trace_history.push_back(p);
    }
    const std::vector<studio_kit::FoldFrame> frames = fold_frames(view, field_source(view));
    ASSERT_EQ(frames.size(), kLiveFoldFrames);
    // 250 frames less 120 points leaves 130 empty ones, at 0 to 129; the first real point follows
    // at 130.
    EXPECT_EQ(frames[129], (studio_kit::FoldFrame{0, 0, 0}));
    EXPECT_EQ(frames[130], (studio_kit::FoldFrame{0.01f, 0.5f, 0.25f}));
    // A peak of 1.2 passes through without being limited to 1.
    EXPECT_FLOAT_EQ(frames[249][0], 0.01f * 120);
    // More history than fits: only the newest 250 of the 600 points may remain. The last one is
    // then given its own value, to prove that the cut is made at the old end.
    live.trace_history.resize(600, live.trace_history.back());
    live.trace_history.back().processed_peak_left = 0.9f;
    const auto full = fold_frames(view, field_source(view));
    EXPECT_EQ(full.size(), kLiveFoldFrames);
    EXPECT_EQ(full.back()[0], 0.9f) << "the newest last";
}

}  // namespace
}  // namespace veltrane
