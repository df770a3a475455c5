// The split pane through the harness: its limits, drags along each side, clicks and double clicks, a
// window that loses focus mid-drag, a moved layer, the remembered size and the handle's look.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/check.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tests/ui_fixture.h"
#include "ui_kit/components/split_pane/split_pane.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;
using toolkit::WidgetId;

// As a pane size this stands for nothing chosen yet: begin falls back to the default size for
// values that are not finite.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// In the rig's 1000-point width these numbers give room 992 and a primary range of 178 to 332, the
// limits that the expectations below keep coming back to.
SplitPaneOptions library_options(SplitSide side = SplitSide::Left) {
    SplitPaneOptions o;
    o.id = WidgetId::from_text("vlt.library");
    o.default_size = 218.0f;
    o.min_primary = 178.0f;
    o.min_secondary = 660.0f;
    o.side = side;
    o.omit_default = true;
    return o;
}

// A split pane over a region at (0, 0), by default 1000 × 600 (wider than the 800-point screen), on the main layer or a moved one.
struct SplitRig {
    ui_kit::testing::WarmHarness harness;
    KitTheme theme = dark_theme();
    SplitPaneOptions options = library_options();
    Vec2 size{1000.0f, 600.0f};
    // Passed by reference into each frame, so what a drag writes is the starting size of the next
    // show().
    float pane_size = kNan;  // the caller's size (plain variant)
    bool remembered = false;
    std::optional<toolkit::LayerTransform> transform;
    Rect primary;
    Rect secondary;
    FrameResult frame;

    // Runs one frame with the given events. State carries over between calls through the harness
    // memory and pane_size, so a gesture can be spread over several calls.
    FrameResult show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // Installed in the context so that the colours the handle looks up are those of the
            // rig's theme, which the look test compares with.
            install_theme(theme, ctx, false);
            toolkit::UiOptions ui_options = toolkit::UiOptions::at({{0, 0}, size});
            if (transform) {
                ui_options.layer = {toolkit::LayerOrder::Middle, WidgetId::from_text("test.moved")};
                ctx.set_layer_transform(ui_options.layer, transform);
            }
            Ui ui(ctx, ui_options);
            // Returning the child region's own rectangle makes result.primary the space the
            // content really got, not merely the one that was computed.
            const auto content = [&](Ui& pane) { return pane.max_rect(); };
            const auto result = remembered ? show_split_pane_remembered(ui, options, content)
                                           : show_split_pane(ui, options, pane_size, content);
            primary = result.primary;
            secondary = result.secondary;
        });
        return frame;
    }
    // The size along the split axis; the default case covers Top and Bottom.
    float shown() const {
        switch (options.side) {
            case SplitSide::Left:
            case SplitSide::Right: return primary.width();
            default: return primary.height();
        }
    }
    // Repeats how begin derives its base: the region's id, then the option id's number. If that
    // derivation changes, handle() and stored() look in the wrong place.
    WidgetId base() const { return WidgetId::from_text("toolkit.root").child_number(options.id.value()); }
    // Reads the last frame's responses and dereferences the result, so show() has to run first.
    Rect handle() const { return frame.response(base().child("handle"))->rect; }
    // The handle's centre on the screen.
    Vec2 grip() const {
        const Vec2 c = toolkit::rect_center(handle());
        // Pointer events carry screen coordinates, so a point on a moved layer has to be mapped
        // before it can be pressed.
        return transform ? transform->to_screen(c) : c;
    }
    std::optional<float> stored() { return harness.memory().read<float>(base().child("size")); }
};

