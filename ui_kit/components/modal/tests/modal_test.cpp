/*
 * Checks the modal from its arithmetic up to whole frames. The first tests call the sizing and
 * entrance functions directly with worked numbers; the rest drive `ModalRig`, which draws a page
 * and one or two modals through a test harness and keeps the results of the last frame. Most of
 * those tests call `settle` first, so that sizes are measured and the entrance is over, then feed
 * events and read the close request, context memory, painted shapes or accessibility nodes. Time
 * moves only through the harness, which makes the entrance values repeatable.
 */
#include "ui_kit/components/modal/modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/modal/modal_scrim.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Key;
using toolkit::Vec2;
using toolkit::testing::button_down;
using toolkit::testing::button_up;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;
using testing::only;

using veltrane::test_support::kNaN;
// Points for a 420-point card centred on the 1000 × 600 screen, which spans x from 290 to 710: the
// first lies left of it, the second is the screen's centre.
const Vec2 kOnScrim{30, 580};
const Vec2 kInDialog{500, 300};

ButtonSpec labelled(std::string label) {
    ButtonSpec spec;
    spec.label = std::move(label);
    return spec;
}

TEST(ModalSizes, SafeAreaWidthHeightAndBodyBudget) {
    const toolkit::Rect safe = safe_area_of({{0, 0}, {1000, 600}});
    EXPECT_EQ(safe, (toolkit::Rect{{12, 8}, {988, 592}}));
    struct Case {
        toolkit::Rect screen;
        float width;
        std::optional<float> max_height;
        ModalSizes expected;
    };
    // Each row gives the screen, the requested width, max_height and the expected width, height
    // and body width. In the second row 100 is raised to 180 and the body gets 180 − 40 = 140; in
    // the third the not-a-number width becomes the safe width, 1000 − 24 = 976.
    const Case cases[] = {
        {{{0, 0}, {1000, 600}}, 420, {}, {420, 584, 380}},
        {{{0, 0}, {1000, 600}}, 100, {}, {180, 584, 140}},
        {{{0, 0}, {1000, 600}}, kNaN, 300.0f, {976, 300, 936}},
        {{{0, 0}, {1000, 600}}, 420, 50.0f, {420, 120, 380}},  // at least min(H, 120)
        {{{0, 0}, {150, 600}}, 420, {}, {126, 584, 86}},       // the safe width, whatever was asked
        {{{0, 0}, {150, 600}}, 20, {}, {126, 584, 86}},
        {{{0, 0}, {20, 20}}, 420, {}, {32, 32, 40}},           // a tiny screen still leaves 32 × 32
    };
    for (const Case& c : cases) {
        const ModalSizes s = modal_sizes(safe_area_of(c.screen), c.width, c.max_height);
        EXPECT_FLOAT_EQ(s.width, c.expected.width) << c.screen.width() << " " << c.width;
        EXPECT_FLOAT_EQ(s.height, c.expected.height) << c.screen.width() << " " << c.width;
        EXPECT_FLOAT_EQ(s.body_width, c.expected.body_width) << c.screen.width() << " " << c.width;
    }
    EXPECT_EQ(safe_area_of({{0, 0}, {kNaN, 600}}).max.x, 32.0f);  // a not-a-number edge takes the other operand
    EXPECT_FLOAT_EQ(modal_body_budget(584, 64, true, 54), 584 - 64 - 30 - 54 - 3);
    EXPECT_FLOAT_EQ(modal_body_budget(584, 64, false, 0), 584 - 64 - 36 - 3);
    // The parts need 64 + 30 + 54 + 3 = 151 of 50 points, so the budget stops at 0 instead of
    // going to −101.
    EXPECT_FLOAT_EQ(modal_body_budget(50, 64, true, 54), 0);
    EXPECT_FLOAT_EQ(measured_footer_height(60), 61);
    // A frame of 52 gives 53 with the extra point, which the default of 54 then replaces.
    EXPECT_FLOAT_EQ(measured_footer_height(52), 54);
}

