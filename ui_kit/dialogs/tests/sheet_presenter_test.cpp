// The sheet presenter and its card in harness frames: closing by Escape and by the backdrop, input kept
// from what lies beneath, the sections' layout and the footer's remembered height, the card's paint order
// and colours, and the measuring discard of immediate sheets.
#include "ui_kit/dialogs/surface/presenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/surface/frame.h"
#include "ui_kit/dialogs/surface/sheet.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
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

// Far to the lower left: a centred 520-point card on the 1000-point screen spans 240 to 760
// across, and the narrower second card lies within that span.
const Vec2 kPresenterBackdrop{30, 650};
// On the page's button in the top left corner, which the sheet's backdrop covers.
const Vec2 kBeneath{40, 12};

// Makes a button's spec with just the label set and the other fields at their defaults. It serves
// the page's button and the one that opens the popup.
ButtonSpec labelled_sheet(std::string label) {
    ButtonSpec spec;
    spec.label = std::move(label);
    return spec;
}

// A page with a button under a 520-point sheet on a 1000 × 700 screen, frame after frame.
struct SheetRig {
    // Keeps the toolkit's memory, clock and input from frame to frame, which the entrance, the
    // remembered footer and the sizing pass depend on. A fresh rig therefore starts with a sheet
    // that has never been shown.
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    SheetSpec spec;
    bool drawn = true;
    bool with_footer = true;
    bool second = false;  // a second sheet above the first
    bool popup = false;   // a popup opened from the body
    float footer_content = 28.0f;
    float body_content = 80.0f;
    uint8_t decision = 0;  // returned by the body
    toolkit::testing::FrameResult frame;
    // Overwritten by each frame that draws the sheet, so a test must read it before the next call
    // to show.
    SheetOutcome<uint8_t> result{};
    SheetOutcome<std::monostate> second_result{};
    toolkit::Rect body_region, footer_row;
    float body_max_seen = 0.0f;
    toolkit::Response beneath;
    bool later_sees_escape = false;

    SheetRig() {
        harness.base_input().screen_rect = {{0, 0}, {1000, 700}};
        spec.chrome = kSheetHeaderChrome;
        spec.icon = IconId::Download;
        // The meaning of this field depends on the chrome: without a header, 1 puts a close button
        // in the corner, while with the header it adds none and header_close decides.
        spec.tone_or_corner_close = 1;
        spec.header_close = true;
        spec.title = "Software update";
        spec.subtitle = "Veltrane 2.4 is available.";
        spec.close_label = "Close";
        // What the sheet remembers between frames is filed under this id, including the footer
        // height that a test below reads and writes.
        spec.sheet_id = toolkit::WidgetId::from_text("update-sheet");
    }
    // Runs one frame in a fixed order: theme, page, first sheet, second sheet, then the look at
    // Escape. The later steps see what input the earlier ones have left.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui page(ctx, toolkit::UiOptions::at({{0, 0}, {1000, 700}}));
            // Drawn before the sheets and on the page, so a click that gets through a backdrop
            // would show up in this response.
            beneath = show_button(page, labelled_sheet("Beneath"));
            const auto body = [&](toolkit::Ui& ui, const SheetEntrance&) {
                // The region is noted before anything is placed in it, so it tells what room the
                // sheet offered the body rather than what the body used.
                body_region = ui.max_rect();
                ui.allocate_space({50, body_content});
                if (popup) {
                    const toolkit::WidgetId id = toolkit::WidgetId::from_text("body-popup");
                    // Opened anew in each frame, so the popup is already open when a later frame
                    // brings the Escape press.
                    toolkit::open_popup(ctx, id);
                    toolkit::Popup p = toolkit::Popup::below(id, show_button(ui, labelled_sheet("Menu")));
                    p.show(ctx, [](toolkit::Ui& m) { toolkit::label(m, "Item"); });
                }
                return decision;
            };
            const auto footer = [&](toolkit::Ui& row) {
                footer_row = row.max_rect();
                row.allocate_space({60, footer_content});
            };
            if (drawn) {
                // The call without a footer is a different overload, not an empty footer: it
                // leaves out the footer band and changes the body's bottom margin.
                result = with_footer ? present_dialog_sheet(ctx, spec, body, footer) : present_dialog_sheet(ctx, spec, body);
            }
            if (second) {
                // Copies the first sheet's options, then takes its own id, without which the two
                // would share remembered state, and a narrower width.
                SheetSpec top = spec;
                top.sheet_id = toolkit::WidgetId::from_text("confirm");
                top.width = 300;
                second_result = present_dialog_sheet(ctx, top, [](toolkit::Ui& ui, const SheetEntrance&) {
                    ui.allocate_space({50, 40});
                });
            }
            // Asked after both sheets have run, so false means that one of them took the press.
            later_sees_escape = ctx.input().key_pressed(Key::Escape);
        });
    }
    // Past the sizing pass and the entrance.
    void settle() {
        show();
        show();
        // Moving the clock draws nothing by itself. The entrance is seen to be over in the frames
        // that follow, and the second of them lets sizes from the first take effect.
        harness.advance(0.4);
        show();
        show();
    }
    // Finds a widget by its accessible label, or null if there is none. The pointer leads into the
    // current frame's result and must not be used after the next call to show.
    const toolkit::AccessNode* node(const std::string& label) const {
        for (const auto& n : frame.access.nodes) {
            if (n.label == label) return &n;
        }
        return nullptr;
    }
};

