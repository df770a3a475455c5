/*
 * Drives a switch through harness frames and checks its motion, colours, pointer and keyboard
 * input, size and accessibility node. The rig owns the value that the switch flips, so state
 * carries over from frame to frame as it would in an application. An event is sent in one frame
 * and its painted effect is read in a later one, after the clock has been advanced where an
 * animation must finish.
 */
#include "ui_kit/toggle.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Key;
using testing::only;

// A switch at the top left of a region, frame after frame, with its knob (the white circle) and track.
struct ToggleRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    bool value = false;
    bool show_label = true;
    std::string label = "Check automatically";
    toolkit::testing::FrameResult frame;
    toolkit::Response response;
    int changes = 0;
    bool later_sees_space = false;

    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            response = show_toggle(ui, {label, value, ControlSize::Medium, show_label});
            // Counts the frames that reported a change, so a flip reported twice shows up as 2.
            if (response.changed) ++changes;
            later_sees_space = ctx.input().key_pressed(Key::Space);
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    // Relies on paint order: the knob is the second circle and the track the first rectangle. A
    // new shape painted before them would shift these positions.
    toolkit::CircleShape knob() const { return only<toolkit::CircleShape>(shapes()).at(1); }
    Color32 track_fill() const { return only<toolkit::RectShape>(shapes()).at(0).fill; }
};

TEST(Toggle, KnobGlidesAndTrackFadesOnlyWithMotion) {
    for (const bool reduce_motion : {false, true}) {
        SCOPED_TRACE(reduce_motion);
        ToggleRig rig;
        // Set before the first frame; the rig installs its theme again in every frame, so the
        // setting holds throughout.
        rig.theme.reduce_motion = reduce_motion;
        rig.show();
        // Track from x 3 to 35: the knob's centre travels from 12 to 26.
        EXPECT_FLOAT_EQ(rig.knob().center.x, 12.0f);
        const Color32 base = mix_colours(rig.theme.surface, rig.theme.border, 0.72f);
        EXPECT_EQ(rig.track_fill(), base);
        // The point lies on the track, at half of the control's height of 28.
        rig.show(toolkit::testing::click({20, 14}));
        EXPECT_TRUE(rig.value);
        EXPECT_EQ(rig.changes, 1);
        rig.show();
        // With motion, the frame after the flip must catch the knob strictly between its ends, and
        // 0.16 s more must complete the glide. With reduced motion the end state is expected at
        // once.
        if (!reduce_motion) {
            EXPECT_GT(rig.knob().center.x, 12.0f);
            EXPECT_LT(rig.knob().center.x, 26.0f);
            rig.harness.advance(0.16);
            rig.show();
        }
        EXPECT_FLOAT_EQ(rig.knob().center.x, 26.0f);
        EXPECT_EQ(rig.track_fill(), rig.theme.accent);
        EXPECT_EQ(rig.changes, 1);  // changed only in the frame of the flip
    }
}

TEST(Toggle, LightOffTrackIsMixedFurtherTowardTheBorder) {
    ToggleRig rig;
    rig.theme = light_theme();
    rig.show();
    EXPECT_EQ(rig.track_fill(), mix_colours(rig.theme.surface, rig.theme.border, 0.85f));
}

TEST(Toggle, PressingShrinksTheKnob) {
    ToggleRig rig;
    rig.show();
    // The button goes down without coming up, so the knob stays in its pressed size of 6 until the
    // release below restores 7.
    rig.show({toolkit::testing::move_to({20, 14}), toolkit::testing::button_down({20, 14})});
    rig.show();
    EXPECT_FLOAT_EQ(rig.knob().radius, 6.0f);
    rig.show({toolkit::testing::button_up({20, 14})});
    rig.show();
    EXPECT_FLOAT_EQ(rig.knob().radius, 7.0f);
}

TEST(Toggle, SpaceOnTheFocusedSwitchFlipsOnceAndIsConsumed) {
    ToggleRig rig;
    rig.show();
    // Needs the id from the frame before; the plain frame that follows draws the switch with focus
    // before Space is sent.
    rig.harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, rig.response.id); });
    rig.show();
    rig.show({toolkit::testing::press(Key::Space)});
    EXPECT_TRUE(rig.value);
    EXPECT_EQ(rig.changes, 1);
    EXPECT_FALSE(rig.later_sees_space);
}

TEST(Toggle, WidthAndAccessibility) {
    for (const bool show_label : {true, false}) {
        SCOPED_TRACE(show_label);
        ToggleRig rig;
        rig.show_label = show_label;
        rig.value = true;
        rig.show();
        if (show_label) {
            EXPECT_GT(rig.response.rect.width(), 49.0f);
        } else {
            // Without a label the width is the track, from 3 to 35, plus 3 on each side.
            EXPECT_FLOAT_EQ(rig.response.rect.width(), 38.0f);
        }
        EXPECT_FLOAT_EQ(rig.response.rect.height(), 28.0f);
        const toolkit::AccessNode* node = rig.frame.access.node(rig.response.id);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role, toolkit::AccessRole::Checkbox);
        // The label stays the accessible name even when it is not drawn.
        EXPECT_EQ(node->label, "Check automatically");
        EXPECT_EQ(node->selected, std::optional(true));
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
