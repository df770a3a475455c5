/*
 * Tests the callout from its layout arithmetic up to clicks on its buttons. The layout and colour
 * functions are called directly, and CalloutRig then runs whole frames and keeps the last frame's
 * shapes, accessibility nodes and responses for the checks. Clicks are aimed at rects found in an
 * earlier frame, so a frame must be shown before its buttons can be hit.
 */
#include "ui_kit/components/callout.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using testing::only;

TEST(CalloutLayout, WidthsArrangementAndWhereTheActionGoes) {
    struct Case {
        float available;
        std::optional<float> label;
        bool dismissible;
        float action;
        float dismiss;
        bool inline_action;
        bool wide;
    };
    // The rest is the width less 30 for the icon column and its gap, and less another 30 with a
    // dismiss button. The action is the label plus 22 points, and it stays inline if at least 170
    // points remain after it and a 10-point gap. Without a label `inline_action` is expected to be
    // true.
    const Case cases[] = {
        {300, 100, false, 122, 0, false, true},  // rest 270: 270 − 132 = 138 < 170, the action gets its own row
        {400, 100, false, 122, 0, true, true},   // 370 − 132 = 238
        {332, 100, false, 122, 0, true, true},   // 302 − 132 = 170 exactly
        {300, 30, false, 76, 0, true, true},     // the action is at least 76 wide
        {118, {}, false, 0, 0, true, true},      // rest 88: still wide
        {117, {}, false, 0, 0, true, false},     // below 118: narrow
        {148, {}, true, 0, 30, true, true},      // the dismiss button takes 30
        {147, {}, true, 0, 30, true, false},
        {-5, 100, true, 122, 30, false, false},  // no room at all counts as 1 point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        const CalloutLayout l = callout_layout(c.available, c.label, c.dismissible);
        // Mirrors the floor of 1 point, which the case with −5 available reaches.
        EXPECT_FLOAT_EQ(l.width, std::max(c.available, 1.0f));
        EXPECT_FLOAT_EQ(l.action_width, c.action);
        EXPECT_FLOAT_EQ(l.dismiss_width, c.dismiss);
        EXPECT_EQ(l.inline_action, c.inline_action);
        EXPECT_EQ(l.wide, c.wide);
        EXPECT_FLOAT_EQ(l.gap, 10.0f);
        EXPECT_FLOAT_EQ(l.icon_column, 20.0f);
    }
}

// One callout in a column `width` points wide at the top left, frame after frame.
struct CalloutRig {
    // Lives as long as the rig, so pointer position and widget memory carry over from one show to
    // the next.
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    CalloutOptions options;
    float width = 360.0f;
    toolkit::testing::FrameResult frame;
    CalloutResult result;

    CalloutRig() {
        options.title = "Update ready";
        options.message = "Veltrane 2.4 is ready to install.";
        options.dismiss_label = "Dismiss notification";
        options.id = toolkit::WidgetId::from_text("update");
    }
    // Runs exactly one frame and overwrites `frame` and `result`. Pointers taken into the old
    // frame must not be used after the next call.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {width, 400}}));
            result = show_callout(ui, options);
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    std::vector<toolkit::CircleShape> circles() const { return only<toolkit::CircleShape>(shapes()); }
    // The button whose accessibility label is `label`.
    const toolkit::AccessNode* button(const std::string& label) const {
        for (const auto& node : frame.access.nodes) {
            if (node.role == toolkit::AccessRole::Button && node.label == label) return &node;
        }
        return nullptr;
    }
};