TEST(SheetPresenter, EscapeClosesTheTopmostSheetOnlyWhenAllowedAndNoPopupIsOpen) {
    struct Case {
        bool close_on_escape;
        bool popup;
        toolkit::Modifiers modifiers;
        bool closes;
    };
    const Case cases[] = {
        {true, false, {}, true},
        {false, false, {}, false},
        {true, true, {}, false},  // the popup keeps the press
        {true, false, toolkit::Modifiers{.shift = true}, false},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        rig.spec.close_on_escape = c.close_on_escape;
        rig.popup = c.popup;
        rig.settle();
        rig.show({press(Key::Escape, c.modifiers)});
        // Escape with Shift held doesn't close the sheet; the press must come without modifiers.
        EXPECT_EQ(rig.result.close_requested, c.closes) << c.close_on_escape << c.popup << c.modifiers.shift;
        EXPECT_EQ(rig.later_sees_escape, !c.closes);  // taken only when it closes the sheet
    }
    // The lower sheet is presented first in the frame, so it meets the press before the one above
    // has had a chance to take it. It must recognise that it isn't the topmost and leave the press
    // alone.
    SheetRig stacked;
    stacked.second = true;
    stacked.settle();
    stacked.show({press(Key::Escape)});
    EXPECT_TRUE(stacked.second_result.close_requested);
    EXPECT_FALSE(stacked.result.close_requested);
}

TEST(SheetPresenter, BackdropClicksOutsideTheCardCloseWhenAllowed) {
    SheetRig rig;
    rig.settle();
    rig.show({move_to(kPresenterBackdrop)});
    rig.show(click(kPresenterBackdrop));
    // The request is just reported. The rig goes on drawing the sheet, which is why the same one
    // can be clicked again below.
    EXPECT_TRUE(rig.result.close_requested);
    rig.show({move_to(toolkit::rect_center(rig.result.card))});
    rig.show(click(toolkit::rect_center(rig.result.card)));
    EXPECT_FALSE(rig.result.close_requested);  // a click on the card never closes

    SheetRig blocked;
    blocked.spec.close_on_backdrop = false;
    blocked.settle();
    blocked.show(click(kPresenterBackdrop));
    EXPECT_FALSE(blocked.result.close_requested);

    SheetRig stacked;
    stacked.second = true;
    stacked.settle();
    stacked.show({move_to(kPresenterBackdrop)});
    stacked.show(click(kPresenterBackdrop));
    // The backdrop point lies outside both cards, yet one click closes one sheet: the upper.
    EXPECT_TRUE(stacked.second_result.close_requested);
    EXPECT_FALSE(stacked.result.close_requested);
}

