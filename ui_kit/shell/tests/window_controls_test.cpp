// The window buttons through the headless harness: geometry, commands, colours, glyphs and texts.

#include "ui_kit/shell/window_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/shell/window_edges.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::Vec2;
using toolkit::testing::Harness;
namespace command = toolkit::viewport_command;
using testing::only;

// The strip's top-left corner: the buttons' centres lie at x 106.5, 127.5 and 148.5, y 23.
constexpr Vec2 kStrip{100, 10};
// Derived from the strip's corner: 100 + 6.5 (the disc radius) = 106.5, then steps of 21, which is
// a 13-point disc and a gap of 8. The row is 26 high, so its middle is 10 + 13 = 23.
constexpr Vec2 kMinimize{106.5f, 23}, kMaximize{127.5f, 23}, kClose{148.5f, 23};

// What one frame of the controls gives back: the harness output, the return value of the call, and
// the rectangle it left in the context.
struct ControlsShown {
    toolkit::testing::FrameResult frame;
    bool close_requested = false;
    std::optional<WindowControlsRect> stored;
};

// Runs exactly one frame. Hover and press state stays in the harness, so a click takes several
// calls with the same one.
ControlsShown show_controls(Harness& harness, std::vector<toolkit::Event> events, bool maximized = false, bool active = true,
           const WindowControlTexts& texts = window_control_texts(language::English)) {
    ControlsShown shown;
    shown.frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
        toolkit::Ui region(ctx, toolkit::UiOptions::at({kStrip, {800, 600}}));
        shown.close_requested = show_window_controls(region, dark_theme(), maximized, active, texts);
        // Read within the frame, after the controls were shown, so it is the rectangle that this
        // very frame stored.
        shown.stored = window_controls_rect(ctx);
    });
    return shown;
}

// Returns the visible circles in painting order, which the tests index as 0 minimise, 1 maximise,
// 2 close. Circles with a transparent fill are skipped so that they cannot shift those indices.
std::vector<CircleShape> discs(const ControlsShown& shown) {
    std::vector<toolkit::ClippedShape> shapes;
    for (const auto& layer : shown.frame.shapes) shapes.insert(shapes.end(), layer.shapes.begin(), layer.shapes.end());
    std::vector<CircleShape> filled;
    for (const CircleShape& circle : only<CircleShape>(shapes))
        if (!circle.fill.is_transparent()) filled.push_back(circle);
    return filled;
}

// Counts whatever is not a circle. That equals the glyph count only while the frame paints nothing
// but the controls, so another shape added to the region would upset the expected numbers.
size_t glyph_shapes(const ControlsShown& shown) {
    size_t count = 0;
    for (const auto& layer : shown.frame.shapes)
        for (const auto& clipped : layer.shapes)
            if (!std::holds_alternative<CircleShape>(clipped.shape)) ++count;
    return count;
}

TEST(WindowControls, Geometry) {
    Harness harness;
    const ControlsShown shown = show_controls(harness, {});
    ASSERT_TRUE(shown.stored.has_value());
    EXPECT_EQ(shown.stored->frame, 0u);
    // The left end is 106.5 − 10 and the right end 148.5 + 10, because the rectangle spans the hit
    // areas and not just the discs.
    EXPECT_EQ(shown.stored->rect, (Rect{{96.5f, 10}, {158.5f, 36}})) << "the outer buttons reach 3.5 beyond the strip";
    const struct {
        WindowControlKind kind;
        Vec2 centre;
    } buttons[] = {{WindowControlKind::Minimize, kMinimize}, {WindowControlKind::Maximize, kMaximize}, {WindowControlKind::Close, kClose}};
    for (const auto& b : buttons) {
        const toolkit::Response* response = shown.frame.response(window_control_id(b.kind));
        ASSERT_NE(response, nullptr);
        // Hit areas are 20 wide with centres 21 apart, which leaves one point between neighbours:
        // minimise ends at 116.5 and maximise begins at 117.5.
        EXPECT_EQ(response->rect, (Rect{{b.centre.x - 10, 10}, {b.centre.x + 10, 36}}));
    }
}

TEST(WindowControls, ClicksSendWindowCommandsAndCloseIsTheCallers) {
    // The last case clicks at (137, 35). That lies within the maximise hit area, 117.5 to 137.5 by
    // 10 to 36, but far outside the disc of radius 6.5 around (127.5, 23).
    const struct {
        Vec2 at;
        bool maximized;
        std::vector<toolkit::ViewportCommand> commands;
        bool close;
    } cases[] = {
        {kMinimize, false, {command::Minimize{true}}, false},
        {kMaximize, false, {command::Maximize{true}}, false},
        {kMaximize, true, {command::Maximize{false}}, false},  // restores
        {kClose, false, {}, true},
        {{kMaximize.x + 9.5f, 35}, false, {command::Maximize{true}}, false},  // the hit reaches beyond the disc
    };
    for (const auto& c : cases) {
        // Each case goes through three frames on its own harness: one that lays the buttons out,
        // one with the press, one with the release. Commands and the close request are read from
        // the release frame.
        Harness harness;
        show_controls(harness, {}, c.maximized);
        show_controls(harness, {toolkit::testing::move_to(c.at), toolkit::testing::button_down(c.at)}, c.maximized);
        const ControlsShown released = show_controls(harness, {toolkit::testing::button_up(c.at)}, c.maximized);
        // This must be an ASSERT: the loop below indexes both lists by the expected size, so a
        // shorter result would be read past its end.
        ASSERT_EQ(released.frame.platform.commands.size(), c.commands.size()) << c.at.x;
        for (size_t i = 0; i < c.commands.size(); ++i) {
            // index() compares only which command it is. Maximise and restore are the same command
            // with a different flag, so the flag is compared separately.
            EXPECT_EQ(released.frame.platform.commands[i].index(), c.commands[i].index());
            if (const auto* m = std::get_if<command::Maximize>(&c.commands[i])) {
                EXPECT_EQ(std::get<command::Maximize>(released.frame.platform.commands[i]).maximized, m->maximized);
            }
        }
        EXPECT_EQ(released.close_requested, c.close) << c.at.x;
    }
}

