/*
 * Paints the two faders from back to front: scale lines, then the slot over their middle, then the
 * shadow, the cap and its index line, so the order of the calls is what hides one part behind
 * another. All positions are measured from the centre of the rect. Screen y grows downwards, so a
 * higher value means a smaller y, and value 0 lies at the lower end of the travel. Both faces
 * share the small helpers at the top and keep nothing between calls. The Gain fader checks its
 * input before painting anything, while the plain face draws its value as given.
 */
#include "app/views/glyphs/fader_faces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "studio_kit/components/analysis/shared_panels.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using studio_kit::GradientStop;
using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Rect;
using toolkit::Vec2;

const Color32 kFaderWhite = Color32::from_rgb(255, 255, 255);

Rect centred(Vec2 centre, float half_width, float half_height) {
    return {{centre.x - half_width, centre.y - half_height}, {centre.x + half_width, centre.y + half_height}};
}

Rect grown(const Rect& r, float amount) { return {r.min - Vec2{amount, amount}, r.max + Vec2{amount, amount}}; }

void horizontal_line(const toolkit::Painter& painter, float cx, float y, float half_length, float width, Color32 colour) {
    painter.line_segment({cx - half_length, y}, {cx + half_length, y}, {width, colour});
}

// A dark rounded slot 5 wide between two heights, over a frame 1 larger.
void paint_slot(const toolkit::Painter& painter, float cx, float top, float bottom, Color32 frame, Color32 fill) {
    const Rect slot{{cx - 2.5f, top}, {cx + 2.5f, bottom}};
    // The frame goes first and the slot covers all but a rim of 1 around it. Its corner radius is
    // larger by the same 1, which keeps the rim even round the corners.
    painter.rect_filled(grown(slot, 1.0f), CornerRadius::same(3), frame);
    painter.rect_filled(slot, CornerRadius::same(2), fill);
}

// Needed next to the size test in paint_gain_fader, since a rect with an infinite edge can still
// have a width above 0.
bool finite_rect(const Rect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

// A small filled triangle with its tip at (tip_x, y) and its 4.4-high base at base_x.
void reference_triangle(const toolkit::Painter& painter, float tip_x, float base_x, float y, Color32 colour) {
    painter.add(toolkit::PathShape{{{tip_x, y}, {base_x, y - 2.2f}, {base_x, y + 2.2f}}, true, colour, {}});
}

}  // namespace

void paint_fader_face(const toolkit::Painter& painter, const Rect& rect, float length, float value, bool compact,
                      const FaderColours& colours) {
    const float m = (rect.min.x + rect.max.x) / 2.0f;
    const float yc = (rect.min.y + rect.max.y) / 2.0f;
    // Value 0 sits here; scale and cap both count upwards from this line, which keeps them
    // aligned.
    const float bottom = yc + length / 2.0f;
    for (int i = 0; i <= 12; ++i) {
        const bool middle = i == 6;
        const bool major = i % 3 == 0;
        const float q = major ? 0.36f : 0.27f;
        const float brightness = middle ? 0.85f : (major ? 0.56f : 0.27f);
        // The half length follows the rect's width up to 25: at 60 wide it is 21.6 and 16.2, at 80
        // wide the long lines would be 28.8 and stop at 25.
        horizontal_line(painter, m, bottom - static_cast<float>(i) * length / 12.0f, std::min(q * rect.width(), 25.0f),
                        0.95f, scale_colour(colours.ink, brightness));
    }
    // Painted over the scale lines, which cross the centre, so that they show as ticks on both
    // sides of the slot.
    paint_slot(painter, m, yc - length / 2.0f, bottom, Color32::from_premultiplied(58, 58, 58, 58),
               Color32::from_rgb(16, 18, 20));

    // For example, value 0.25 on a length of 100 puts the cap 25 below the centre. Values outside
    // 0..1 would carry it past the ends of the scale.
    const Vec2 centre{m, bottom - value * length};
    const Rect cap = compact ? centred(centre, 12.5f, 6.5f) : centred(centre, 13.5f, 10.5f);
    // The cap's own outline moved down by 1, so only a thin dark edge remains visible below the
    // cap.
    painter.rect_filled({cap.min + Vec2{0, 1}, cap.max + Vec2{0, 1}}, CornerRadius::same(2),
                        Color32::from_premultiplied(0, 0, 0, 110));
    if (compact) {
        const GradientStop stops[] = {{0.0f, Color32::from_rgb(103, 111, 116)}, {1.0f, Color32::from_rgb(38, 42, 48)}};
        studio_kit::paint_gradient_rect(painter, cap, false, stops);
    } else {
        const GradientStop stops[] = {{0.0f, Color32::from_rgb(250, 245, 232)},
                                      {0.36f, Color32::from_rgb(156, 155, 152)},
                                      {0.75f, Color32::from_rgb(224, 223, 221)},
                                      {1.0f, Color32::from_rgb(120, 117, 120)}};
        studio_kit::paint_gradient_rect(painter, cap, false, stops);
    }
    painter.rect_stroke(cap, CornerRadius::same(2), {0.8f, Color32::from_rgb(21, 22, 25)}, toolkit::StrokeKind::Middle);
    if (compact) {
        // The inset turns the 25 × 13 compact cap into a bezel of 19 × 3. A smaller cap would need
        // smaller insets, or the bezel would turn inside out.
        studio_kit::paint_hardware_bezel(painter, {cap.min + Vec2{3, 5}, cap.max - Vec2{3, 5}}, colours.fader, true);
    } else {
        horizontal_line(painter, m, centre.y, cap.width() / 2.0f, 2.0f, colours.fader);
    }
}