TEST(SheetPresenter, BackdropClickedOutsideByPlaceAndKind) {
    // Corners, not a size: the card runs from 100 to 300 across and from 100 to 200 down.
    const toolkit::Rect card{{100, 100}, {300, 200}};
    struct Case {
        const char* what;
        bool clicked, fake;
        std::optional<Vec2> interact;
        bool release;  // the primary button went up this frame
        std::optional<Vec2> pointer;
        bool outside;
    };
    // The click's own position decides if there is one and it is finite; otherwise the pointer's
    // does. The card's edges count as inside. A real click needs the primary button to go up in
    // that frame, while a simulated one doesn't, and with no position at all it counts as outside.
    const Case cases[] = {
        {"outside", true, false, Vec2{50, 50}, true, Vec2{50, 50}, true},
        {"on the card", true, false, Vec2{200, 150}, true, Vec2{200, 150}, false},
        {"on its left edge", true, false, Vec2{100, 150}, true, Vec2{100, 150}, false},
        {"on its bottom right corner", true, false, Vec2{300, 200}, true, Vec2{300, 200}, false},
        {"just past its right edge", true, false, Vec2{300.01f, 150}, true, Vec2{300.01f, 150}, true},
        {"no click", false, false, Vec2{50, 50}, true, Vec2{50, 50}, false},
        {"a click without a primary release", true, false, Vec2{50, 50}, false, Vec2{50, 50}, false},
        {"simulated, no position of its own", true, true, {}, false, Vec2{200, 150}, false},
        {"simulated, no position at all", true, true, {}, false, {}, true},
        {"a non-finite position falls back", true, false, Vec2{std::numeric_limits<float>::quiet_NaN(), 0}, true,
         Vec2{50, 50}, true},
    };
    for (const Case& c : cases) {
        toolkit::testing::Harness harness;
        std::vector<toolkit::Event> events;
        if (c.pointer) events.push_back(move_to(*c.pointer));
        if (c.release) {
            const Vec2 at = c.pointer.value_or(Vec2{50, 50});
            events.push_back(button_down(at));
            events.push_back(button_up(at));
        }
        // Starts as the wrong answer, so a case fails if the frame callback never sets it.
        bool outside = !c.outside;
        harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // The response is made by hand and no sheet is drawn, which allows combinations that
            // are hard to produce with real input, such as a click with a NaN position.
            toolkit::Response backdrop;
            backdrop.clicked = c.clicked;
            backdrop.fake_primary_click = c.fake;
            backdrop.interact_pointer_pos = c.interact;
            outside = backdrop_clicked_outside(ctx, backdrop, card);
        });
        EXPECT_EQ(outside, c.outside) << c.what;
    }
}

TEST(SheetPresenter, NothingBeneathTheSheetIsClickedOrFocused) {
    SheetRig rig;
    rig.settle();
    rig.show({move_to(kBeneath)});
    rig.show(click(kBeneath));
    EXPECT_FALSE(rig.beneath.clicked);
    // Focus is checked after each press, because moving past the sheet's own widgets could reach
    // the page's button at any one of them.
    for (int i = 0; i < 6; ++i) {
        rig.show({press(Key::Tab)});
        EXPECT_FALSE(rig.beneath.has_focus) << i;
    }
    // This reads the last Tab frame; the outcome of the click above has been overwritten by then.
    EXPECT_FALSE(rig.result.close_requested);
}

TEST(SheetFrame, SectionsMarginsAndTheBodysWidth) {
    struct Case {
        bool header;
        bool footer;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SheetRig rig;
        // Without motion the card stands at its final place, so the edges can be compared exactly.
        rig.theme.reduce_motion = true;
        rig.spec.chrome = c.header ? kSheetHeaderChrome : 0;
        rig.with_footer = c.footer;
        rig.settle();
        const toolkit::Rect card = rig.result.card;
        EXPECT_FLOAT_EQ(card.width(), 520.0f);
        // W − 44, less the room the scroll area keeps for its bar.
        EXPECT_LE(rig.body_region.width(), 476.0f);
        EXPECT_GE(rig.body_region.width(), 476.0f - rig.harness.context().style()->spacing.scroll.bar_width - 2.0f);
        EXPECT_FLOAT_EQ(rig.body_region.min.x, card.min.x + 22.0f);
        // Header: the band (16 + 38 + 14) and its divider, then 14; bare: 22.
        EXPECT_FLOAT_EQ(rig.body_region.min.y, card.min.y + (c.header ? 69.0f + 14.0f : 22.0f)) << c.header << c.footer;
        // The body, its bottom margin (16 or 20), and the footer's divider and band (13 + 28 + 13).
        const float below_body = c.footer ? 16.0f + 1.0f + 54.0f : 20.0f;
        // With both sections the card comes to 83 + 80 + 71, or 234 points. Its height follows the
        // content, since nothing here reaches the maximum.
        EXPECT_NEAR(card.max.y, rig.body_region.min.y + 80.0f + below_body, 0.01f) << c.header << c.footer;
        if (c.footer) {
            EXPECT_FLOAT_EQ(rig.footer_row.width(), 476.0f);
            EXPECT_FLOAT_EQ(rig.footer_row.min.x, card.min.x + 22.0f);
        }
    }
    // 100 less the margins of 44 is 56, which is raised to the minimum of 60.
    EXPECT_FLOAT_EQ(sheet_content_width(100), 60.0f);
    // 300 - 61 - 14 - 20 - 0 leaves 205, and a further 4 are held back, giving 201. In the next
    // line the sum is negative and the minimum of 40 applies.
    EXPECT_FLOAT_EQ(sheet_body_max_height(300, 61, 14, 20, 0), 201.0f);
    EXPECT_FLOAT_EQ(sheet_body_max_height(100, 61, 14, 16, 58), 40.0f);
    // One point is added to the measured height, so 70 is kept as 71; 40 would become 41 and is
    // raised to 58, the height reserved for a footer not yet measured.
    EXPECT_FLOAT_EQ(remembered_footer_height(70), 71.0f);
    EXPECT_FLOAT_EQ(remembered_footer_height(40), 58.0f);
}