TEST(ModalEntrance, ValuesOverTime) {
    // Half of the card's 0.13 s fade: 1 − 0.5³ = 0.875. The scrim is at 0.065 / 0.17 = 0.382 of
    // its longer fade, and the offset is (1 − 0.686) × 12 = 3.77.
    const ModalEntrance early = entrance_at(0.065);
    EXPECT_NEAR(early.content, 0.875f, 1e-5f);
    EXPECT_NEAR(early.scrim, 0.764f, 1e-3f);
    EXPECT_NEAR(early.rise, 0.686f, 1e-3f);
    EXPECT_NEAR(early.offset, 3.77f, 1e-2f);
    for (const double e : {0.22, 1.0}) {
        const ModalEntrance done = entrance_at(e);
        EXPECT_FLOAT_EQ(done.scrim, 1.0f);
        EXPECT_FLOAT_EQ(done.content, 1.0f);
        EXPECT_FLOAT_EQ(done.rise, 1.0f);
        // Near zero this comparison has practically no tolerance, so the rise must round to
        // exactly 1; a less precise divisor in `entrance_at` would leave a small offset here.
        EXPECT_FLOAT_EQ(done.offset, 0.0f);
    }
    EXPECT_FLOAT_EQ(entrance_at(-3.0).content, 0.0f);
    EXPECT_FLOAT_EQ(entrance_at(0.0).offset, 12.0f);
}

TEST(ModalEntrance, RunsOnTheClockRepaintsWhileRunningAndReplaysAfterAGap) {
    toolkit::testing::Harness harness;
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("dialog");
    ModalEntrance entrance;
    // Installs the theme before asking for the entrance, because `modal_entrance` reads
    // reduce_motion from the context's theme.
    const auto frame = [&](bool skip = false, bool reduce = false) {
        return harness.run([&](toolkit::Context& ctx) {
            KitTheme theme = dark_theme();
            theme.reduce_motion = reduce;
            install_theme(theme, ctx, false);
            entrance = modal_entrance(ctx, id, skip);
        });
    };
    frame();
    EXPECT_FLOAT_EQ(entrance.content, 0.0f);
    // Running a frame moves the clock by one step itself, so the step is taken off to land 0.065 s
    // after the first frame.
    harness.advance(0.065 - toolkit::testing::Harness::kFrameStep);
    auto shown = frame();
    EXPECT_NEAR(entrance.content, 0.875f, 1e-4f);
    EXPECT_EQ(shown.repaint_delay, toolkit::RepaintDelay::zero());
    // Brings the age to more than 0.265 s, past the 0.22 s after which no repaint is asked for.
    harness.advance(0.2);
    shown = frame();
    EXPECT_FLOAT_EQ(entrance.rise, 1.0f);
    EXPECT_EQ(shown.repaint_delay, toolkit::kNoRepaint);
    frame();  // drawn every frame: no replay
    EXPECT_FLOAT_EQ(entrance.content, 1.0f);
    harness.run_idle();
    harness.run_idle();
    frame();  // hidden for two frames: it enters again
    EXPECT_FLOAT_EQ(entrance.content, 0.0f);

    for (const auto& [skip, reduce] : {std::pair{true, false}, {false, true}}) {
        // A new harness has no entrance record. Without the early return the age would be 0 and
        // the opacity 0, so the end values can come only from skip or reduce_motion.
        toolkit::testing::Harness fresh;
        ModalEntrance at_once;
        const auto out = fresh.run([&](toolkit::Context& ctx) {
            KitTheme theme = dark_theme();
            theme.reduce_motion = reduce;
            install_theme(theme, ctx, false);
            at_once = modal_entrance(ctx, id, skip);
        });
        EXPECT_FLOAT_EQ(at_once.scrim, 1.0f);
        EXPECT_FLOAT_EQ(at_once.content, 1.0f);
        EXPECT_FLOAT_EQ(at_once.offset, 0.0f);
        EXPECT_EQ(out.repaint_delay, toolkit::kNoRepaint);
    }
}

