#include "studio_kit/components/instrument/power_switch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "studio_kit/components/analysis/kit_colour.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::CircleShape;
using toolkit::ClippedShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted_with_context;

const Color32 kAccent = Color32::from_rgb(255, 140, 30);

std::vector<ClippedShape> paint_switch(uint8_t model, float height, bool on, bool active, bool pressed) {
    const Rect rect = Rect::from_min_size({100, 100}, {44, height});
    return painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_power_switch(ctx, p, rect, HardwareSkin{kAccent, kAccent, model}, on, active, pressed);
    });
}

bool has_disc(const std::vector<ClippedShape>& shapes, Vec2 centre, float radius, Color32 fill) {
    for (const CircleShape& c : only<CircleShape>(shapes))
        if (std::abs(c.center.x - centre.x) < 1e-3f && std::abs(c.center.y - centre.y) < 1e-3f &&
            std::abs(c.radius - radius) < 1e-3f && c.fill == fill)
            return true;
    return false;
}

TEST(PowerSwitch, EveryModelPaintsCompactAndTall) {
    for (uint8_t model = 0; model < kSwitchModelCount; ++model)
        for (float height : {40.0f, 80.0f})
            for (bool on : {false, true}) EXPECT_FALSE(paint_switch(model, height, on, true, false).empty()) << int(model);
    EXPECT_THROW(paint_switch(kSwitchModelCount, 40.0f, true, true, false), std::exception);
}

TEST(PowerSwitch, LayoutAndLampByModel) {
    // The rect's centre is (122, 100 + h/2); the lever model's lens of radius 4 marks the lamp.
    struct Case {
        const char* what;
        uint8_t model;
        float height;
        bool active;
        Vec2 lamp;
        float radius;
    };
    const Case cases[] = {
        {"59.9 tall is compact", 9, 59.9f, true, {135, 129.95f}, 4.0f},
        {"60 tall is tall", 9, 60.0f, true, {122, 111}, 4.0f},
        {"rotary, tall: above the knob", 0, 80.0f, true, {122, 150 - 1.85f * 13.2f}, 4.8f},
        {"rotary, compact", 2, 40.0f, true, {135, 120}, 3.2f},
        {"rocker, tall", 5, 80.0f, true, {122, 117}, 5.0f},
        {"slide, compact", 7, 40.0f, true, {133, 120}, 3.6f},
        {"power button, tall", 6, 80.0f, true, {122, 115}, 3.4f},
        {"inactive lever", 9, 40.0f, false, {135, 120}, 4.0f},
    };
    for (const Case& c : cases) {
        const Color32 lamp = c.active ? kAccent : greyed_lamp_colour(kAccent);
        EXPECT_TRUE(has_disc(paint_switch(c.model, c.height, true, c.active, false), c.lamp, c.radius, lamp)) << c.what;
        const Color32 off_lens = mix_toward(Color32::from_rgb(0x1b, 0x18, 0x19), lamp, 0.17f);
        EXPECT_TRUE(has_disc(paint_switch(c.model, c.height, false, c.active, false), c.lamp, c.radius, off_lens)) << c.what;
    }
}

TEST(PowerSwitch, InactiveRingIsGreyedAndSlideThumbFollowsOnAndPressed) {
    const Color32 greyed = greyed_lamp_colour(kAccent);
    const auto ring = only<CircleShape>(paint_switch(3, 40.0f, true, false, false));
    bool greyed_ring = false;
    for (const CircleShape& c : ring) greyed_ring |= c.stroke.color == greyed && c.fill.is_transparent();
    EXPECT_TRUE(greyed_ring);

    // Grip lines of the slide thumb: the middle one marks the thumb centre (slot centre y 120, compact).
    struct Case {
        bool on;
        bool pressed;
        float thumb_y;
    };
    for (const Case c : {Case{true, true, 126}, Case{false, false, 126}, Case{true, false, 114}, Case{false, true, 114}}) {
        const auto lines = only<SegmentShape>(paint_switch(7, 40.0f, c.on, true, c.pressed));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_FLOAT_EQ(lines[lines.size() - 2].a.y, c.thumb_y) << c.on << c.pressed;
    }
}

}  // namespace
}  // namespace veltrane::studio_kit