TEST(SplitPane, LimitsAndTheShownSize) {
    struct Case {
        const char* name;
        float extent;
        float stored;
        float min;
        float max;
        float shown;
    };
    // Extent 300 less the 8-point handle is 292, and 838 is the sum of both minimums; this comes
    // to about 62.02.
    const float share = static_cast<float>(292.0 * 178.0 / 838.0);
    // At extent 1000 the maximum is 1000 − 8 − 660 = 332, so a stored 500 is cut to it and 100 is
    // raised to 178. At extent 5 the handle takes everything and the share of no room is 0.
    const Case cases[] = {
        {"room for both", 1000, 500, 178, 332, 332},
        {"below the smallest", 1000, 100, 178, 332, 178},
        {"nothing stored", 1000, kNan, 178, 332, 218},
        {"too little room: the proportional share", 300, 500, share, share, share},
        {"narrower than the handle", 5, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same cut that begin makes, so the limits tested directly are those the shown pane
        // uses.
        const float divider = std::min(c.extent, 8.0f);
        const SplitLimits limits = split_limits(c.extent - divider, 178.0f, 660.0f);
        EXPECT_FLOAT_EQ(limits.min, c.min);
        EXPECT_FLOAT_EQ(limits.max, c.max);
        SplitRig rig;
        rig.size = {c.extent, 400.0f};
        rig.pane_size = c.stored;
        rig.show();
        EXPECT_FLOAT_EQ(rig.shown(), c.shown);
        EXPECT_FLOAT_EQ(rig.handle().width(), divider);
        EXPECT_NEAR(rig.secondary.width(), c.extent - divider - c.shown, 1e-3f);
        // Clamping happens on the way to the layout alone: 500 is still 500 after being shown as
        // 332, and an unset size stays NaN instead of becoming 218.
        EXPECT_TRUE(std::isnan(rig.pane_size) || rig.pane_size == c.stored) << "showing never writes the size";
    }
    EXPECT_NEAR(share, 62.02f, 0.005f);
    // Either minimum being NaN makes the room comparison false and the share NaN, which no
    // ordering check can pass.
    EXPECT_THROW(split_limits(992.0f, kNan, 660.0f), CheckFailure);
    EXPECT_THROW(split_limits(992.0f, 178.0f, kNan), CheckFailure);
}

// Presses the handle, drags it 30 points along the axis (both directions of the sign) and lets go 40
// points from the press.
void drag_handle(SplitRig& rig, Vec2 along) {
    // Taken before the press, because the handle moves with the drag and grip() would then give
    // another point.
    const Vec2 from = rig.grip();
    rig.show({move_to(from), button_down(from)});
    // The button is still down on return, so a caller that wants the drag to end sends the release
    // itself, at a point of its choosing.
    rig.show({move_to(from + along * 30.0f)});
}

TEST(SplitPane, DragsOnEverySideFollowThePointerAndTheReleaseSetsTheSize) {
    struct Case {
        SplitSide side;
        Vec2 along;
        float sign;  // how the primary size moves with the pointer
    };
    const Case cases[] = {{SplitSide::Left, {1, 0}, 1},
                          {SplitSide::Right, {1, 0}, -1},
                          {SplitSide::Top, {0, 1}, 1},
                          {SplitSide::Bottom, {0, 1}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        SplitRig rig;
        rig.options = library_options(c.side);
        // The usual 660 would not fit the 600-point height, and both limits would collapse to one
        // value. With 100 the range for Top and Bottom is 178 to 492, which holds every size from
        // 210 to 290 used here.
        rig.options.min_secondary = 100.0f;
        rig.pane_size = 250.0f;
        rig.show();
        const Vec2 from = rig.grip();
        drag_handle(rig, c.along);
        // For Left and Top 250 becomes 280; for Right and Bottom it becomes 220, as the primary
        // pane lies on the far side of the handle.
        EXPECT_FLOAT_EQ(rig.pane_size, 250.0f + c.sign * 30.0f);
        EXPECT_FLOAT_EQ(rig.shown(), 250.0f + c.sign * 30.0f);
        // No move event goes to 40, so the final 10 points can come from the release event's own
        // position alone.
        rig.show({button_up(from + c.along * 40.0f)});
        EXPECT_FLOAT_EQ(rig.pane_size, 250.0f + c.sign * 40.0f);
        // The release removed the drag record, so a later move of the pointer has no start to
        // measure from.
        rig.show({move_to(from + c.along * 80.0f)});
        EXPECT_FLOAT_EQ(rig.pane_size, 250.0f + c.sign * 40.0f) << "the drag ended with the release";
    }
}

TEST(SplitPane, ClicksDoubleClicksFocusLossAndAMovedLayer) {
    {
        SCOPED_TRACE("a plain click keeps the size");
        SplitRig rig;
        rig.pane_size = 300.0f;
        rig.show();
        // The release of a click is not used as a drag position; the frame after it shows that
        // nothing is applied late either.
        rig.show(click(rig.grip()));
        rig.show();
        EXPECT_FLOAT_EQ(rig.pane_size, 300.0f);
        EXPECT_FLOAT_EQ(rig.shown(), 300.0f);
    }
    {
        SCOPED_TRACE("a double click puts the default back, clamped for the layout");
        SplitRig rig;
        rig.options.default_size = 400.0f;  // above the largest size of 332
        rig.pane_size = 300.0f;
        rig.show();
        // Two clicks at the same spot, one per frame, are taken together as a double click.
        rig.show(click(rig.grip()));
        rig.show(click(rig.grip()));
        // The caller's size is the unclamped default and the layout shows 332, so a wider window
        // could later show all 400.
        EXPECT_FLOAT_EQ(rig.pane_size, 400.0f);
        EXPECT_FLOAT_EQ(rig.shown(), 332.0f);
    }
    {
        SCOPED_TRACE("too little room: dragging changes nothing");
        SplitRig rig;
        rig.size = {300.0f, 400.0f};
        rig.pane_size = 100.0f;
        rig.show();
        // Both limits equal the share of 62.02, so the dragged size equals the current one and the
        // caller's 100 is not overwritten.
        drag_handle(rig, {1, 0});
        EXPECT_NEAR(rig.shown(), 62.02f, 0.005f);
        EXPECT_FLOAT_EQ(rig.pane_size, 100.0f);
    }
    {
        SCOPED_TRACE("switching windows mid-drag ends the drag");
        SplitRig rig;
        rig.pane_size = 250.0f;
        rig.show();
        const Vec2 from = rig.grip();
        drag_handle(rig, {1, 0});
        // The drag stands at 280 here. The unfocused frame drops its record and ignores the move
        // to 60.
        rig.harness.base_input().viewport.focused = false;
        rig.show({move_to(from + Vec2{60, 0})});
        rig.harness.base_input().viewport.focused = true;
        // The button has been held all along, but without a new press there is no record. Neither
        // this move nor the release at 70 changes the size: it would be 320 if the drag had gone
        // on.
        rig.show({move_to(from + Vec2{70, 0})});
        rig.show({button_up(from + Vec2{70, 0})});
        EXPECT_FLOAT_EQ(rig.pane_size, 280.0f);
        EXPECT_FALSE(rig.harness.memory().read<SplitDragRecord>(rig.base().child("handle").child("resize")));
    }
    {
        SCOPED_TRACE("a handle on a moved layer follows the pointer");
        SplitRig rig;
        // Press and move are both in screen coordinates, so the layer's offset cancels out and 30
        // points of pointer travel still give 280.
        rig.transform = toolkit::LayerTransform{{120.0f, 40.0f}, 1.0f};
        rig.pane_size = 250.0f;
        rig.show();
        rig.show();  // the layer's transform takes part in hit testing from the pass after it was set
        drag_handle(rig, {1, 0});
        EXPECT_FLOAT_EQ(rig.pane_size, 280.0f);
    }
}

TEST(SplitPane, TheRememberedSizeIsWrittenEveryFrameOrOnlyWhenItChanges) {
    // The shown sizes must be the same in both modes; what differs is whether a default size
    // leaves an entry in memory.
    for (const bool omit_default : {false, true}) {
        SCOPED_TRACE(omit_default);
        SplitRig rig;
        rig.remembered = true;
        rig.options.omit_default = omit_default;
        rig.show();
        EXPECT_FLOAT_EQ(rig.shown(), 218.0f);
        // The first frame changes nothing: without omit_default the 218 is written anyway, with it
        // no entry appears.
        EXPECT_EQ(rig.stored(), omit_default ? std::nullopt : std::optional<float>(218.0f));
        const Vec2 from = rig.grip();
        drag_handle(rig, {1, 0});
        // 218 plus the 30 dragged differs from the default, so both modes store it.
        EXPECT_EQ(rig.stored(), 248.0f);
        rig.show({button_up(from + Vec2{30, 0})});
        EXPECT_EQ(rig.stored(), 248.0f);
        // An entry the drag does not touch stays as it was when the size is unchanged.
        rig.harness.memory().write<float>(rig.base().child("size"), 500.0f);
        // 500 is above the maximum, so 332 is shown. One mode writes the same 500 back and the
        // other skips the write, and the entry survives either way.
        rig.show();
        EXPECT_FLOAT_EQ(rig.shown(), 332.0f);
        EXPECT_EQ(rig.stored(), 500.0f);
        rig.show(click(rig.grip()));
        rig.show(click(rig.grip()));
        EXPECT_FLOAT_EQ(rig.shown(), 218.0f);
        // The double click sets the size to exactly the default, which removes the entry in one
        // mode and overwrites it with 218 in the other.
        EXPECT_EQ(rig.stored(), omit_default ? std::nullopt : std::optional<float>(218.0f));
    }
}

TEST(SplitPane, TheHandlesLookAndCursorFollowItsState) {
    struct Case {
        SplitSide side;
        toolkit::CursorIcon cursor;
        bool vertical_line;
    };
    // One side for each axis, as the look depends on the axis and not on which end the primary
    // pane is at.
    const Case cases[] = {{SplitSide::Right, toolkit::CursorIcon::ResizeHorizontal, true},
                          {SplitSide::Bottom, toolkit::CursorIcon::ResizeVertical, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        SplitRig rig;
        rig.options = library_options(c.side);
        // Keeps 200 within the limits on both axes: room is 692 for Right and 492 for Bottom, for
        // maximums of 592 and 392.
        rig.options.min_secondary = 100.0f;
        rig.size = {700.0f, 500.0f};  // inside the harness's screen
        rig.pane_size = 200.0f;
        const KitTheme& t = rig.theme;
        struct Look {
            const char* state;
            float line_width;
            toolkit::Color32 line;
            Vec2 grip;
            toolkit::Color32 grip_fill;
            toolkit::CursorIcon cursor;
        };
        // A first frame is needed before grip() has a handle to find. The pointer is parked in the
        // corner, far from the handle, whose centre is at x 496 for Right and y 296 for Bottom.
        rig.show({move_to({2, 2})});
        const Vec2 at = rig.grip();
        // The steps build on each other: the pointer rests away, moves onto the handle, then
        // presses and pulls. The grip sizes are written for a vertical line and swapped further
        // down. The diagonal pull moves the handle on either axis.
        std::vector<std::pair<Look, std::vector<toolkit::Event>>> steps = {
            {{"idle", 1.0f, t.border, {2, 14}, mix_colours(t.border, t.text_muted, 0.35f), toolkit::CursorIcon::Default},
             {move_to({2, 2})}},
            {{"hovered", 1.5f, mix_colours(t.border, t.accent, 0.55f), {3, 26}, t.accent, c.cursor}, {move_to(at)}},
            {{"dragged", 1.5f, t.accent, {3, 26}, t.accent, c.cursor}, {button_down(at), move_to(at + Vec2{10, 10})}},
        };
        for (auto& [look, events] : steps) {
            SCOPED_TRACE(look.state);
            rig.show(events);
            // One more move with the button held, so the checks read a frame in the middle of the
            // drag.
            if (std::string(look.state) == "dragged") rig.show({move_to(at + Vec2{12, 12})});
            // Read again at each step, because the drag has moved the handle away from where `at`
            // was taken.
            const Rect handle = rig.handle();
            const auto shapes = ui_kit::testing::frame_shapes(rig.frame);
            const auto lines = ui_kit::testing::only<toolkit::SegmentShape>(shapes);
            // The content paints nothing, so the handle's line is the one segment in the frame.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_FLOAT_EQ(lines[0].stroke.width, look.line_width);
            EXPECT_EQ(lines[0].stroke.color, look.line);
            // A vertical line has the same x at both ends.
            EXPECT_EQ(lines[0].a.x == lines[0].b.x, c.vertical_line);
            const Vec2 grip = c.vertical_line ? look.grip : Vec2{look.grip.y, look.grip.x};
            bool found = false;
            for (const auto& r : ui_kit::testing::only<toolkit::RectShape>(shapes)) {
                // The grip is recognised by its fill and exact size, so other rectangles in the
                // frame are passed over; `found` then proves that one matched.
                if (r.fill != look.grip_fill || r.rect.width() != grip.x || r.rect.height() != grip.y) continue;
                found = true;
                // On the line, half way along the handle.
                const Vec2 centre = toolkit::rect_center(r.rect);
                // Across the line the grip's centre must lie on the line itself; along it, at the
                // middle of the handle.
                EXPECT_FLOAT_EQ(c.vertical_line ? centre.x : centre.y, c.vertical_line ? lines[0].a.x : lines[0].a.y);
                EXPECT_FLOAT_EQ(c.vertical_line ? centre.y : centre.x, c.vertical_line ? toolkit::rect_center(handle).y
                                                                                      : toolkit::rect_center(handle).x);
                EXPECT_EQ(r.radius, toolkit::CornerRadius::same(2));
            }
            EXPECT_TRUE(found);
            EXPECT_EQ(rig.frame.platform.cursor, look.cursor);
        }
        rig.show({button_up(at)});
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
