/*
 * Draws the icon button through a test harness and checks its size, painted marks, glyph colour,
 * focus ring, click and accessibility record. A rig keeps one harness and one theme across frames:
 * each show() replaces the captured frame, response and glyph data, while the click count adds up.
 * The tests therefore show the button, send events or advance time, show it again if needed and
 * read what the last frame left. Sizing alone is checked without a frame, by calling the metrics
 * function directly.
 */
#include "ui_kit/components/icon_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Key;
using testing::only;

// One icon button at the top left of a region, frame after frame; the glyph painter records its square
// and colour.
struct IconButtonRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    toolkit::testing::FrameResult frame;
    toolkit::Response response;
    toolkit::Rect glyph_square;
    Color32 glyph_colour;
    // Summed over the frames of a rig, so a click repeated on a later frame would show as 2.
    int clicks = 0;
    // Read after the button has run in the same frame, so it tells whether the button left the key
    // for widgets that come later.
    bool later_sees_space = false;

    // The options are taken by value because the glyph painter is replaced here; a painter set by
    // the caller is overwritten, and the caller's own options stay as they were.
    void show(IconButtonOptions options, std::vector<toolkit::Event> events = {}) {
        options.glyph = [this](const toolkit::Painter&, const toolkit::Rect& square, Color32 colour) {
            glyph_square = square;
            glyph_colour = colour;
        };
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            response = icon_button(ui, options);
            if (response.clicked) ++clicks;
            later_sees_space = ctx.input().key_pressed(Key::Space);
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    bool has_focus_ring() const {
        for (const auto& rect : only<toolkit::RectShape>(shapes())) {
            // 1.5 is exact in binary, so comparing with == is sound. The stroke width alone
            // identifies the ring; its colour is not looked at.
            if (rect.stroke.width == 1.5f) return true;
        }
        return false;
    }
    // Takes three frames. The first gives the button's id, which the request needs; the second
    // only passes the focus request and leaves the captured frame alone; the third draws the
    // button with focus, and that is the frame the tests read.
    void focus(const IconButtonOptions& options) {
        show(options);
        harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, response.id); });
        show(options);
    }
};