TEST(SheetFrame, FooterHeightIsRememberedAndSetsTheBodysMaximumHeight) {
    SheetRig rig;
    rig.theme.reduce_motion = true;  // only the footer asks for repaints
    rig.settle();
    const toolkit::WidgetId id = rig.spec.sheet_id.child("dk-footer-h");
    EXPECT_EQ(rig.harness.memory().read<float>(id), std::nullopt);  // 55 is remembered as 58, as reserved
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::kNoRepaint);        // settled and idle: no repaint
    // Far more than fits, so the card's height now depends on the room left by the footer and
    // shows any change in the remembered value.
    rig.body_content = 2000.0f;  // the body fills its maximum height
    rig.show();
    rig.show();
    const float card_before = rig.result.card.height();
    // H 652, header 69, margins 14 and 16, footer 58, and 4: a body of 491 in a card of 69+14+491+16+55.
    EXPECT_FLOAT_EQ(card_before, 645.0f);

    // 13 + 44 + 13 is 70.
    rig.footer_content = 44.0f;  // a 70-point footer frame
    rig.show();
    EXPECT_EQ(rig.harness.memory().read<float>(id), std::optional(71.0f));
    // The body of this frame was laid out with the old footer height, so another frame is
    // requested at once to use the new one.
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::RepaintDelay::zero());
    rig.show();  // the card's size changed: one more frame re-centres it
    rig.show();
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::kNoRepaint);
    // The reserved height rises from 58 to 71, which takes 13 from the body, and the drawn footer
    // grows from 55 to 71. The card ends at 648.
    EXPECT_FLOAT_EQ(rig.result.card.height(), card_before - 13.0f + 16.0f);  // body 13 less, footer 16 more

    // The measured 71 differs from this by 0.4. Tolerating such a small gap keeps rounding from
    // causing a store and a repaint in frame after frame.
    rig.harness.memory().write(id, 71.4f);  // within half a point: nothing stored, no repaint
    rig.show();
    EXPECT_EQ(rig.harness.memory().read<float>(id), std::optional(71.4f));
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::kNoRepaint);
}

TEST(SheetFrame, CloseButtonsInTheHeaderAndTheCorner) {
    struct Case {
        uint8_t chrome;
        uint8_t corner;
        bool header_close;
        bool button;
    };
    // With the header, header_close alone decides. With the other two chromes tried here, the
    // corner value must be exactly 1; 0 and 2 give no button.
    const Case cases[] = {
        {kSheetHeaderChrome, 1, true, true},  {kSheetHeaderChrome, 1, false, false},
        {0, 1, false, true},                  {2, 1, false, true},
        {0, 0, false, false},                 {0, 2, false, false},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        rig.spec.chrome = c.chrome;
        rig.spec.tone_or_corner_close = c.corner;
        rig.spec.header_close = c.header_close;
        rig.settle();
        // Looked up by the spec's close_label, so this also checks that the button carries its
        // accessible name.
        const toolkit::AccessNode* close = rig.node("Close");
        ASSERT_EQ(close != nullptr, c.button) << int(c.chrome) << int(c.corner);
        if (!close) continue;
        // Worked out before the next frame, which replaces the result that close points into.
        const Vec2 at = toolkit::rect_center(rig.frame.response(close->id)->rect);
        EXPECT_TRUE(rig.result.card.contains(at));
        rig.show({move_to(at)});
        rig.show(click(at));
        EXPECT_TRUE(rig.result.close_requested) << int(c.chrome);
    }
}

