/*
 * Checks the button through whole frames: what size it takes, where its parts are painted, which
 * colours it shows and how it reacts to pointer, keyboard and time. ButtonRig runs show_button in
 * a harness and keeps the last frame and response for the checks. Its harness lives across calls
 * to show, so hover runs, focus and a held pointer button carry over from frame to frame, and the
 * order of the calls matters. Expected widths come from measuring the same words separately, so
 * the checks do not depend on exact glyph widths.
 */
#include "ui_kit/button/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Key;
using toolkit::testing::Harness;
using testing::only;

// Starts at the origin, so expected positions need no offset and a filled button is 400 wide.
const toolkit::Rect kRegion{{0, 0}, {400, 300}};

// One button shown in a 400 × 300 region at the top left, frame after frame, with what it painted, its
// response and its accessibility record; the label's width measured the way a caller would.
struct ButtonRig {
    Harness harness;
    KitTheme theme = dark_theme();
    bool enabled = true;
    toolkit::Rect region = kRegion;
    toolkit::testing::FrameResult frame;
    toolkit::Response response;
    // Adds up over all frames of a rig, so a click reported twice would show.
    int clicks = 0;
    // Read after the button in the same frame, as a widget further down would see it.
    bool later_sees_space = false;

    void show(const ButtonSpec& spec, std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // Installed in each frame, so a change to theme before the next show takes effect
            // there.
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at(region));
            if (!enabled) ui.disable();
            // Overwritten each frame; checks see the response of the latest show.
            response = show_button(ui, spec);
            if (response.clicked) ++clicks;
            later_sees_space = ctx.input().key_pressed(Key::Space);
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    // The painted text whose words are `text`, with its clip.
    std::optional<std::pair<toolkit::TextShape, toolkit::Rect>> text(const std::string& words) const {
        // Compares the whole laid-out string, so a label cut by its clip is still found, and the
        // clip is returned for checking the cut.
        for (const auto& clipped : shapes()) {
            const auto* shape = std::get_if<toolkit::TextShape>(&clipped.shape);
            if (shape && shape->galley->job.text == words) return std::pair{*shape, clipped.clip_rect};
        }
        return std::nullopt;
    }
    // The body's fill: the first filled rectangle covering the button.
    std::optional<Color32> fill() const {
        // Transparent rectangles are skipped, which rules out the focus ring and makes a body
        // without a fill return nullopt. The one point of tolerance allows for a body painted
        // slightly smaller than the button.
        for (const auto& rect : only<toolkit::RectShape>(shapes())) {
            if (!rect.fill.is_transparent() && rect.rect.width() >= response.rect.width() - 1.0f) return rect.fill;
        }
        return std::nullopt;
    }
    // Runs a frame of its own without the button, but leaves the stored frame and response as they
    // were, so it can be called after show as well as before.
    float width_of(const std::string& words, float size) {
        float width = 0.0f;
        harness.run([&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at(region));
            // Builds the font the way button_font does for a spec without its own: the button text
            // family at the given size.
            toolkit::FontId font = ui.style().text_font(toolkit::TextStyle::Button);
            font.size = size;
            width = measure_text(ui.painter(), words, font);
        });
        return width;
    }
};

ButtonSpec spec_of(std::string label, ControlSize size = ControlSize::Medium, ControlStyle style = ControlStyle::Secondary) {
    ButtonSpec spec;
    spec.label = std::move(label);
    spec.size = size;
    spec.style = style;
    return spec;
}

// Widths: h, p, s and label size per size are 24/9/14/12 (Small), 28/12/16/13 (Medium), 34/15/17/13.5
// (Large); w is the label measured at that size, k the shortcut hint measured at 11 points.
struct WidthCase {
    const char* name;
    ButtonSpec spec;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need arrives
    // as w and k.
    float (*expected)(float w, float k);
};

KeyShortcut ctrl(Key key) { return {toolkit::Modifiers::with_ctrl(), key}; }

// Takes the spec by value and returns the changed copy, which lets a table entry be written as one
// expression.
ButtonSpec with(ButtonSpec spec, void (*change)(ButtonSpec&)) {
    change(spec);
    return spec;
}