void paint_gain_fader(const GainFaderGeometry& g, const toolkit::Painter& painter, const KnobState& knob,
                      const FaderColours& colours) {
    const Rect& rect = knob.knob_rect;
    // The comparisons are negated on purpose: a NaN travel fails travel >= 8 and is turned away,
    // whereas travel < 8 would let it through.
    if (!std::isfinite(knob.position) || !finite_rect(rect) || !(g.travel >= 8.0f) ||
        !(std::min(g.cap_width, g.cap_height) > 0.0f) || !(rect.width() > 0.0f && rect.height() > 0.0f)) {
        return;
    }
    const float cx = (rect.min.x + rect.max.x) / 2.0f;
    const float cy = (rect.min.y + rect.max.y) / 2.0f;
    const float t = g.travel;
    const float reach = std::min(0.38f * rect.width(), 26.0f);
    // At least 2 keeps the division below from meeting zero, and at most 40 limits the number of
    // lines whatever the geometry asks for.
    const int intervals = std::min(std::max(g.steps, 2), 40);
    for (int u = 0; u <= intervals; ++u) {
        // The last line is long even when the count is odd: with 5 steps the long lines are 0, 2,
        // 4 and 5.
        const bool major = u % 2 == 0 || u == intervals;
        horizontal_line(painter, cx, cy + (0.5f - static_cast<float>(u) / static_cast<float>(intervals)) * t,
                        (major ? 0.89f : 0.69f) * reach, 1.0f, scale_colour(colours.ink, major ? 0.64f : 0.27f));
    }
    if (knob.marker) {
        // The same mapping as for the scale and the cap, so a cap at the reference value lines up
        // with the triangles.
        const float y = cy + (0.5f - knob.reference) * t;
        // The tip is nearer the centre than the base, so both triangles point inwards at the slot.
        reference_triangle(painter, cx - 0.74f * reach, cx - (1.0f + reach), y, colours.fader);
        reference_triangle(painter, cx + 0.74f * reach, cx + (1.0f + reach), y, colours.fader);
    }
    // Reaches 1 beyond the travel at each end.
    paint_slot(painter, cx, cy - t / 2.0f - 1.0f, cy + t / 2.0f + 1.0f, scale_colour(colours.ink, 0.24f),
               Color32::from_rgb(7, 14, 19));

    // Positions above 1 stay at the top of the travel. With a travel of 12, position 0.75 lies 3
    // above the centre.
    const Vec2 centre{cx, cy + (0.5f - std::min(knob.position, 1.0f)) * t};
    const Rect cap = centred(centre, g.cap_width / 2.0f, g.cap_height / 2.0f);
    // From the farthest, widest and faintest to the nearest and darkest, so the shadow deepens
    // towards the cap.
    const struct {
        float offset, spread;
        uint8_t alpha;
    } shadows[] = {{3.0f, 2.0f, 45}, {2.0f, 1.0f, 100}, {1.0f, 0.8f, 220}};
    for (const auto& s : shadows) {
        const Rect moved = grown({cap.min + Vec2{0, s.offset}, cap.max + Vec2{0, s.offset}}, s.spread);
        painter.add(toolkit::ShadowShape{moved, CornerRadius::same(2), kGainCapShadowBlur,
                                         Color32::from_premultiplied(0, 0, 0, s.alpha)});
    }
    const GradientStop stops[] = {{0.0f, Color32::from_rgb(255, 255, 237)}, {0.16f, Color32::from_rgb(152, 157, 160)},
                                  {0.36f, Color32::from_rgb(87, 94, 99)},    {0.76f, Color32::from_rgb(250, 251, 243)},
                                  {0.88f, Color32::from_rgb(213, 215, 211)}, {1.0f, Color32::from_rgb(119, 121, 116)}};
    studio_kit::paint_gradient_rect(painter, cap, false, stops);
    const float half_height = g.cap_height / 2.0f;
    const float grip_half = g.cap_width / 2.0f - 2.0f;
    for (float fraction : {-0.77f, -0.57f, 0.57f, 0.77f}) {
        const float y = centre.y + fraction * half_height;
        horizontal_line(painter, cx, y, grip_half, 0.8f, Color32::from_premultiplied(0, 0, 0, 120));
        horizontal_line(painter, cx, y + 0.6f, grip_half, 0.6f, Color32::from_premultiplied(118, 118, 118, 118));
    }
    // Twice as thick as the index line painted over it, which leaves a dark edge of 0.8 above and
    // below.
    horizontal_line(painter, cx, centre.y, g.cap_width / 2.0f, 3.2f, Color32::from_rgb(17, 25, 30));
    // An active knob lightens the index line only; the triangles keep the plain colour.
    const Color32 index = knob.active ? ui_kit::mix_colours(colours.fader, kFaderWhite, 0.56f) : colours.fader;
    horizontal_line(painter, cx, centre.y, g.cap_width / 2.0f, 1.6f, index);
}

}  // namespace veltrane