// A page with a button under a 420-point modal on a 1000 × 600 screen, frame after frame.
struct ModalRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    ModalOptions options;
    bool drawn = true;
    bool with_footer = true;
    bool square = false;
    bool second = false;        // a second modal above the first
    bool popup = false;         // a popup opened from the body
    // The footer frame is 24 points taller than its content: 28 gives 52, which measures as the
    // default 54, and 36 gives 60, which measures as 61.
    float footer_content = 28.0f;
    float body_content = 80.0f;
    toolkit::testing::FrameResult frame;
    ModalResult result;
    ModalResult second_result;
    bool beneath_clicked = false;
    // Read after the modals in the same frame, so it tells whether one of them consumed the key.
    bool later_sees_escape = false;

    ModalRig() {
        harness.base_input().screen_rect = {{0, 0}, {1000, 600}};
        options.id = toolkit::WidgetId::from_text("update-dialog");
        options.header = {"Software update", "Close", "Veltrane 2.4 is available.", IconId::Download, HeaderTone::Accent, true};
    }
    // Runs one frame with these events and overwrites the stored results. The page is drawn first,
    // then the modal, then the optional second modal, so a test sees the state of the latest frame
    // only.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, square);
            toolkit::Ui page(ctx, toolkit::UiOptions::at({{0, 0}, {1000, 600}}));
            beneath_clicked = show_button(page, labelled("Beneath")).clicked;
            const ModalContent body = [&](toolkit::Ui& ui) {
                ui.allocate_space({50, body_content});
                if (popup) {
                    const toolkit::WidgetId id = toolkit::WidgetId::from_text("body-popup");
                    // Opened again in each frame the body is drawn, so the popup is still open in
                    // the frame that carries the test's event.
                    toolkit::open_popup(ctx, id);
                    toolkit::Popup p = toolkit::Popup::below(id, show_button(ui, labelled("Menu")));
                    p.show(ctx, [](toolkit::Ui& m) { toolkit::label(m, "Item"); });
                }
            };
            const ModalContent footer = [&](toolkit::Ui& row) { row.allocate_space({60, footer_content}); };
            // An empty function stands for no footer, which is a different layout from a footer
            // with no content.
            if (drawn) result = show_modal(ctx, options, body, with_footer ? footer : ModalContent{});
            if (second) {
                ModalOptions top = options;
                top.id = toolkit::WidgetId::from_text("confirm");
                top.width = 300;
                second_result = show_modal(ctx, top, body, {});
            }
            later_sees_escape = ctx.input().key_pressed(Key::Escape);
        });
    }
    // Past the sizing pass and the entrance.
    void settle() {
        show();
        show();
        // Longer than the 0.22 s entrance, so the frames after it show the card at rest and fully
        // opaque.
        harness.advance(0.3);
        show();
        show();
    }
    // Empty until a press, release or click has written the flag; afterwards it holds the last
    // value.
    std::optional<bool> armed() { return harness.memory().read<bool>(options.id.child("scrim-armed")); }
    // The pointer leads into the last frame's result, which the next `show` replaces, so use it
    // before drawing again. Null when no node has the label.
    const toolkit::AccessNode* node(const std::string& label) const {
        for (const auto& n : frame.access.nodes) {
            if (n.label == label) return &n;
        }
        return nullptr;
    }
};

TEST(Modal, EscapeClosesTheTopmostModalOnlyWhenAllowedAndNoPopupIsOpen) {
    struct Case {
        bool close_on_escape;
        bool popup;
        bool closes;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        ModalRig rig;
        rig.options.close_on_escape = c.close_on_escape;
        rig.popup = c.popup;
        rig.settle();
        rig.show({press(Key::Escape)});
        EXPECT_EQ(rig.result.close_requested, c.closes) << c.close_on_escape << c.popup;
        EXPECT_EQ(rig.later_sees_escape, !c.closes);  // consumed only when it closes the modal
    }
}