// The formulas spell out left padding, parts and right padding. A small button with a leading icon
// has 9 - 2 = 7 on the left, 14 + 6.5 for the icon, the label, and 9 on the right. A large icon
// alone has 15 + 17 + 15 = 47, with no gap. With two icons each takes 16 + 6.5 = 22.5 between
// paddings of 10. An empty medium button has only 24 of padding, so the height of 28 wins.
const WidthCase kWidthCases[] = {
    {"medium label", spec_of("OK"), [](float w, float) { return std::max(28.0f, w + 24.0f); }},
    {"small leading icon and label", with(spec_of("Export", ControlSize::Small), [](ButtonSpec& s) { s.leading_icon = IconId::Download; }),
     [](float w, float) { return 7.0f + 14.0f + 6.5f + w + 9.0f; }},
    {"large icon only", with(spec_of("", ControlSize::Large), [](ButtonSpec& s) { s.leading_icon = IconId::Download; }),
     [](float, float) { return 47.0f; }},
    {"medium trailing icon", with(spec_of("More"), [](ButtonSpec& s) { s.trailing_icon = IconId::ChevronDown; }),
     [](float w, float) { return 12.0f + w + 6.5f + 16.0f + 10.0f; }},
    {"both icons: both paddings shrink", with(spec_of("Both"), [](ButtonSpec& s) { s.leading_icon = s.trailing_icon = IconId::ChevronDown; }),
     [](float w, float) { return 10.0f + 2 * 22.5f + w + 10.0f; }},
    {"dot keeps the padding", with(spec_of("Live"), [](ButtonSpec& s) { s.dot = ButtonDot::DotSuccess; }),
     [](float w, float) { return 12.0f + 13.0f + w + 12.0f; }},
    {"dot only", with(spec_of(""), [](ButtonSpec& s) { s.dot = ButtonDot::DotDanger; }),
     [](float, float) { return 13.0f + 24.0f; }},
    {"shortcut", with(spec_of("Save"), [](ButtonSpec& s) { s.shortcut = ctrl(Key::S); }),
     [](float w, float k) { return 12.0f + w + k + 12.0f + 12.0f; }},
    {"min width wins", with(spec_of("OK"), [](ButtonSpec& s) { s.min_width = 150.0f; }), [](float, float) { return 150.0f; }},
    {"fill width takes the region", with(spec_of("OK"), [](ButtonSpec& s) { s.fill_width = true; }), [](float, float) { return 400.0f; }},
    {"empty medium is square", spec_of(""), [](float, float) { return 28.0f; }},
};

TEST(ShowButton, WidthsAndHeights) {
    for (const WidthCase& c : kWidthCases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no hover or focus state leaks between them.
        ButtonRig rig;
        const float label_size = c.spec.size == ControlSize::Small ? 12.0f : c.spec.size == ControlSize::Large ? 13.5f : 13.0f;
        const float w = rig.width_of(c.spec.label, label_size);
        // Measured at 11 points, the size of the hint text, whatever the button's size.
        const float k = c.spec.shortcut ? rig.width_of(shortcut_label(language::English, *c.spec.shortcut), 11.0f) : 0.0f;
        rig.show(c.spec);
        // The tolerance absorbs rounding, since the test adds the parts in another order than the
        // code does.
        EXPECT_NEAR(rig.response.rect.width(), c.expected(w, k), 1e-3f);
        const float h = c.spec.size == ControlSize::Small ? 24.0f : c.spec.size == ControlSize::Large ? 34.0f : 28.0f;
        EXPECT_FLOAT_EQ(rig.response.rect.height(), h);
    }
}

