/*
 * Turns a character into a seven-bit mask and draws its segments as slanted hexagons. One table
 * gives each segment's centre and direction and another the masks; both share one order, so bit i
 * of a mask belongs to row i of the segment table and reordering one breaks the other.
 */
#include "studio_kit/components/readout/segment_digit.h"

#include <array>

#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;
using toolkit::Vec2;

struct Segment {
    float h;  // centre in units of the size, x to the right
    float f;  // y downward
    bool horizontal;
};

constexpr std::array<Segment, 7> kSegments{{
    {0.0f, -1.0f, true},
    {0.5f, -0.5f, false},
    {0.5f, 0.5f, false},
    {0.0f, 1.0f, true},
    {-0.5f, 0.5f, false},
    {-0.5f, -0.5f, false},
    {0.0f, 0.0f, true},
}};

// Masks for the characters '+' (43) to '9' (57).
constexpr std::array<uint8_t, 15> kMasks{0x40, 0x00, 0x40, 0x00, 0x00, 0x3f, 0x06, 0x5b,
                                         0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

constexpr float kSlant = 0.06f;  // the glyph leans forward by this much per unit of height

}  // namespace

uint8_t segment_mask(char32_t character) {
    // The index is the distance from '+', so this test keeps it inside the table: '7' is 55, and
    // 55 - 43 = 12 picks 0x07.
    if (character < U'+' || character > U'9') return 0;
    return kMasks[character - U'+'];
}

void paint_segment_digit(const toolkit::Painter& painter, float x, float y, float s, char32_t character,
                         Color32 colour) {
    const uint8_t mask = segment_mask(character);
    const Color32 glow = toolkit::linear_scale_colour(colour, 0.13f);
    const Color32 ghost = toolkit::linear_scale_colour(colour, 0.09f);
    for (size_t i = 0; i < kSegments.size(); ++i) {
        const Segment& seg = kSegments[i];
        const Vec2 d = seg.horizontal ? Vec2{s, 0.0f} : Vec2{-kSlant * s, s};
        // d turned by a quarter and cut to 0.08 of its length: half the hexagon's thickness.
        const Vec2 n{0.08f * d.y, -0.08f * d.x};
        const Vec2 c{x + (seg.h - kSlant * seg.f) * s, y + seg.f * s};
        toolkit::PathShape hexagon;
        hexagon.points = {c - d * 0.46f, c - d * 0.38f + n, c + d * 0.38f + n,
                          c + d * 0.46f, c + d * 0.38f - n, c - d * 0.38f - n};
        hexagon.closed = true;
        const bool lit = (mask >> i) & 1u;
        // Goes in ahead of its hexagon, so the hexagon lies over the glow.
        if (lit) painter.line_segment(c - d * 0.35f, c + d * 0.35f, {0.4f * s, glow});
        hexagon.fill = lit ? colour : ghost;
        painter.add(std::move(hexagon));
    }
    if (character == U'+') painter.line_segment({x, y - 0.46f * s}, {x, y + 0.46f * s}, {0.15f * s, colour});
}

}  // namespace veltrane::studio_kit