TEST(Callout, KindsPickFillStrokeToneAndIcon) {
    struct Case {
        CalloutKind kind;
        // A pointer to a theme member rather than a colour, so one table serves both palettes.
        Color32 KitTheme::*tone;
        // Compared with the icon's numeric value, so renumbering the icon enum fails this test.
        // Neutral and Info share one icon.
        int icon;
    };
    const Case cases[] = {
        {CalloutKind::Neutral, &KitTheme::text_muted, 132},
        {CalloutKind::Info, &KitTheme::accent_strong, 132},
        {CalloutKind::Success, &KitTheme::success, 131},
        {CalloutKind::Warning, &KitTheme::warning, 133},
        {CalloutKind::Danger, &KitTheme::danger, 134},
    };
    for (const bool dark : {true, false}) {
        const KitTheme theme = dark ? dark_theme() : light_theme();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(dark) + " kind " + std::to_string(static_cast<int>(c.kind)));
            const Color32 tone = theme.*c.tone;
            EXPECT_EQ(callout_tone(c.kind, theme), tone);
            EXPECT_EQ(static_cast<int>(callout_default_icon(c.kind)), c.icon);
            Color32 fill = theme.surface, stroke = mix_colours(theme.surface, theme.border, 0.35f);
            if (c.kind != CalloutKind::Neutral) {
                fill = mix_colours(theme.raised, tone, dark ? 0.09f : 0.055f);
                // Mixed from the tinted fill of the line above, not from the theme's raised
                // colour, so the order of the two assignments matters.
                stroke = mix_colours(fill, tone, dark ? 0.18f : 0.14f);
            }
            EXPECT_EQ(callout_colours(c.kind, theme), (CalloutColours{fill, stroke}));

            CalloutRig rig;
            rig.theme = theme;
            rig.options.kind = c.kind;
            rig.show();
            // The callout's frame must be the first rectangle painted; at(0) throws and fails the
            // test if there is none.
            const auto frame = only<toolkit::RectShape>(rig.shapes()).at(0);
            EXPECT_EQ(frame.fill, fill);
            EXPECT_EQ(frame.stroke, (toolkit::Stroke{1.0f, stroke}));
            EXPECT_EQ(frame.radius, toolkit::CornerRadius::same(8));
            // Kinds 1 to 4 set the icon on a faint disc of the tone; kind 0 draws none.
            const auto discs = rig.circles();
            if (c.kind == CalloutKind::Neutral) {
                // Other circles are allowed here, since the icon itself may be drawn with some;
                // only the disc's radius of 11 is ruled out.
                for (const auto& disc : discs) EXPECT_NE(disc.radius, 11.0f);
            } else {
                // Stops before discs[0] is read from an empty list.
                ASSERT_FALSE(discs.empty());
                EXPECT_FLOAT_EQ(discs[0].radius, 11.0f);
                EXPECT_EQ(discs[0].fill, Color32::from_unmultiplied(tone.r, tone.g, tone.b, dark ? 28 : 22));
            }
        }
    }
}

TEST(Callout, WideCalloutsSitTheIconBesideTheTextsAndNarrowOnesAbove) {
    for (const float width : {360.0f, 100.0f}) {
        SCOPED_TRACE(width);
        CalloutRig rig;
        rig.width = width;
        rig.options.kind = CalloutKind::Info;
        rig.show();
        const auto texts = only<toolkit::TextShape>(rig.shapes());
        // The rig has no buttons by default, so no button label adds to the count, and the indexes
        // below can be relied on.
        ASSERT_EQ(texts.size(), 2u);  // title and message
        const toolkit::Rect frame = rig.result.response.rect;
        // The layout turns wide at 118 points of inner width, and the frame's margins take 13 on
        // each side, so the limit is 144 outside. 360 lies above it; 100 leaves 74 inside and lies
        // below.
        if (width > 118.0f + 26.0f) {
            // After the margin, the 24-point icon cell and 10 points of spacing.
            EXPECT_FLOAT_EQ(texts[0].pos.x, frame.min.x + 13.0f + 24.0f + 10.0f);
        } else {
            EXPECT_FLOAT_EQ(texts[0].pos.x, frame.min.x + 13.0f);
            EXPECT_GE(texts[0].pos.y, frame.min.y + 10.0f + 18.0f + 4.0f);  // below the icon row
        }
        EXPECT_GT(texts[1].pos.y, texts[0].pos.y);
    }
}

