/*
 * Draws chips in a toolkit harness and checks their geometry, colours, input handling and
 * accessibility nodes. The tests share a rig that outlives its frames: one frame lays the chip
 * out, later ones send events to the place or widget id found there, and counters add up what the
 * chip reported. Checks on painted shapes and nodes read the last frame drawn through the rig, so
 * a test that needs an animated or focused look must draw again first.
 */
#include "ui_kit/chip.h"

#include <gtest/gtest.h>

#include <algorithm>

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
using testing::only;

struct ChipRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    toolkit::testing::FrameResult frame;
    ChipResult result;
    // Clicks and removals add up over all frames of a rig, so a value of 1 also proves that later
    // frames did not report the event again.
    int clicks = 0;
    int removals = 0;
    bool later_sees_space = false;
    float label_width = 0.0f;

    void show(const ChipSpec& spec, std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            // Measured in the same context as the chip, so the expected widths follow the real
            // font instead of fixed numbers.
            label_width = measure_text(ui.painter(), spec.label, toolkit::FontId{12.0f, {}});
            result = show_chip(ui, spec);
            if (result.response.clicked) ++clicks;
            if (result.removed) ++removals;
            // Read after the chip has run: it stays true if the chip left the key press for
            // widgets drawn later.
            later_sees_space = ctx.input().key_pressed(Key::Space);
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    float label_x() const { return only<toolkit::TextShape>(shapes()).at(0).pos.x; }
    toolkit::RectShape pill() const { return only<toolkit::RectShape>(shapes()).at(0); }
};

TEST(Chip, SizeAndLabelPlacement) {
    struct Case {
        const char* name;
        ChipSpec spec;
        // Width added in front of the label by an icon or dot; the next field is the width added
        // by the remove button.
        float lead;
        float remove;
    };
    const Color32 green = Color32::from_rgb(0x34, 0xD3, 0x99);
    const Case cases[] = {
        {"plain", {.label = "Mixing", .size = ControlSize::Small}, 0, 0},
        {"icon", {.label = "Mixing", .size = ControlSize::Small, .icon = IconId::Search}, 18, 0},
        {"dot", {.dot = green, .label = "Mixing", .size = ControlSize::Small}, 12, 0},
        {"dot ignored beside an icon", {.dot = green, .label = "Mixing", .size = ControlSize::Small, .icon = IconId::Search}, 18, 0},
        {"removable", {.label = "Mixing", .removable = true, .size = ControlSize::Small}, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig rig;
        rig.show(c.spec);
        // The constant 20 is 10 of padding at either end, so an icon chip is the label plus 18
        // plus 20 wide and its label starts at 28.
        EXPECT_NEAR(rig.result.response.rect.width(), rig.label_width + c.lead + c.remove + 20.0f, 1e-3f);
        EXPECT_FLOAT_EQ(rig.result.response.rect.height(), 24.0f);
        EXPECT_EQ(rig.pill().radius, toolkit::CornerRadius::same(12));
        EXPECT_FLOAT_EQ(rig.label_x(), 10.0f + c.lead);
        const auto circles = only<toolkit::CircleShape>(rig.shapes());
        // The dot is recognised by its exact radius, and only the case with a lead of 12 may paint
        // it; beside an icon it must be absent.
        const bool dot = std::any_of(circles.begin(), circles.end(), [](const auto& circle) { return circle.radius == 3.2f; });
        EXPECT_EQ(dot, c.lead == 12);
    }
}

TEST(Chip, SelectedDarkLooks) {
    ChipRig rig;
    rig.show({.label = "All", .selected = true});
    EXPECT_EQ(rig.pill().fill, mix_colours(rig.theme.raised, rig.theme.accent, 0.16f));
    EXPECT_EQ(only<toolkit::TextShape>(rig.shapes()).at(0).override_color, rig.theme.accent_strong);
}

TEST(Chip, RemoveButtonByClickAndBySpace) {
    const ChipSpec spec{.label = "Mixing", .remove_label = "Remove", .removable = true, .size = ControlSize::Small};
    {
        SCOPED_TRACE("click");
        ChipRig rig;
        rig.show(spec);
        // The button's place follows from the label's width, so a first frame must supply the
        // right edge; 12 inward lies within the 18 reserved for it.
        const float x = rig.result.response.rect.max.x - 12.0f;
        rig.show(spec, toolkit::testing::click({x, 12}));
        EXPECT_EQ(rig.removals, 1);
        EXPECT_EQ(rig.clicks, 0);
    }
    {
        SCOPED_TRACE("space");
        ChipRig rig;
        rig.show(spec);
        const toolkit::WidgetId remove = rig.result.response.id.child("remove");
        // Focus is requested in a frame of its own, and the chip is drawn once more before the key
        // arrives, so that the press meets a button already holding focus.
        rig.harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, remove); });
        rig.show(spec);
        rig.show(spec, {toolkit::testing::press(Key::Space)});
        EXPECT_EQ(rig.removals, 1);
        EXPECT_EQ(rig.clicks, 0);
        EXPECT_FALSE(rig.later_sees_space);
        const toolkit::AccessNode* node = rig.frame.access.node(remove);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role, toolkit::AccessRole::Button);
        EXPECT_EQ(node->label, "Remove");
    }
}

TEST(Chip, StaticChipNeitherClicksNorHoversNorFocuses) {
    ChipRig rig;
    const ChipSpec spec{.label = "Info", .is_static = true};
    rig.show(spec);
    const Color32 rest = rig.pill().fill;
    rig.show(spec, toolkit::testing::click({10, 10}));
    // Gives a hover fade time to show, so an unchanged fill means no reaction and not merely a
    // slow one.
    rig.harness.advance(0.2);
    rig.show(spec);
    EXPECT_EQ(rig.clicks, 0);
    EXPECT_EQ(rig.pill().fill, rest);
    rig.harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, rig.result.response.id); });
    rig.show(spec);
    // A stroke of 1.5 is taken as the mark of focus, so no rectangle may carry it even after focus
    // was asked for.
    for (const auto& rect : only<toolkit::RectShape>(rig.shapes())) EXPECT_NE(rect.stroke.width, 1.5f);
    const toolkit::AccessNode* node = rig.frame.access.node(rig.result.response.id);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role, toolkit::AccessRole::Label);
    // The static chip reports no selection state at all, whereas a clickable one reports a present
    // value of false.
    EXPECT_FALSE(node->selected);
}

TEST(Chip, ClickableChipHoversAndReportsSelection) {
    ChipRig rig;
    const ChipSpec spec{.label = "Filter"};
    rig.show(spec);
    rig.show(spec, {toolkit::testing::move_to({10, 10})});
    rig.harness.advance(0.2);
    rig.show(spec);
    EXPECT_EQ(rig.pill().fill, rig.theme.hover_fill);
    const toolkit::AccessNode* node = rig.frame.access.node(rig.result.response.id);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role, toolkit::AccessRole::SelectableLabel);
    EXPECT_EQ(node->selected, std::optional(false));
}

}  // namespace
}  // namespace veltrane::ui_kit