TEST(Modal, ScrimClosesOnlyForAPressAndReleaseBothOutsideTheDialog) {
    struct Case {
        Vec2 down;
        Vec2 up;
        bool closes;
    };
    // A press outside arms the flag and a release needs both the flag and a position outside. The
    // first row has both, the second never arms, and the third is armed but ends over the card.
    const Case cases[] = {
        {kOnScrim, {970, 40}, true},   // dragged across the screen, released on the scrim
        {kInDialog, kOnScrim, false},  // began inside the dialog
        {kOnScrim, kInDialog, false},  // ended inside the dialog
    };
    for (const Case& c : cases) {
        ModalRig rig;
        rig.settle();
        ASSERT_TRUE(rig.result.dialog.contains(kInDialog));
        rig.show({move_to(c.down), button_down(c.down)});
        EXPECT_FALSE(rig.result.close_requested);
        // The pointer moves with the button held in a frame of its own. The flag is written only
        // on a press, release or click, so this movement must not change the outcome.
        rig.show({move_to(toolkit::rect_center(rig.result.dialog) + Vec2{0, 200})});
        rig.show({move_to(c.up), button_up(c.up)});
        EXPECT_EQ(rig.result.close_requested, c.closes) << c.down.x << " " << c.up.x;
        EXPECT_EQ(rig.armed(), std::optional(false));  // the release always clears it
    }
    ModalRig first;
    first.show(click(kOnScrim));  // no measured size yet
    EXPECT_FALSE(first.result.close_requested);
    // With a popup open from the body, a click on the same scrim point must not ask the modal to
    // close.
    ModalRig under_popup;
    under_popup.popup = true;
    under_popup.settle();
    under_popup.show({move_to(kOnScrim)});
    under_popup.show(click(kOnScrim));
    EXPECT_FALSE(under_popup.result.close_requested);
    ModalRig blocked;
    blocked.options.close_on_scrim = false;
    blocked.settle();
    blocked.show(click(kOnScrim));
    EXPECT_FALSE(blocked.result.close_requested);
}

TEST(Modal, CloseButtonStackedModalsAndNothingBeneathTakesInput) {
    ModalRig rig;
    rig.settle();
    // The button is found by its accessibility label, the second text of the rig's header, so the
    // test does not depend on where the header places it.
    const toolkit::Rect close = rig.frame.response(rig.node("Close")->id)->rect;
    rig.show({move_to(toolkit::rect_center(close))});
    rig.show(click(toolkit::rect_center(close)));
    EXPECT_TRUE(rig.result.close_requested);

    // The close request above hid nothing: the rig goes on calling `show_modal`, so the scrim
    // still covers the page's button.
    rig.show({move_to({20, 10})});
    rig.show(click({20, 10}));  // the page's button under the scrim
    EXPECT_FALSE(rig.beneath_clicked);

    ModalRig stacked;
    stacked.second = true;
    stacked.settle();
    // The first modal is called earlier in the frame, yet the key must go to the second. Being on
    // top decides, not the order of the calls.
    stacked.show({press(Key::Escape)});
    EXPECT_TRUE(stacked.second_result.close_requested);
    EXPECT_FALSE(stacked.result.close_requested);
}

TEST(Modal, FooterHeightIsStoredPastHalfAPointAndSetsTheBodyBudget) {
    ModalRig rig;
    // With reduced motion `modal_entrance` returns before its own repaint request, which would
    // otherwise blur the checks below.
    rig.theme.reduce_motion = true;  // only the footer asks for repaints
    rig.settle();
    const toolkit::WidgetId id = rig.options.id.child("footer-height");
    EXPECT_EQ(rig.harness.memory().read<float>(id), std::nullopt);  // 52 measures 54, the default
    rig.footer_content = 36.0f;  // a 60-point footer frame
    rig.show();
    EXPECT_EQ(rig.harness.memory().read<float>(id), std::optional(61.0f));
    // The frame that finds a new height asks for another at once, since its body was sized with
    // the old one; two frames later the height is stable and the requests end.
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::RepaintDelay::zero());
    rig.show();
    rig.show();
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::kNoRepaint);
    // A body taller than its budget fills the height: 584 − 1 − 61 + 60.
    rig.body_content = 2000.0f;
    rig.show();
    rig.show();
    // The stored 61 has to reach `modal_body_budget`. With the default 54 the body would get 7
    // points more and the card would be 589 high, over the limit of 584.
    EXPECT_FLOAT_EQ(rig.result.dialog.height(), 584.0f - 2.0f);

    // The stored values live under ids of their own.
    const toolkit::WidgetId m = rig.options.id;
    EXPECT_NE(m.child("footer-height"), m.child("scrim-armed"));
    EXPECT_NE(m.child("lumbra-modal-enter"), m.child("dialog"));
}