TEST(MeasureButton, NumbersThatAreNotNumbersFallBackToTheHeightAndMinimum) {
    Harness harness;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    harness.run([&](toolkit::Context& ctx) {
        const ControlMetrics medium = control_metrics(ControlSize::Medium, dark_theme(), false);
        // A right edge that is NaN makes the available width NaN too.
        toolkit::Ui unbounded(ctx, toolkit::UiOptions::at({{0, 0}, {nan, 300}}));
        EXPECT_FLOAT_EQ(measure_button(unbounded, {.has_label = true, .label_width = 40}, medium, 0, true).width, 28.0f);
        toolkit::Ui ui(ctx, toolkit::UiOptions::at(kRegion));
        // The NaN label spoils the sum, so the larger of minimum 60 and height 28 remains; with a
        // minimum of 0 in the next check the height remains.
        EXPECT_FLOAT_EQ(measure_button(ui, {.has_label = true, .label_width = nan}, medium, 60, false).width, 60.0f);
        EXPECT_FLOAT_EQ(measure_button(ui, {.has_label = true, .label_width = nan}, medium, 0, false).width, 28.0f);
        // A label of 20 would need only 44 with its paddings, but fill width takes all 400 and
        // leaves the height alone.
        const ButtonWidths narrow = measure_button(ui, {.has_label = true, .label_width = 20}, medium, 0, true);
        EXPECT_FLOAT_EQ(narrow.width, 400.0f);
        EXPECT_FLOAT_EQ(narrow.height, 28.0f);
    });
}

TEST(ShowButton, ContentPlacement) {
    {
        SCOPED_TRACE("a small leading icon sits one point left of centre");
        ButtonRig rig;
        ButtonSpec spec = with(spec_of("Export", ControlSize::Small), [](ButtonSpec& s) { s.leading_icon = IconId::Download; });
        // Leaves room to spare, so the centred position decides and not the left padding.
        spec.min_width = 200.0f;
        rig.show(spec);
        const float w = rig.width_of("Export", 12.0f);
        const float content = 14.0f + 6.5f + w;
        // 100 is the middle of the 200-point button. Half the content goes to the left of it, the
        // nudge takes off one more point, and the icon slot of 14 + 6.5 = 20.5 leads to the label.
        EXPECT_NEAR(rig.text("Export")->first.pos.x, 100.0f - content / 2 - 1.0f + 20.5f, 1e-3f);
    }
    {
        SCOPED_TRACE("fill width with a shortcut: label at the padding, hint ends at the right padding");
        ButtonRig rig;
        ButtonSpec spec = with(spec_of("Save"), [](ButtonSpec& s) {
            s.fill_width = true;
            s.shortcut = ctrl(Key::S);
        });
        rig.show(spec);
        // The shortcut switches fill width from centred to pinned, so the label starts at the
        // medium padding.
        EXPECT_FLOAT_EQ(rig.text("Save")->first.pos.x, 12.0f);
        const auto hint = rig.text("Ctrl+S");
        ASSERT_TRUE(hint);
        EXPECT_NEAR(hint->first.pos.x + hint->first.galley->rect.width(), 400.0f - 12.0f, 1e-3f);
    }
    {
        SCOPED_TRACE("fill width alone stays centred");
        ButtonRig rig;
        rig.show(with(spec_of("Centred"), [](ButtonSpec& s) { s.fill_width = true; }));
        // With no hint or trailing icon the label is centred on 200, and with no leading icon
        // there is no nudge.
        EXPECT_NEAR(rig.text("Centred")->first.pos.x, 200.0f - rig.width_of("Centred", 13.0f) / 2, 1e-3f);
    }
    {
        SCOPED_TRACE("a long label is cut at the limit, not wrapped");
        ButtonRig rig;
        // Far narrower than the label, so the limit on the label's clip comes into play.
        rig.region = {{0, 0}, {120, 300}};
        const std::string label = "A label far too long for the narrow region it sits in";
        rig.show(with(spec_of(label), [](ButtonSpec& s) {
            s.fill_width = true;
            s.shortcut = ctrl(Key::S);
        }));
        const float k = rig.width_of("Ctrl+S", 11.0f);
        const auto painted = rig.text(label);
        ASSERT_TRUE(painted);
        EXPECT_EQ(painted->first.galley->rows.size(), 1u);
        // The reserve on the right is the padding of 12, the hint's width and its gap of 12; one
        // point of slack is added back.
        EXPECT_NEAR(painted->second.max.x, 120.0f - (12.0f + k + 12.0f) + 1.0f, 1e-3f);
        EXPECT_FLOAT_EQ(rig.response.rect.width(), 120.0f);
    }
    {
        SCOPED_TRACE("a tinted button's content sits 0.7 up at rest and 0.75 down while pressed");
        // Two rigs with the same label and size, so the vertical difference is the content offset
        // alone.
        ButtonRig plain, tinted;
        const ButtonSpec spec = with(spec_of("Tint"), [](ButtonSpec& s) { s.tint = Color32::from_rgb(0x34, 0xD3, 0x99); });
        plain.show(spec_of("Tint"));
        tinted.show(spec);
        EXPECT_NEAR(tinted.text("Tint")->first.pos.y - plain.text("Tint")->first.pos.y, -0.7f, 1e-4f);
        tinted.show(spec, {toolkit::testing::move_to({10, 10}), toolkit::testing::button_down({10, 10})});
        // No release was sent, so the button is still held in this frame, the one the check reads.
        tinted.show(spec);
        EXPECT_NEAR(tinted.text("Tint")->first.pos.y - plain.text("Tint")->first.pos.y, 0.75f, 1e-4f);
    }
}

