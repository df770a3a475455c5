/*
 * Paints each power switch model into a fixed rect and searches the recorded shapes for the lamp
 * and body pieces expected at that size and state. Every check goes through paint_switch, which
 * puts the rect's centre at x = 122 and at y = 100 plus half the height, so the coordinates in the
 * tables are absolute. Heights of 40 and 80 select the compact and the tall layout, which place
 * the lamp and the control differently. Most checks look for a matching shape anywhere in the
 * list, so paint order matters only where a test indexes from the end.
 */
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

// Passed as both colours of the skin, so these tests cannot tell which of the two a piece was
// painted with.
const Color32 kAccent = Color32::from_rgb(255, 140, 30);

// Paints one switch in a 44-wide rect from (100, 100). The model travels in the skin; on, active
// and pressed are independent flags, so a switch can be on and inactive at once.
std::vector<ClippedShape> paint_switch(uint8_t model, float height, bool on, bool active, bool pressed) {
    const Rect rect = Rect::from_min_size({100, 100}, {44, height});
    return painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_power_switch(ctx, p, rect, HardwareSkin{kAccent, kAccent, model}, on, active, pressed);
    });
}

// Looks for a filled disc at any place in the paint order. Positions and radii allow a small
// rounding error from the layout arithmetic, while the colour has to match exactly.
bool has_disc(const std::vector<ClippedShape>& shapes, Vec2 centre, float radius, Color32 fill) {
    for (const CircleShape& c : only<CircleShape>(shapes))
        if (std::abs(c.center.x - centre.x) < 1e-3f && std::abs(c.center.y - centre.y) < 1e-3f &&
            std::abs(c.radius - radius) < 1e-3f && c.fill == fill)
            return true;
    return false;
}

TEST(PowerSwitch, EveryModelPaintsCompactAndTall) {
    // Covers every model in both layouts and both on states. A model added to the count is picked
    // up here without a new row, but its lamp and body need entries in the tables below.
    for (uint8_t model = 0; model < kSwitchModelCount; ++model)
        for (float height : {40.0f, 80.0f})
            for (bool on : {false, true}) EXPECT_FALSE(paint_switch(model, height, on, true, false).empty()) << int(model);
    // The first index past the last model throws, and the exception has to pass through the
    // painting harness to reach this check.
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
    // Compact layouts put the lamp right of the centre, tall ones above the control. The limit is
    // 60: at 59.9 the lamp is at 122 + 13 = 135, level with the centre 129.95; at 60 it moves to x
    // = 122, 19 above the centre 130. The tall rotary knob sits at y = 150, so its lamp is at 150
    // - 1.85 * 13.2 = 125.58.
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
        // An inactive switch keeps its lamp but greys the colour, both for the lit lens and for
        // the tint of the dark one.
        const Color32 lamp = c.active ? kAccent : greyed_lamp_colour(kAccent);
        EXPECT_TRUE(has_disc(paint_switch(c.model, c.height, true, c.active, false), c.lamp, c.radius, lamp)) << c.what;
        // When off, the lens is a dark base with 17 % of the lamp colour mixed in, so its hue can
        // still be made out.
        const Color32 off_lens = mix_toward(Color32::from_rgb(0x1b, 0x18, 0x19), lamp, 0.17f);
        EXPECT_TRUE(has_disc(paint_switch(c.model, c.height, false, c.active, false), c.lamp, c.radius, off_lens)) << c.what;
    }
}

TEST(PowerSwitch, InactiveRingIsGreyedAndSlideThumbFollowsOnAndPressed) {
    const Color32 greyed = greyed_lamp_colour(kAccent);
    // Model 3 shows its state with a ring around the knob, here on but inactive.
    const auto ring = only<CircleShape>(paint_switch(3, 40.0f, true, false, false));
    bool greyed_ring = false;
    // The transparent fill separates the ring from filled discs. One match among all the circles
    // is enough.
    for (const CircleShape& c : ring) greyed_ring |= c.stroke.color == greyed && c.fill.is_transparent();
    EXPECT_TRUE(greyed_ring);

    // Grip lines of the slide thumb: the middle one marks the thumb centre (slot centre y 120, compact).
    struct Case {
        bool on;
        bool pressed;
        float thumb_y;
    };
    // The thumb sits 6 points either side of y = 120: low when on and pressed are equal, high when
    // they differ. Holding the switch down thus shows the thumb where the opposite state would put
    // it.
    for (const Case c : {Case{true, true, 126}, Case{false, false, 126}, Case{true, false, 114}, Case{false, true, 114}}) {
        const auto lines = only<SegmentShape>(paint_switch(7, 40.0f, c.on, true, c.pressed));
        // Guards the lookup from the end of the list below, which would be out of range with fewer
        // segments.
        ASSERT_GE(lines.size(), 3u);
        // The three grip lines are the last segments painted, so the second from the end is the
        // middle one.
        EXPECT_FLOAT_EQ(lines[lines.size() - 2].a.y, c.thumb_y) << c.on << c.pressed;
    }
}