TEST(Modal, WithoutAFooterTheBodyKeepsItsBottomMarginAndNoSeparator) {
    for (const bool footer : {true, false}) {
        ModalRig rig;
        rig.with_footer = footer;
        rig.settle();
        int rules = 0;
        for (const auto& s : only<toolkit::SegmentShape>(testing::frame_shapes(rig.frame))) {
            // Counts the separators: a segment qualifies only if it runs exactly from the card's
            // left edge to its right edge, which leaves out shorter strokes. One lies under the
            // header, the other belongs to the footer.
            rules += s.a.x == rig.result.dialog.min.x && s.b.x == rig.result.dialog.max.x;
        }
        EXPECT_EQ(rules, footer ? 2 : 1);
    }
}

TEST(Modal, ShadowUnderTheCardOutlineOverItOpacityAndSquareStyle) {
    ModalRig rig;
    rig.show();
    rig.show();
    // Two frame steps come off because two frames run after the entrance began: the second `show`
    // and the one below. The last is then 0.065 s into it.
    rig.harness.advance(0.065 - 2 * toolkit::testing::Harness::kFrameStep);
    rig.show();
    const auto shapes = testing::frame_shapes(rig.frame);
    std::optional<size_t> shadow, card, outline;
    // Shapes come in paint order, so a larger index is painted later. The first shadow and first
    // filled card rectangle are kept, but the last outline, and the outline is told from the card
    // by its transparent fill.
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (std::holds_alternative<toolkit::ShadowShape>(shapes[i].shape) && !shadow) shadow = i;
        if (const auto* r = std::get_if<toolkit::RectShape>(&shapes[i].shape)) {
            if (r->rect == rig.result.dialog && r->fill.a > 0 && !card) card = i;
            if (r->rect == rig.result.dialog && r->fill.a == 0 && r->stroke.width == 1.0f) outline = i;
        }
    }
    ASSERT_TRUE(shadow && card && outline);
    EXPECT_LT(*shadow, *card);
    EXPECT_GT(*outline, *card);
    const auto& card_shape = std::get<toolkit::RectShape>(shapes[*card].shape);
    // At 0.065 s the opacity is 0.875, so the alpha should be near 223; the tolerance of 3 allows
    // for rounding to whole colour steps.
    EXPECT_NEAR(card_shape.fill.a, 255.0f * entrance_at(0.065).content, 3.0f);  // the card fades in
    EXPECT_EQ(card_shape.radius, toolkit::CornerRadius::same(12));

    ModalRig square;
    square.square = true;
    square.settle();
    for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(square.frame))) {
        // Only rectangles about as wide as the card or wider are checked, with half a point of
        // slack; narrower shapes inside it are not covered.
        if (r.rect.width() >= square.result.dialog.width() - 0.5f) {
            EXPECT_TRUE(r.radius.all_zero());
        }
    }
}

TEST(Modal, StartupModalIsMeasuredAndDrawnInItsFirstFrame) {
    ModalRig rig;
    rig.options.startup = true;
    rig.show();
    EXPECT_EQ(rig.frame.discard_reasons(), std::vector<std::string>{kMeasureStartupDialog});
    // Both passes belong to one frame: the first measures and is discarded, the second is what
    // gets shown.
    EXPECT_EQ(rig.frame.passes, 2u);
    bool card = false;
    // The exact match with the theme's colour also shows that no entrance ran, as its first frame
    // would have an opacity of 0.
    for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) card |= r.fill == rig.theme.raised;
    EXPECT_TRUE(card);
    EXPECT_GT(rig.result.dialog.width(), 400.0f);
}

}  // namespace
}  // namespace veltrane::ui_kit