TEST(WindowControls, ColoursPressedShadeAndGlyphs) {
    Harness harness;
    const ControlsShown idle = show_controls(harness, {});
    ASSERT_EQ(discs(idle).size(), 3u);
    EXPECT_EQ(discs(idle)[0].fill, Color32::from_rgb(0xFE, 0xBC, 0x2E));
    EXPECT_EQ(discs(idle)[1].fill, Color32::from_rgb(0x28, 0xC8, 0x40));
    EXPECT_EQ(discs(idle)[2].fill, Color32::from_rgb(0xFF, 0x5F, 0x57));
    EXPECT_EQ(discs(idle)[2].radius, 6.5f);
    EXPECT_EQ(glyph_shapes(idle), 0u) << "glyphs only while the pointer is over the strip";

    Harness inactive_harness;
    // The last argument makes the window inactive, and then all discs share one grey whatever
    // their button.
    for (const CircleShape& disc : discs(show_controls(inactive_harness, {}, false, false)))
        EXPECT_EQ(disc.fill, Color32::from_rgb(0x55, 0x55, 0x5C));

    // The point (120, 12) is above the discs, whose tops are at 23 − 6.5 = 16.5, yet inside the
    // strip. Glyphs on all three buttons therefore show that hovering counts for the strip as a
    // whole. They are read one frame after the move.
    show_controls(harness, {toolkit::testing::move_to({120, 12})});
    const ControlsShown hovered = show_controls(harness, {});
    EXPECT_EQ(glyph_shapes(hovered), 1u + 2u + 2u) << "the minimise line, two close lines, two maximise triangles";

    const ControlsShown pressed = show_controls(harness, {toolkit::testing::move_to(kClose), toolkit::testing::button_down(kClose)});
    // 255 × 0.8 = 204, 95 × 0.8 = 76, 87 × 0.8 = 69.6 → 70, at alpha 204.
    EXPECT_EQ(discs(pressed)[2].fill, Color32::from_unmultiplied(204, 76, 70, 204));
}

TEST(WindowControls, MaximiseArrowsPointInwardsWhileMaximized) {
    // Paints the maximise button alone, without a harness, and returns the corner points of its
    // first triangle. The at(0) throws if no path was painted, so a missing glyph fails the test
    // instead of reading out of range.
    const auto first_triangle = [](bool maximized) {
        const auto shapes = testing::painted([&](const toolkit::Painter& painter) {
            paint_window_control(painter, dark_theme(), Rect{{0, 0}, {20, 26}}, WindowControlKind::Maximize, maximized,
                                 true, true, toolkit::Response{});
        });
        return only<PathShape>(shapes).at(0).points;
    };
    // Centre (10, 13): the tip of the top-left arrow is its corner at (c − g, c − g).
    EXPECT_EQ(first_triangle(false)[1], (Vec2{10 - 2.45f, 13 - 2.45f}));
    // The tip moves from 7.55 to 9.45 on both axes, so it ends up next to the centre at (10, 13)
    // instead of away from it.
    EXPECT_EQ(first_triangle(true)[1], (Vec2{10 - 0.55f, 13 - 0.55f}));
}

TEST(WindowControls, AccessibilityTextsFollowTheLanguageAndTheState) {
    EXPECT_EQ(window_control_texts(language::English),
              (WindowControlTexts{"Close", "Minimize", "Maximize", "Restore"}));
    EXPECT_EQ(window_control_texts(language::German),
              (WindowControlTexts{"Schließen", "Minimieren", "Maximieren", "Wiederherstellen"}));

    // Collects the labels from a fresh harness. The role check runs on every node, so a node that
    // is not a button fails the test as well.
    const auto labels = [](bool maximized) {
        Harness harness;
        std::vector<std::string> found;
        for (const auto& node : show_controls(harness, {}, maximized, true, window_control_texts(language::German)).frame.access.nodes) {
            EXPECT_EQ(node.role, toolkit::AccessRole::Button);
            found.push_back(node.label);
        }
        return found;
    };
    // Labels come in the order the buttons stand, left to right, while the text struct begins with
    // the close text. Only the middle label depends on the maximized state.
    EXPECT_EQ(labels(false), (std::vector<std::string>{"Minimieren", "Maximieren", "Schließen"}));
    EXPECT_EQ(labels(true), (std::vector<std::string>{"Minimieren", "Wiederherstellen", "Schließen"}));
}

}  // namespace
}  // namespace veltrane::ui_kit