TEST(Callout, DismissAndActionButtonsReportTheirClicks) {
    for (const CalloutKind kind : {CalloutKind::Info, CalloutKind::Danger}) {
        // At 300 the margins leave 274 and the icon column 244. Even the narrowest action, 76 plus
        // a gap of 10, leaves 158, which is under 170, so the action moves to its own row whatever
        // its label measures.
        for (const float width : {420.0f, 300.0f}) {  // the action inline, then on its own row
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(width));
            CalloutRig rig;
            rig.width = width;
            rig.options.kind = kind;
            rig.options.dismissible = true;
            rig.options.action_label = "Install now";
            rig.show();
            const toolkit::Response* dismiss = nullptr;
            const toolkit::Response* action = nullptr;
            // Responses carry no label, so each is matched through the accessibility node with the
            // same id.
            for (const auto& [id, response] : rig.frame.responses) {
                if (const toolkit::AccessNode* node = rig.frame.access.node(response.id)) {
                    if (node->label == "Dismiss notification") dismiss = &response;
                    if (node->label == "Install now") action = &response;
                }
            }
            ASSERT_TRUE(dismiss && action);
            // The rects are copied because `dismiss` and `action` point into rig.frame, which the
            // next show replaces.
            const toolkit::Rect dismiss_rect = dismiss->rect, action_rect = action->rect;
            if (width < 300.5f) {
                EXPECT_GT(action_rect.min.y, dismiss_rect.max.y);  // a row of its own
            }
            // The action's look: danger for kind 4, the accent otherwise.
            const ControlColours look = control_colours(rig.theme, kind == CalloutKind::Danger ? ControlStyle::Danger
                                                                                            : ControlStyle::Primary,
                                                        false, std::nullopt);
            bool painted = false;
            // Fill and rect must match on the same shape, so another rectangle of that colour
            // elsewhere does not pass for the button.
            for (const auto& r : only<toolkit::RectShape>(rig.shapes())) painted |= r.fill == look.fill && r.rect == action_rect;
            EXPECT_TRUE(painted);

            const toolkit::Vec2 on_dismiss = toolkit::rect_center(dismiss_rect);
            rig.show({toolkit::testing::move_to(on_dismiss)});
            rig.show(toolkit::testing::click(on_dismiss));
            EXPECT_TRUE(rig.result.dismissed);
            EXPECT_FALSE(rig.result.action_clicked);
            // The rect from the first frame is still valid: the rig goes on showing the callout
            // after a dismiss click, since removing it is left to the caller.
            const toolkit::Vec2 on_action = toolkit::rect_center(action_rect);
            rig.show({toolkit::testing::move_to(on_action)});
            rig.show(toolkit::testing::click(on_action));
            EXPECT_TRUE(rig.result.action_clicked);
            // It was true two frames earlier, so this also checks that the result reports one
            // frame's clicks and does not hold on to them.
            EXPECT_FALSE(rig.result.dismissed);
        }
    }
}

// In all four button combinations the right edge must lie between 354 and 360. The upper bound
// catches buttons that push the frame out, the lower one a callout that fails to fill its column.
// The two flags are printed on failure.
TEST(Callout, WideCalloutsStayInsideTheirSpaceWhateverButtonsTheyCarry) {
    for (const bool dismissible : {false, true}) {
        for (const bool action : {false, true}) {
            CalloutRig rig;
            rig.options.dismissible = dismissible;
            if (action) rig.options.action_label = "Open";
            rig.show();
            EXPECT_LE(rig.result.response.rect.max.x, rig.width) << dismissible << action;
            EXPECT_GE(rig.result.response.rect.max.x, rig.width - 6.0f) << dismissible << action;
        }
    }
}

TEST(Callout, ItsIdNotItsPlaceNamesItsButtons) {
    // Builds a new harness on each call, so nothing remembered from an earlier callout can
    // influence the id it returns.
    const auto dismiss_id = [](bool preceded, const char* id) {
        toolkit::testing::Harness harness;
        std::optional<toolkit::WidgetId> found;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {360, 400}}));
            // Moves the callout down and makes it the second thing in the ui, which would change
            // an id derived from position or order.
            if (preceded) ui.allocate_space({10, 10});
            show_callout(ui, {.title = "Saved", .dismiss_label = "Dismiss", .id = toolkit::WidgetId::from_text(id),
                              .dismissible = true});
        });
        for (const auto& node : frame.access.nodes) {
            if (node.label == "Dismiss") found = node.id;
        }
        return found;
    };
    // Needed for the next check to mean something: two missing buttons would both give nullopt and
    // compare equal.
    EXPECT_TRUE(dismiss_id(false, "a").has_value());
    EXPECT_EQ(dismiss_id(false, "a"), dismiss_id(true, "a"));
    EXPECT_NE(dismiss_id(false, "a"), dismiss_id(false, "b"));
}

}  // namespace
}  // namespace veltrane::ui_kit
