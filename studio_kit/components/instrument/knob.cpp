/*
 * Paints two kinds of dial from the same parts: radii around the rect's centre, marks placed by
 * turning a 0..1 value into a direction with knob_direction, and paint_knob_cap as the last step.
 * paint_knob derives its sizes from the rect, while paint_knob_ticks takes a diameter and uses the
 * rect only for the centre and a validity check.
 */
#include "studio_kit/components/instrument/knob.h"

#include <cmath>
#include <vector>

#include "studio_kit/components/analysis/curve_points.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/knob_cap.h"

namespace veltrane::studio_kit {

using toolkit::Color32;
using toolkit::Vec2;

namespace {

Vec2 centre_of(const toolkit::Rect& r) { return (r.min + r.max) * 0.5f; }

// A segment along the value's direction from radius `inner` to `outer`.
void radial_segment(const toolkit::Painter& p, Vec2 centre, float value, float inner, float outer, float width,
                    Color32 colour) {
    const Vec2 d = knob_direction(value);
    p.line_segment(centre + d * inner, centre + d * outer, {width, colour});
}

void paint_dot_scale(const toolkit::Painter& p, Vec2 centre, float radius, Color32 tick) {
    // Eleven dots, one per tenth, with larger ones at 0, 0.5 and 1.
    for (int i = 0; i <= 10; ++i) {
        const bool major = i % 5 == 0;
        p.circle_filled(centre + knob_direction(static_cast<float>(i) / 10.0f) * radius, major ? 1.35f : 0.84f,
                        scale_colour(tick, 0.82f));
    }
}

void paint_wide_scale(const toolkit::Painter& p, Vec2 centre, float radius, float side, Color32 tick) {
    // n counts steps and the loop includes both ends, so 13 or 31 lines are drawn. Either way
    // seven of them are major, one at every sixth of the sweep.
    const int n = side < 58.0f ? 12 : 30;
    const int major_every = side < 58.0f ? 2 : 5;
    for (int k = 0; k <= n; ++k) {
        const bool major = k % major_every == 0;
        const float e = major ? 5.0f : 2.0f;
        // The tick's length is e, split 0.44 inwards and 0.56 outwards, so it sits slightly
        // outside the scale radius.
        radial_segment(p, centre, static_cast<float>(k) / static_cast<float>(n), radius - 0.44f * e, radius + 0.56f * e,
                       major ? 1.45f : 0.84f, scale_colour(tick, major ? 0.88f : 0.56f));
    }
}

}  // namespace

void paint_knob(toolkit::Context& ctx, const toolkit::Painter& painter, const KnobReading& reading, uint8_t cap_style,
                const HardwareSkin& skin, bool wide_scale, float wide_marker_value) {
    const toolkit::Rect& r = reading.rect;
    if (!std::isfinite(reading.value) || !std::isfinite(r.min.x) || !std::isfinite(r.min.y) || !std::isfinite(r.max.x) ||
        !std::isfinite(r.max.y)) {
        return;
    }
    const float side = std::fmin(r.width(), r.height());
    if (!(side >= 16.0f)) return;
    const Vec2 c = centre_of(r);
    const float t = side / 2.0f - 2.0f;
    // The wide dial leaves 9 points around the cap but never lets it drop under 0.62 t. For a side
    // of 64, t is 30 and the cap 21, against 18.3 with dots; the scale radius, 65 % of the way
    // from cap to t, is then 26.85 or about 25.9.
    const float cap = wide_scale ? std::fmax(t - 9.0f, 0.62f * t) : 0.61f * t;
    const float scale = cap + 0.65f * (t - cap);
    if (wide_scale) {
        paint_wide_scale(painter, c, scale, side, skin.tick);
    } else {
        paint_dot_scale(painter, c, scale, skin.tick);
    }
    // The wide dial is marked even when the reading has no marker, and at its own value, not the
    // reading's.
    if (wide_scale || reading.marker != 0) {
        const float m = t > 25.0f ? 7.0f : 4.0f;
        radial_segment(painter, c, wide_scale ? wide_marker_value : reading.marker_value, scale - 0.44f * m,
                       scale + 0.56f * m, 1.85f, skin.accent);
    }
    // Follows the reading's marker only, so on a wide dial without one the arc starts at 0 and not
    // at the mark.
    const float arc_start = reading.marker != 0 ? reading.marker_value : 0.0f;
    // The value may lie on either side of the start, hence the absolute difference; an arc of
    // practically no length is left out.
    if (reading.value_arc != 0 && std::fabs(arc_start - reading.value) > 0.001f) {
        std::vector<Vec2> arc;
        knob_value_arc_points(arc, arc_start, reading.value, c, cap, scale, {0, 48});
        // The soft wide stroke copies the points because the fine one on top still needs them and
        // then takes them over.
        painter.add(toolkit::PathShape{arc, false, {}, {3.6f, scale_colour(skin.accent, 0.22f), {}}});
        painter.add(toolkit::PathShape{std::move(arc), false, {}, {1.2f, skin.accent, {}}});
    }
    paint_knob_cap(ctx, painter, c, cap, cap_style, knob_direction(reading.value), skin.accent);
}

int knob_tick_count(float diameter, uint8_t cap_style) {
    if (cap_style == 3 || cap_style == 6) return 21;
    return diameter >= 34.0f ? 11 : 9;
}

void paint_knob_ticks(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect, float diameter,
                      float value, uint8_t cap_style, const HardwareSkin& skin, bool lit_ticks) {
    if (!drawable_rect(rect) || !(diameter > 0.0f) || !std::isfinite(diameter) || !std::isfinite(value)) return;
    const Vec2 c = centre_of(rect);
    const float tick_radius = diameter / 2.0f + 4.1f;
    const int n = knob_tick_count(diameter, cap_style);
    for (int k = 0; k < n; ++k) {
        // The tick counts 9, 11 and 21 are all odd, so n / 2 is the exact middle of the sweep.
        const bool major = k == 0 || k == n - 1 || k == n / 2;
        const float at = static_cast<float>(k) / static_cast<float>(n - 1);
        const Color32 base = linear_scale_colour(skin.tick, major ? 0.96f : 0.68f);
        if (cap_style == 1 || cap_style == 5 || cap_style == 8) {
            painter.circle_filled(c + knob_direction(at) * tick_radius, major ? 1.55f : 0.92f, base);
        } else if (cap_style == 6) {
            // A tick lights once the value reaches it: at 0.5, ticks 0 to 10 of the 21 are lit,
            // and at 0 the first one already is.
            const Color32 colour = lit_ticks && value >= at ? skin.accent : linear_scale_colour(skin.tick, 0.35f);
            radial_segment(painter, c, at, tick_radius - 1.5f, tick_radius + 1.5f, 1.85f, colour);
        } else {
            const float reach = major ? 2.3f : 1.25f;
            radial_segment(painter, c, at, tick_radius - reach, tick_radius + reach, major ? 1.55f : 0.9f, base);
        }
    }
    // The cap's radius is half the diameter, which leaves 4.1 points between its edge and the
    // middle of the ticks.
    paint_knob_cap(ctx, painter, c, diameter / 2.0f, cap_style, knob_direction(value), skin.accent);
}

}  // namespace veltrane::studio_kit