// The body of each model beside its lamp: frames, plates, knob discs, rings, grille lines and lit strips, at
// the places and in the colours of the layout, compact (44 × 40, centre (122, 120)) and tall (44 × 80, centre
// (122, 140), knob radius 13.2).
TEST(PowerSwitch, BodyPiecesByModelAndState) {
    // Kind picks the shape type to search and the Piece fields that count. Rect and Segment
    // compare both points, Disc the centre and radius, Ring the stroke width as well, and
    // MeshColour nothing but the colour.
    enum class Kind { Rect, Disc, Ring, Segment, MeshColour };
    // One expected piece under one state of the switch. Fields its kind does not use are left
    // empty or zero.
    struct Piece {
        const char* what;
        uint8_t model;
        float height;
        bool on;
        bool active;
        bool pressed;
        Kind kind;
        Vec2 a;  // rect min, disc or ring centre, segment start
        Vec2 b;  // rect max, segment end
        float radius;
        float width;  // ring width
        Color32 colour;
    };
    // Premultiplied black has zero colour channels at every strength, so only the alpha differs
    // between these shadows.
    const Color32 black80 = Color32::from_premultiplied(0, 0, 0, 80);
    const Color32 black114 = Color32::from_premultiplied(0, 0, 0, 114);
    const Color32 black150 = Color32::from_premultiplied(0, 0, 0, 150);
    const Color32 rim = Color32::from_rgb(16, 18, 20);
    // Used by the inactive rows, where lit parts take their hue from the greyed lamp colour and
    // not from the accent.
    const Color32 greyed = greyed_lamp_colour(kAccent);
    // Knob radius of the tall layout; compact rows write their own 10.7. Rings and discs are
    // multiples of it, so the lit ring lies at 1.12 * 13.2 = 14.78 from the knob's centre.
    const float t = 13.2f;
    // Pairs of rows pin down movement. The pressed power key drops by 1.8 (107.6 to 109.4), the
    // push button's strip by 2 when on, and the rocker's marks by 0.6. The lever's ball stands 12
    // above its pivot when on, at 120 - 12 = 108, but only 8.5 below it when off and pressed, at
    // 128.5. Shadows are offset from what casts them: the tall knob's centre is (122, 150), its
    // shadow's (123, 153).
    const Piece pieces[] = {
        {"rotary tall: knob shadow", 0, 80, true, true, false, Kind::Disc, {123, 153}, {}, 1.27f * t, 0, black80},
        {"rotary tall: knob body", 0, 80, true, true, false, Kind::Disc, {122, 150}, {}, 1.21f * t, 0, rgb(0x292827)},
        {"rotary compact: knob ring", 1, 40, false, true, false, Kind::Ring, {114, 120}, {}, 1.16f * 10.7f, 1.4f, rgb(0x918e89)},
        {"rotary compact: nut core", 2, 40, false, true, true, Kind::Disc, {114, 120}, {}, 0.63f * 10.7f, 0, rgb(0x52565a)},
        {"lit ring on: glow", 3, 80, true, true, false, Kind::Ring, {122, 150}, {}, 1.12f * t, 0.42f * t,
         linear_scale_colour(kAccent, 0.2f)},
        {"lit ring on: ring", 3, 80, true, true, false, Kind::Ring, {122, 150}, {}, 1.12f * t, 0.11f * t, kAccent},
        {"lit ring off", 3, 40, false, true, false, Kind::Ring, {114, 120}, {}, 1.12f * 10.7f, 0.11f * 10.7f, rgb(0x52575b)},
        {"lit ring inactive off", 3, 40, false, false, false, Kind::Ring, {114, 120}, {}, 1.12f * 10.7f, 0.11f * 10.7f,
         rgb(0x52575b)},
        {"lit slot tall: rim", 4, 80, true, true, false, Kind::Rect, {114, 150 - 1.85f * t - 3.5f}, {130, 150 - 1.85f * t + 3.5f},
         0, 0, rim},
        {"lit slot compact: rim", 4, 40, false, true, false, Kind::Rect, {131, 116.5f}, {139, 123.5f}, 0, 0, rim},
        {"lit slot inactive off: greyed", 4, 40, false, false, false, Kind::MeshColour, {}, {}, 0, 0,
         mix_toward(greyed, kOpaqueBlack, 0.79f)},
        {"rocker tall: frame", 5, 80, true, true, false, Kind::Rect, {109, 128}, {135, 168}, 0, 0, rgb(0x0e0e0e)},
        {"rocker compact: frame", 5, 40, false, true, false, Kind::Rect, {104, 104.5f}, {126, 135.5f}, 0, 0, rgb(0x0e0e0e)},
        {"rocker on: edge light low", 5, 40, true, true, false, Kind::Segment, {106.5f, 131}, {123.5f, 131}, 0, 0,
         Color32::from_premultiplied(100, 100, 100, 100)},
        {"rocker pressed: marks drop", 5, 40, false, true, true, Kind::Segment, {115, 116.6f}, {115, 110.6f}, 0, 0,
         rgb(0xffddd5)},
        {"power key released: plate", 6, 40, false, true, false, Kind::Rect, {103.2f, 107.6f}, {140.8f, 131.2f}, 0, 0,
         rgb(0x171318)},
        {"power key pressed: plate", 6, 40, false, true, true, Kind::Rect, {103.2f, 109.4f}, {140.8f, 133}, 0, 0, rgb(0x171318)},
        {"power key tall on: glow", 6, 80, true, true, false, Kind::Rect, {101.5f, 122.9f}, {142.5f, 155.9f}, 0, 0,
         linear_scale_colour(kAccent, 0.11f)},
        {"slide tall: frame", 7, 80, true, true, false, Kind::Rect, {112, 130.5f}, {132, 161.5f}, 0, 0, rgb(0x121418)},
        {"slide compact: frame", 7, 40, true, true, false, Kind::Rect, {106, 104.5f}, {126, 135.5f}, 0, 0, rgb(0x121418)},
        {"push: frame", 8, 40, false, true, false, Kind::Rect, {108, 106}, {136, 134}, 0, 0, rgb(0x111213)},
        {"push up: strip rim", 8, 40, false, true, false, Kind::Rect, {113.8f, 109}, {130.2f, 113}, 0, 0, rim},
        {"push down: strip rim", 8, 40, true, true, false, Kind::Rect, {113.8f, 111}, {130.2f, 115}, 0, 0, rim},
        {"push inactive off: greyed strip", 8, 40, false, false, false, Kind::MeshColour, {}, {}, 0, 0,
         mix_toward(greyed, kOpaqueBlack, 0.79f)},
        {"grille: frame", 10, 80, false, true, false, Kind::Rect, {104, 120.5f}, {140, 159.5f}, 0, 0, rgb(0x111213)},
        {"grille: first line", 10, 80, false, true, false, Kind::Segment, {111, 140}, {133, 140}, 0, 0, black150},
        {"grille: last line", 10, 80, false, true, false, Kind::Segment, {111, 152}, {133, 152}, 0, 0, black150},
        {"lever tall: shadow", 9, 80, true, true, false, Kind::Disc, {122.4f, 150.6f}, {}, 10.2f, 0, black114},
        {"lever on: ball up", 9, 40, true, true, false, Kind::Disc, {115, 108}, {}, 4.3f, 0, rgb(0x454344)},
        {"lever off pressed: short, down", 9, 40, false, true, true, Kind::Disc, {115, 128.5f}, {}, 4.3f, 0, rgb(0x454344)},
    };
    // Compares each axis on its own, with the same tolerance as has_disc.
    const auto near = [](Vec2 p, Vec2 q) { return std::abs(p.x - q.x) < 1e-3f && std::abs(p.y - q.y) < 1e-3f; };
    for (const Piece& piece : pieces) {
        // Painted afresh for each row, because model, height and state can all change from one to
        // the next.
        const auto shapes = paint_switch(piece.model, piece.height, piece.on, piece.active, piece.pressed);
        bool found = false;
        switch (piece.kind) {
            case Kind::Rect:
                // Position and fill must match on the same rect, so a frame in the right place
                // with another piece's colour does not count.
                for (const auto& r : only<toolkit::RectShape>(shapes))
                    found |= near(r.rect.min, piece.a) && near(r.rect.max, piece.b) && r.fill == piece.colour;
                break;
            case Kind::Disc: found = has_disc(shapes, piece.a, piece.radius, piece.colour); break;
            case Kind::Ring:
                // The width matters here: the glow and the ring of model 3 share centre and
                // radius, and differ in width (0.42 * 13.2 = 5.54 against 1.45) and colour.
                for (const CircleShape& c : only<CircleShape>(shapes))
                    found |= near(c.center, piece.a) && std::abs(c.radius - piece.radius) < 1e-3f &&
                             std::abs(c.stroke.width - piece.width) < 1e-3f && c.stroke.color == piece.colour;
                break;
            case Kind::Segment:
                // Direction counts: a line drawn from b to a is not a match.
                for (const SegmentShape& s : only<SegmentShape>(shapes))
                    found |= near(s.a, piece.a) && near(s.b, piece.b) && s.stroke.color == piece.colour;
                break;
            case Kind::MeshColour:
                // Lit strips are meshes with a colour at each vertex, so one vertex in the
                // expected shade is enough. Here that is the greyed lamp colour mixed with 79 %
                // black.
                for (const auto& m : only<toolkit::MeshShape>(shapes))
                    for (const auto& v : m.mesh.vertices) found |= v.color == piece.colour;
                break;
        }
        // A failed row names its piece and the loop goes on, so one run reports every piece that
        // is out of place.
        EXPECT_TRUE(found) << piece.what;
    }
}

}  // namespace
}  // namespace veltrane::studio_kit
