/*
 * Checks how a focused waveform lane answers key presses with a new position, which presses it
 * consumes, and when it draws an outline. A rig runs one frame at a time with the lane and a
 * second focusable widget beside it, and keeps what each frame produced. A test first clicks the
 * lane to focus it, then sends keys and reads the rig's fields. Focus is sampled before the
 * widgets run, so a further quiet frame is needed to see a change.
 */
#include "studio_kit/components/readout/waveform_lane_focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Key;
using toolkit::Modifiers;
using toolkit::testing::press;

// The click at (100, 20) falls in this rectangle alone: it ends at x = 320 and the neighbour
// starts at 330.
const toolkit::Rect kLane{{20, 10}, {320, 44}};
const toolkit::Rect kNeighbour{{330, 10}, {380, 44}};

// A lane with a focusable neighbour to its right, frame after frame: what the lane answered, whether a
// later widget still saw an arrow press, and which widget holds the focus afterwards.
struct LaneRig {
    toolkit::testing::Harness harness;
    toolkit::testing::FrameResult frame;
    std::optional<uint64_t> answer;
    bool later_sees_arrow = false;
    bool lane_focused = false;
    bool enabled = true;
    toolkit::Sense sense = toolkit::Sense::click_and_drag();
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("lane");

    void run(std::vector<toolkit::Event> events, uint64_t position, uint64_t total = 100) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // Read ahead of both widgets, so it tells the focus they started the frame with, not
            // what this frame's events made of it.
            lane_focused = toolkit::has_focus(ctx, id);
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 60}}));
            if (!enabled) ui.disable();
            answer = waveform_lane_focus(ui.interact(kLane, id, sense), ui, position, total);
            // Asked after the lane has run and before the neighbour does, so a press the lane
            // consumed no longer shows.
            later_sees_arrow = ctx.input().key_pressed(Key::ArrowLeft) || ctx.input().key_pressed(Key::ArrowRight);
            ui.interact(kNeighbour, toolkit::WidgetId::from_text("neighbour"), toolkit::Sense::clicks());
        });
    }
    // Clicks the lane, then shows one quiet frame.
    void focus() {
        run(toolkit::testing::click({100, 20}), 0);
        // Without this frame lane_focused would still hold the value read before the lane handled
        // the click. It also replaces the stored frame with one in which the lane starts out
        // focused.
        run({}, 0);
    }
};

TEST(WaveformLaneFocus, StepsThePositionWithTheKeys) {
    const Modifiers none{}, shift = Modifiers::with_shift(), alt = Modifiers::with_alt(), ctrl = Modifiers::with_ctrl();
    struct Case {
        const char* name;
        std::vector<toolkit::Event> keys;
        uint64_t position;
        std::optional<uint64_t> expected;
    };
    // Steps are 10 plain, 1 with alt and 1000 with shift, held between 0 and the total. The
    // position is unsigned, so 5 - 10 has to stop at 0 instead of wrapping. The ordered presses go
    // 50, 60, 61, 51.
    const Case cases[] = {
        {"left stops at 0", {press(Key::ArrowLeft, none)}, 5, 0},
        {"right steps 10", {press(Key::ArrowRight, none)}, 5, 15},
        {"shift right stops at the total", {press(Key::ArrowRight, shift)}, 95, 100},
        {"shift left steps 1000, not wrapping", {press(Key::ArrowLeft, shift)}, 95, 0},
        {"alt steps 1", {press(Key::ArrowRight, alt)}, 5, 6},
        {"home", {press(Key::Home, none)}, 50, 0},
        {"end", {press(Key::End, none)}, 50, 100},
        {"presses apply in order", {press(Key::ArrowRight, none), press(Key::ArrowRight, alt), press(Key::ArrowLeft, none)}, 50, 51},
        {"ctrl is ignored", {press(Key::ArrowRight, ctrl)}, 50, std::nullopt},
        {"alt and shift together are ignored", {press(Key::ArrowRight, alt.plus(shift))}, 50, std::nullopt},
        {"shift home is ignored", {press(Key::Home, shift)}, 50, std::nullopt},
        {"no press, no answer", {}, 50, std::nullopt},
        {"a position past the total comes back to it", {press(Key::ArrowRight, none)}, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps focus and input from carrying over.
        LaneRig rig;
        rig.focus();
        ASSERT_TRUE(rig.lane_focused);
        rig.run(c.keys, c.position);
        EXPECT_EQ(rig.answer, c.expected);
        // Applied arrow presses are taken; an ignored one stays for whoever wants it.
        const bool has_arrow = std::any_of(c.keys.begin(), c.keys.end(), [](const toolkit::Event& e) {
            // std::get throws on another kind of event, so a case may hold key events only.
            const Key key = std::get<toolkit::KeyEvent>(e).key;
            return key == Key::ArrowLeft || key == Key::ArrowRight;
        });
        // Home and End cases expect false here whether or not they were applied, since only arrows
        // are watched.
        EXPECT_EQ(rig.later_sees_arrow, has_arrow && !c.expected);
        rig.run({}, 0);
        EXPECT_TRUE(rig.lane_focused);  // the arrows never move the focus away
    }
}

TEST(WaveformLaneFocus, OutlinesOnlyAFocusedInteractiveLane) {
    LaneRig rig;
    // The lane has not been clicked yet, so the press must pass through it untouched.
    rig.run({press(Key::ArrowRight)}, 5);
    EXPECT_EQ(rig.answer, std::nullopt);  // not focused yet
    EXPECT_TRUE(rig.later_sees_arrow);
    EXPECT_TRUE(ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(rig.frame)).empty());

    rig.focus();
    // These shapes come from the quiet frame that ends focus(), not from the click frame.
    const auto outlines = ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(rig.frame));
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].rect, kLane);
    EXPECT_EQ(outlines[0].radius, toolkit::CornerRadius::same(9));
    EXPECT_FLOAT_EQ(outlines[0].stroke.width, 1.0f);
    EXPECT_EQ(outlines[0].stroke.color, ui_kit::dark_theme().accent_strong);
    EXPECT_TRUE(outlines[0].fill.is_transparent());

    // A disabled lane, or one that senses neither clicks nor drags, takes no focus and no keys.
    for (const bool disabled : {true, false}) {
        LaneRig other;
        // The two rounds change one thing each: the first disables the ui and keeps the
        // click-and-drag sense, the second leaves it enabled and only hovers.
        other.enabled = !disabled;
        if (!disabled) other.sense = toolkit::Sense::hover();
        other.focus();
        EXPECT_FALSE(other.lane_focused);
        other.run({press(Key::End)}, 5);
        EXPECT_EQ(other.answer, std::nullopt);
    }
}

}  // namespace
}  // namespace veltrane::studio_kit