TEST(ShowButton, HoverFadesOverATenthOfASecondOrSnapsWithoutMotion) {
    for (const bool reduce_motion : {false, true}) {
        SCOPED_TRACE(reduce_motion ? "reduced motion" : "motion");
        ButtonRig rig;
        rig.theme.reduce_motion = reduce_motion;
        const ButtonSpec spec = spec_of("Hover", ControlSize::Medium, ControlStyle::Ghost);
        const ControlColours colours = control_colours(rig.theme, ControlStyle::Ghost, false, std::nullopt);
        rig.show(spec);
        // The missing fill is the starting point for the fade: once the button is tinted, a fill
        // can be found.
        EXPECT_FALSE(rig.fill());  // a ghost at rest has a transparent body
        rig.show(spec, {toolkit::testing::move_to({10, 10})});
        rig.show(spec);
        // With reduced motion the transition snaps, so the full hover colour is there without time
        // being advanced.
        if (reduce_motion) {
            EXPECT_EQ(rig.fill(), colours.hover_fill);
        } else {
            ASSERT_TRUE(rig.fill());
            // The fade has begun but must not be complete yet.
            EXPECT_NE(rig.fill(), colours.hover_fill);
            // As long as the hover transition; going from 0 to 1 is a distance of 1, so scaling
            // does not shorten it.
            rig.harness.advance(0.1);
            rig.show(spec);
            EXPECT_EQ(rig.fill(), colours.hover_fill);
        }
    }
}

TEST(ShowButton, PressedFillIsTheHoverFillShadedTowardTheBackground) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ButtonRig rig;
        rig.theme = dark ? dark_theme() : light_theme();
        const ButtonSpec spec = spec_of("Press", ControlSize::Medium, ControlStyle::Ghost);
        rig.show(spec);
        rig.show(spec, {toolkit::testing::move_to({10, 10}), toolkit::testing::button_down({10, 10})});
        rig.show(spec);
        const Color32 hover = control_colours(rig.theme, ControlStyle::Ghost, false, std::nullopt).hover_fill;
        // No time needs to be advanced for an exact match, because the pressed fill does not
        // depend on how far the hover fade has come.
        EXPECT_EQ(rig.fill(), shade_colour(hover, dark, 0.08f));
    }
}

