// The resize edges and the hand-over of presses to the window manager, read from the frame's output.

#include "ui_kit/shell/window_edges.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::CursorIcon;
using toolkit::Rect;
using toolkit::ResizeDirection;
using toolkit::Vec2;
using toolkit::testing::Harness;
namespace command = toolkit::viewport_command;

// Takes the place of the window manager and keeps every direction it is asked for, in order, so a
// test sees both the direction and the number of calls.
struct RecordingHost final : WindowResizeHost {
    void begin_resize(ResizeDirection direction) override { directions.push_back(direction); }
    std::vector<ResizeDirection> directions;
};

// Picks the resize commands out of a frame's output in their order and passes over all other
// kinds.
std::vector<ResizeDirection> resizes(const toolkit::PlatformOutput& output) {
    std::vector<ResizeDirection> directions;
    for (const auto& c : output.commands)
        if (const auto* resize = std::get_if<command::BeginResize>(&c)) directions.push_back(resize->direction);
    return directions;
}

// An 800 x 600 window with the pointer at `pointer`, pressed or not.
toolkit::testing::FrameResult edge_frame_at(Harness& harness, Vec2 pointer, bool press, WindowResizeHost* host = nullptr) {
    // The base input stays with the harness, so later frames on it keep this window size.
    harness.base_input().screen_rect = Rect{{0, 0}, {800, 600}};
    // The move comes before the press, so the pointer is already at the tested point when the
    // button goes down.
    std::vector<toolkit::Event> events{toolkit::testing::move_to(pointer)};
    if (press) events.push_back(toolkit::testing::button_down(pointer));
    return harness.run(events, [&](toolkit::Context& ctx) { hit_test_window_edges(ctx, host); });
}

// The points show how far the zones reach. A point 5 from one side resizes, one 8 from it does
// not, but (10, 10) is still a corner: corners reach further along both sides than the edge band
// is deep.
TEST(WindowEdges, CursorAndResizeByZone) {
    const struct {
        Vec2 pointer;
        CursorIcon cursor;
        std::vector<ResizeDirection> resize;
        HitTestCode code;
    } cases[] = {
        {{5, 100}, CursorIcon::ResizeHorizontal, {ResizeDirection::West}, HitTestCode::Left},
        {{795, 300}, CursorIcon::ResizeHorizontal, {ResizeDirection::East}, HitTestCode::Right},
        {{400, 3}, CursorIcon::ResizeVertical, {ResizeDirection::North}, HitTestCode::Top},
        {{400, 597}, CursorIcon::ResizeVertical, {ResizeDirection::South}, HitTestCode::Bottom},
        {{10, 10}, CursorIcon::ResizeNwSe, {ResizeDirection::NorthWest}, HitTestCode::TopLeft},
        {{790, 590}, CursorIcon::ResizeNwSe, {ResizeDirection::SouthEast}, HitTestCode::BottomRight},
        {{790, 5}, CursorIcon::ResizeNeSw, {ResizeDirection::NorthEast}, HitTestCode::TopRight},
        {{5, 595}, CursorIcon::ResizeNeSw, {ResizeDirection::SouthWest}, HitTestCode::BottomLeft},
        {{400, 300}, CursorIcon::Default, {}, HitTestCode::Caption},
        {{8, 300}, CursorIcon::Default, {}, HitTestCode::Caption},  // 8 from the edge: inside
    };
    for (const auto& c : cases) {
        Harness harness;
        // The first frame only hovers: the cursor has to announce the zone before any press. The
        // second frame presses at the same point and must keep that cursor while it also starts
        // the resize.
        EXPECT_EQ(edge_frame_at(harness, c.pointer, false).platform.cursor, c.cursor) << c.pointer.x << "," << c.pointer.y;
        const auto pressed = edge_frame_at(harness, c.pointer, true).platform;
        EXPECT_EQ(pressed.cursor, c.cursor);
        EXPECT_EQ(resizes(pressed), c.resize) << c.pointer.x << "," << c.pointer.y;
        // Inside the window the expected list is empty, so there is no direction to convert and
        // resize[0] would not exist.
        if (!c.resize.empty()) {
            EXPECT_EQ(hit_test_code(c.resize[0]), c.code);
        }
    }
}

TEST(WindowEdges, OnATinyWindowEveryPointIsACornerAndTheLeftOnesWin) {
    const Rect tiny{{0, 0}, {20, 20}};
    // Both ends are included, so points exactly on the window's border are covered too.
    for (float x = 0; x <= 20; x += 1)
        for (float y = 0; y <= 20; y += 1) {
            const auto zone = resize_zone(tiny, {x, y});
            ASSERT_TRUE(zone.has_value());
            const bool left = *zone == ResizeDirection::NorthWest || *zone == ResizeDirection::SouthWest;
            const bool right = *zone == ResizeDirection::NorthEast || *zone == ResizeDirection::SouthEast;
            // At x = 12 the point is 12 from the left side and 8 from the right, within reach of
            // both corners, and the left one wins. At x = 13 it is out of the left corner's reach
            // and the right one takes over.
            EXPECT_TRUE(x <= 12 ? left : right) << x << "," << y;
        }
}