TEST(SheetFrame, PaintOrderAndColours) {
    for (const bool dark : {true, false}) {
        SheetRig rig;
        rig.theme = dark ? dark_theme() : light_theme();
        rig.settle();
        // Shapes come in paint order, so a larger index means painted later and therefore on top.
        // The order checks at the end compare these indices.
        const auto shapes = testing::frame_shapes(rig.frame);
        const toolkit::Rect card = rig.result.card;
        // The scrim, shadow and surface keep their first match, while the header, footer and
        // outline keep their last.
        std::optional<size_t> scrim, shadow, surface, header, footer, outline;
        size_t dividers = 0;
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (std::holds_alternative<toolkit::ShadowShape>(shapes[i].shape) && !shadow) shadow = i;
            if (const auto* s = std::get_if<toolkit::SegmentShape>(&shapes[i].shape)) {
                // A divider runs the full width of the card from edge to edge, which tells it from
                // shorter lines such as icon strokes.
                const bool across = s->a.x == card.min.x && s->b.x == card.max.x && s->a.y == s->b.y;
                if (across && s->stroke.width == 1.0f && s->stroke.color == rig.theme.border) ++dividers;
            }
            const auto* r = std::get_if<toolkit::RectShape>(&shapes[i].shape);
            if (!r) continue;
            if (r->rect.width() >= 1000.0f && r->fill.a > 0 && !scrim) scrim = i;  // the modal's own backdrop is clear
            if (r->rect == card && r->fill == rig.theme.raised && !surface) surface = i;
            // The outline is a rectangle of its own with a stroke and no fill, the same size as
            // the surface.
            if (r->rect == card && r->fill.a == 0 && r->stroke.width == 1.0f) outline = i;
            if (r->rect.min == card.min && r->rect.width() == card.width() && r->rect.height() < 100.0f &&
                r->radius == toolkit::CornerRadius{12, 12, 0, 0}) {
                header = i;
                EXPECT_EQ(r->fill, dark ? mix_colours(rig.theme.raised, rig.theme.surface, 0.24f) : rig.theme.raised);
            }
            const toolkit::Color32 footer_fill =
                dark ? mix_colours(rig.theme.background, rig.theme.surface, 0.48f) : rig.theme.surface;
            // The footer is found by its colour and by its bottom edge, which must lie on the
            // card's own.
            if (r->fill == footer_fill && std::fabs(r->rect.max.y - card.max.y) < 0.5f) {
                footer = i;
                EXPECT_EQ(r->radius, (toolkit::CornerRadius{0, 0, 12, 12}));
                EXPECT_NEAR(r->rect.width(), card.width(), 0.5f);
            }
        }
        // Stops before the comparisons below read the indices, and prints which pieces were found.
        ASSERT_TRUE(scrim && shadow && surface && header && footer && outline)
            << dark << !!scrim << !!shadow << !!surface << !!header << !!footer << !!outline;
        EXPECT_LT(*scrim, *shadow);
        EXPECT_LT(*shadow, *surface);
        EXPECT_LT(*surface, *header);
        EXPECT_LT(*header, *footer);
        // Painted after the bands, whose fills reach the card's edges and would otherwise cover
        // the border.
        EXPECT_GT(*outline, *footer);
        EXPECT_EQ(dividers, 2u);  // under the header and over the footer
    }
}