TEST(ShowButton, DisabledContentByStyleAndNoHover) {
    struct Case {
        ControlStyle style;
        // True for the filled styles, whose text turns muted when disabled; the others keep their
        // own content colour.
        bool muted;
    };
    for (const Case c : {Case{ControlStyle::Primary, true}, Case{ControlStyle::Danger, true}, Case{ControlStyle::Secondary, false},
                         Case{ControlStyle::Ghost, false}, Case{ControlStyle::DangerSoft, false}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ButtonRig rig;
        rig.enabled = false;
        const ButtonSpec spec = spec_of("Off", ControlSize::Medium, c.style);
        const ControlColours colours = control_colours(rig.theme, c.style, false, std::nullopt);
        rig.show(spec);
        EXPECT_EQ(rig.text("Off")->first.override_color, c.muted ? rig.theme.text_muted : colours.content);
        const auto rest = rig.fill();
        rig.show(spec, {toolkit::testing::move_to({10, 10})});
        // Twice the hover duration, so a fade that had wrongly started would be finished and
        // visible.
        rig.harness.advance(0.2);
        rig.show(spec);
        // Compares optionals, so a body that paints no fill at rest must also paint none under the
        // pointer.
        EXPECT_EQ(rig.fill(), rest);
    }
}

// Focuses the button, then presses Space on it.
void focus_and_press_space(ButtonRig& rig, const ButtonSpec& spec) {
    // The first frame is needed for the id that focus is requested for.
    rig.show(spec);
    rig.harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, rig.response.id); });
    // Shows the button once with focus before the key arrives, so focus and key press fall in
    // separate frames.
    rig.show(spec);
    rig.show(spec, {toolkit::testing::press(Key::Space)});
}

TEST(ShowButton, FocusRingAndSpaceClickOnce) {
    struct Case {
        ControlStyle style;
        // A pointer to a theme field, so the expected colour is read from the rig's own theme.
        Color32 KitTheme::*ring;
    };
    for (const Case c : {Case{ControlStyle::Primary, &KitTheme::text}, Case{ControlStyle::Danger, &KitTheme::text},
                         Case{ControlStyle::Secondary, &KitTheme::accent}, Case{ControlStyle::Ghost, &KitTheme::accent}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ButtonRig rig;
        const ButtonSpec spec = spec_of("Go", ControlSize::Medium, c.style);
        focus_and_press_space(rig, spec);
        // The count covers all the frames shown so far, so this also rules out a click before the
        // key press.
        EXPECT_EQ(rig.clicks, 1);
        // The focused button used the key, so code running after it in that frame must not react
        // to it again.
        EXPECT_FALSE(rig.later_sees_space);
        bool ring = false;
        for (const auto& rect : only<toolkit::RectShape>(rig.shapes())) {
            // The ring is told apart from other rectangles by its stroke width.
            if (rect.stroke.width != 1.5f) continue;
            ring = true;
            EXPECT_EQ(rect.stroke.color, rig.theme.*c.ring);
            // The path lies half a stroke inside the button, so the ring stays within its bounds.
            EXPECT_FLOAT_EQ(rect.rect.min.x, rig.response.rect.min.x + 0.75f);
            EXPECT_FLOAT_EQ(rect.rect.max.y, rig.response.rect.max.y - 0.75f);
        }
        // Without this flag the loop would pass even if no ring were painted.
        EXPECT_TRUE(ring);
    }
}

TEST(ShowButton, UnfocusedButtonLeavesSpaceAlone) {
    ButtonRig rig;
    // The same key press as in the focus case, but focus was never requested.
    rig.show(spec_of("Go"), {toolkit::testing::press(Key::Space)});
    EXPECT_EQ(rig.clicks, 0);
    // The key must remain for whatever comes later in the frame.
    EXPECT_TRUE(rig.later_sees_space);
}

TEST(ShowButton, AccessibilityRecord) {
    // All four combinations run, since the selected and enabled states are reported independently.
    for (const bool selected : {false, true}) {
        for (const bool enabled : {true, false}) {
            ButtonRig rig;
            rig.enabled = enabled;
            rig.show(with(spec_of("Solo"), selected ? [](ButtonSpec& s) { s.selected = true; } : [](ButtonSpec&) {}));
            const toolkit::AccessNode* node = rig.frame.access.node(rig.response.id);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->role, toolkit::AccessRole::Button);
            EXPECT_EQ(node->label, "Solo");
            EXPECT_EQ(node->enabled, enabled);
            // An unselected button reports no selected state at all, which differs from reporting
            // false.
            EXPECT_EQ(node->selected, selected ? std::optional(true) : std::nullopt);
        }
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