TEST(WindowEdges, NothingWhileMaximizedOrFullscreenOrOverTheButtons) {
    for (const bool fullscreen : {false, true}) {
        Harness harness;
        // Exactly one flag is set in each pass, maximized first and fullscreen second, so each is
        // shown to be enough alone. The point (5, 100) would otherwise be the west edge.
        harness.base_input().viewport.maximized = !fullscreen;
        harness.base_input().viewport.fullscreen = fullscreen;
        const auto output = edge_frame_at(harness, {5, 100}, true).platform;
        EXPECT_EQ(output.cursor, CursorIcon::Default);
        EXPECT_TRUE(output.commands.empty());
    }

    Harness harness;
    harness.base_input().screen_rect = Rect{{0, 0}, {800, 600}};
    const Rect buttons{{736.5f, 0}, {791.5f, 26}};
    const auto over_buttons = [&](toolkit::Context& ctx) {
        // The rectangle has to be stored before the hit test in the same frame, since the hit test
        // reads it and only a rectangle of the current frame counts.
        store_window_controls_rect(ctx, buttons);
        hit_test_window_edges(ctx);
    };
    auto output = harness.run({toolkit::testing::move_to({790, 3}), toolkit::testing::button_down({790, 3})}, over_buttons).platform;
    EXPECT_EQ(output.cursor, CursorIcon::Default) << "within 7 points of the top, but on the buttons";
    EXPECT_TRUE(output.commands.empty());
    // This frame stores no rectangle, so the same point, 10 from the right side and 3 from the
    // top, is the north-east corner again.
    EXPECT_EQ(edge_frame_at(harness, {790, 3}, false).platform.cursor, CursorIcon::ResizeNeSw)
        << "a rectangle stored in an earlier frame counts no more";
}

TEST(WindowEdges, StandAsideWhileAWidgetIsDraggedOntoAnEdge) {
    Harness harness;
    harness.base_input().screen_rect = Rect{{0, 0}, {800, 600}};
    // Declared outside the frame function so that the widget's answer can be checked after the
    // frame has ended.
    bool dragged = false;
    const auto frame = [&](std::vector<toolkit::Event> events) {
        return harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{100, 100}, {700, 500}}));
            dragged = ui.interact({{100, 100}, {700, 500}}, toolkit::WidgetId::from_text("knob"),
                                  toolkit::Sense::drags()).dragged;
            // The widget is registered before the edges are tested, so its drag is known when they
            // decide whether to act.
            hit_test_window_edges(ctx);
        }).platform;
    };
    frame({toolkit::testing::move_to({400, 300}), toolkit::testing::button_down({400, 300})});
    // The pointer leaves the widget, which starts at (100, 100), for the west edge with the button
    // still down. The drag continues out there, and that alone keeps the edge quiet.
    const auto held = frame({toolkit::testing::move_to({5, 100})});
    EXPECT_TRUE(dragged);
    EXPECT_EQ(held.cursor, CursorIcon::Default) << "the held drag keeps the pointer";
    EXPECT_TRUE(held.commands.empty());
    // The release gets a frame of its own; the edge is tried in the next one, when no drag is
    // left.
    frame({toolkit::testing::button_up({5, 100})});
    EXPECT_EQ(frame({toolkit::testing::move_to({5, 101})}).cursor, CursorIcon::ResizeHorizontal)
        << "after the release the edge is an edge again";
}

TEST(WindowEdges, AHostResizesInsteadOfTheWindowManager) {
    Harness harness;
    RecordingHost host;
    const auto output = edge_frame_at(harness, {5, 100}, true, &host).platform;
    // One press gives one call to the host and no command at all, so the window is not resized
    // twice.
    EXPECT_EQ(host.directions, std::vector{ResizeDirection::West});
    EXPECT_TRUE(output.commands.empty());
}

TEST(NativeWindowDrag, MovesOrResizesOnlyTheFocusedWindow) {
    Harness harness;
    // Calls the drag function directly with a hit-test code, so no pointer events are needed. The
    // focus flag is written on every call because the base input would otherwise keep the previous
    // value.
    const auto drag = [&](HitTestCode code, bool focused) {
        harness.base_input().viewport.focused = focused;
        return harness.run([&](toolkit::Context& ctx) { start_native_window_drag(ctx, code); }).platform.commands;
    };
    const auto moved = drag(HitTestCode::Caption, true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<command::BeginMove>(moved[0]));
    const auto resized = drag(HitTestCode::BottomLeft, true);
    ASSERT_EQ(resized.size(), 1u);
    // The code for the bottom left has to come back as south-west, the reverse of the mapping
    // checked zone by zone above.
    EXPECT_EQ(std::get<command::BeginResize>(resized[0]).direction, ResizeDirection::SouthWest);
    EXPECT_TRUE(drag(HitTestCode::Caption, false).empty()) << "another window is in front";
    // The cast produces a value that names neither the caption nor an edge or corner; it has to be
    // ignored even though the window is focused.
    EXPECT_TRUE(drag(static_cast<HitTestCode>(3), true).empty()) << "not a move or resize code";
}

}  // namespace
}  // namespace veltrane::ui_kit