TEST(IconButtonMetrics, SizesMinimumWidthAndTint) {
    struct Case {
        IconButtonSize size;
        bool comfortable;
        float min_width;
        bool tinted;
        IconButtonMetrics expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected numbers are height, width and glyph: a minimum width of 40 turns Small's {24,
    // 24, 14} into {24, 40, 14}, and a NaN minimum leaves it as it was. Auto depends on
    // theme.comfortable, while Medium keeps 28 points even when that is false.
    const Case cases[] = {
        {IconButtonSize::Auto, true, 0, false, {28, 28, 16}},
        {IconButtonSize::Auto, false, 0, false, {24, 24, 14.5f}},
        {IconButtonSize::Small, true, 0, false, {24, 24, 14}},
        {IconButtonSize::Medium, false, 0, false, {28, 28, 16}},
        {IconButtonSize::Wide, true, 0, false, {26, 30, 15.5f}},
        {IconButtonSize::Large, true, 0, false, {34, 34, 17.5f}},
        {IconButtonSize::Small, true, 40, false, {24, 40, 14}},
        {IconButtonSize::Small, true, nan, false, {24, 24, 14}},
        {IconButtonSize::Medium, true, 0, true, {28, 28, 18.88f}},  // min(16 × 1.18, 25)
        {IconButtonSize::Small, true, 0, true, {24, 24, 16.52f}},   // min(14 × 1.18, 21)
        {IconButtonSize::Large, true, 0, true, {34, 34, 20.65f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        KitTheme theme = dark_theme();
        theme.comfortable = c.comfortable;
        const IconButtonMetrics m = icon_button_metrics(c.size, theme, c.min_width, c.tinted);
        EXPECT_FLOAT_EQ(m.height, c.expected.height);
        EXPECT_FLOAT_EQ(m.width, c.expected.width);
        // Tinted glyph sizes are products such as 17.5 × 1.18 = 20.65, which float arithmetic need
        // not hit exactly, hence a tolerance.
        EXPECT_NEAR(m.glyph, c.expected.glyph, 1e-4f);
    }
}

TEST(IconButton, MarkSitsOnTheGlyphsCornerInsideTheButton) {
    struct Case {
        const char* name;
        bool tinted;
        toolkit::Vec2 centre;
    };
    // Small: 24 × 24, glyph 14 (5 … 19); tinted the glyph is 16.52 and reaches the 4-point margin.
    for (const Case& c : {Case{"plain", false, {19.5f, 5.5f}}, Case{"tinted", true, {20.0f, 4.0f}}}) {
        SCOPED_TRACE(c.name);
        IconButtonRig rig;
        IconButtonOptions options;
        options.size = IconButtonSize::Small;
        options.mark = ButtonDot::DotWarning;
        if (c.tinted) options.tint = Color32::from_rgb(0x34, 0xD3, 0x99);
        rig.show(options);
        const auto circles = only<toolkit::CircleShape>(rig.shapes());
        // Two discs make one mark: the wider one in the surface colour is listed first and the
        // warning dot second, leaving a rim of 4 − 2.75 = 1.25 points around the dot. The count
        // must be asserted before the indexing below.
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_EQ(circles[0].fill, rig.theme.surface);
        EXPECT_FLOAT_EQ(circles[0].radius, 4.0f);
        EXPECT_EQ(circles[1].fill, rig.theme.warning);
        EXPECT_FLOAT_EQ(circles[1].radius, 2.75f);
        // In the tinted case the centre (20, 4) puts the 4-point disc exactly against the edges of
        // the 24-point button: 20 + 4 = 24 on the right and 4 − 4 = 0 at the top.
        EXPECT_NEAR(circles[1].center.x, c.centre.x, 1e-4f);
        EXPECT_NEAR(circles[1].center.y, c.centre.y, 1e-4f);
    }
}

TEST(IconButton, GhostGlyphBrightensOnHover) {
    IconButtonRig rig;
    const IconButtonOptions options;  // Ghost
    rig.show(options);
    EXPECT_EQ(rig.glyph_colour, rig.theme.text_muted);
    rig.show(options, {toolkit::testing::move_to({12, 12})});
    // The colour is read a tenth of a second after the pointer arrived. The next frame gets no
    // move event, so the hover has to last from the frame before.
    rig.harness.advance(0.1);
    rig.show(options);
    EXPECT_EQ(rig.glyph_colour, rig.theme.text);
    // A 28-point button that starts at x = 0 has its centre at 14.
    EXPECT_FLOAT_EQ(toolkit::rect_center(rig.glyph_square).x, 14.0f);
}

TEST(IconButton, FocusRingOnlyWhileTheWindowIsFocused) {
    for (const bool window_focused : {true, false}) {
        SCOPED_TRACE(window_focused);
        IconButtonRig rig;
        // Set before focus() runs, so that the button has focus in both cases and only the
        // window's state decides about the ring.
        rig.harness.base_input().viewport.focused = window_focused;
        IconButtonOptions options;
        options.style = ControlStyle::Secondary;
        rig.focus(options);
        EXPECT_EQ(rig.has_focus_ring(), window_focused);
    }
}

TEST(IconButton, SpaceClicksOnceAndStaysInTheInput) {
    IconButtonRig rig;
    const IconButtonOptions options;
    rig.focus(options);
    rig.show(options, {toolkit::testing::press(Key::Space)});
    // The count includes the two frames shown by focus(), so gaining focus must not click either.
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_TRUE(rig.later_sees_space);
}

TEST(IconButton, AccessibilityRecordReportsSelectionOnlyWhenSelected) {
    for (const bool selected : {false, true}) {
        IconButtonRig rig;
        IconButtonOptions options;
        options.label = "Search";
        options.selected = selected;
        rig.show(options);
        const toolkit::AccessNode* node = rig.frame.access.node(rig.response.id);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role, toolkit::AccessRole::Button);
        EXPECT_EQ(node->label, "Search");
        // An unselected button has to leave the state out: an optional that holds false does not
        // equal nullopt and would fail here.
        EXPECT_EQ(node->selected, selected ? std::optional(true) : std::nullopt);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