TEST(SheetFrame, TheSurfaceFollowsTheContentProgress) {
    struct Case {
        float progress;
        uint8_t alpha;
    };
    // Halfway gives an alpha of about 128. Values above 1 are held at 1, and NaN counts as
    // complete, so a bad progress value leaves the card solid instead of invisible.
    for (const Case& c : {Case{0.5f, 128}, Case{std::numeric_limits<float>::quiet_NaN(), 255}, Case{2.0f, 255}}) {
        toolkit::testing::Harness harness;
        const KitTheme theme = light_theme();
        SheetSpec spec;
        const toolkit::testing::FrameResult frame = harness.run([&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui page(ctx, toolkit::UiOptions::at({{0, 0}, {1000, 700}}));
            const auto body = [](toolkit::Ui& ui, const SheetEntrance&) { ui.allocate_space({10, 10}); };
            SheetFrameInput input{spec, ctx, theme, theme.raised, {}, 300, 400, false, 0, spec.sheet_id, body, {}};
            // Calls the surface directly, without the presenter, so the progress can be set by
            // hand instead of coming from an entrance.
            sheet_surface(page, c.progress, toolkit::Color32::from_rgb(250, 250, 250), input);
        });
        bool found = false;
        for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(frame))) {
            // The 300-point width given in the input picks out the card.
            if (r.rect.width() != 300.0f || r.fill.a == 0) continue;  // the body's frame has no fill
            found = true;
            EXPECT_NEAR(r.fill.a, c.alpha, 1) << c.progress;
        }
        // Without this the test would pass if no surface were painted at all.
        EXPECT_TRUE(found);
    }
}

TEST(SheetFrame, ImmediateSheetsAreMeasuredInTheirSizingPassAndDrawnInTheSameFrame) {
    SheetRig rig;
    rig.spec.immediate = true;
    rig.show();
    // A new sheet doesn't know its size yet. An immediate one has no entrance to hide that, so its
    // first pass measures and is thrown away, and the second draws at the right size within the
    // same frame.
    EXPECT_EQ(rig.frame.discard_reasons(), std::vector<std::string>{kMeasureSheetReason});
    EXPECT_EQ(rig.frame.passes, 2u);
    EXPECT_FLOAT_EQ(rig.result.card.width(), 520.0f);
    bool card = false;
    for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) card |= r.fill == rig.theme.raised;
    EXPECT_TRUE(card);
    rig.show();
    EXPECT_TRUE(rig.frame.discard_reasons().empty());  // no longer the area's sizing pass

    SheetRig animated;
    animated.show();
    // A sheet with an entrance doesn't ask for the extra pass.
    EXPECT_TRUE(animated.frame.discard_reasons().empty());

    // Two immediate sheets opening in one frame: at most two passes, both drawn, each decision once.
    SheetRig two;
    two.spec.immediate = true;
    two.second = true;
    toolkit::testing::FrameResult frame;
    std::vector<uint8_t> delivered;
    for (int i = 0; i < 3; ++i) {
        frame = two.harness.run([&](toolkit::Context& ctx) {
            install_theme(two.theme, ctx, false);
            // Declared inside the callback, so each pass starts with no decisions and counts what
            // that pass alone hands over.
            uint8_t decisions[2] = {};
            for (int s = 0; s < 2; ++s) {
                SheetSpec spec = two.spec;
                // Separate ids keep the two sheets' sizing and latched decisions apart.
                spec.sheet_id = toolkit::WidgetId::from_text(s == 0 ? "first" : "second");
                const auto out = present_dialog_sheet(ctx, spec, [&](toolkit::Ui& ui, const SheetEntrance&) {
                    ui.allocate_space({40, 40});
                    // The index stays 0 through both passes of the first frame, so the body
                    // answers in each of them.
                    return uint8_t(i == 0 ? 3 + s : 0);  // both decide in the first (discarded) pass
                });
                // The latch keeps a decision under an id of the sheet's own, so that an answer
                // given in a discarded pass isn't lost or delivered again by the repeated pass.
                decisions[s] = latch_decision(ctx, spec.sheet_id.child("decision"), 0, out.value);
            }
            for (const uint8_t d : decisions) {
                if (d != 0) delivered.push_back(d);
            }
        });
        if (i == 0) {
            // Both sheets measure in the same discarded pass; two requests don't add up to a third
            // pass.
            EXPECT_EQ(frame.passes, 2u);
            size_t cards = 0;
            for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(frame))) cards += r.fill == two.theme.raised;
            EXPECT_EQ(cards, 2u);
        }
    }
    // Over three frames and the repeated pass, 3 and 4 each arrive once, in the order the sheets
    // were presented.
    EXPECT_EQ(delivered, (std::vector<uint8_t>{3, 4}));
}

}  // namespace
}  // namespace veltrane::ui_kit
