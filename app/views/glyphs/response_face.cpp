/*
 * Draws the small picture on a dial that shows what its parameter does. paint_response_face fits a
 * frame into the knob, chooses the colour and hands over to one painter for the response's kind.
 * The painters work in face coordinates, 0..1 across and 0..1 downwards, and the drawing helpers
 * turn these into screen points through ResponseFaceFrame::at. A painter lays down its family of
 * faint lines first and the bright curve or marker afterwards, so the result stays on top. The
 * width, balance and stereo link painters use only the knob's position; the others read the curves
 * stored in the response. Nothing is kept between calls.
 */
#include "app/views/glyphs/response_face.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Painter;
using toolkit::Vec2;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// An open polyline in face coordinates; a point that is not finite splits it.
void face_polyline(const Painter& painter, const ResponseFaceFrame& frame, std::span<const Vec2> points,
                   float width, Color32 colour) {
    std::vector<Vec2> run;
    // Ends the current piece. A piece of one point has no line to draw and is dropped. The run is
    // copied into the shape and then cleared, ready for the next piece.
    const auto flush = [&] {
        if (run.size() >= 2) painter.add(toolkit::PathShape{run, false, {}, {width, colour, {}}});
        run.clear();
    };
    for (Vec2 p : points) {
        if (!finite(p)) {
            flush();
            continue;
        }
        run.push_back(frame.at(p.x, p.y));
    }
    // The last piece has no bad point after it to end it, so without this call it would be lost,
    // and so would any curve that is finite throughout.
    flush();
}

void face_closed_curve(const Painter& painter, const ResponseFaceFrame& frame, std::span<const Vec2> points,
                       float width, Color32 colour) {
    // Unlike face_polyline this does not split at points that are not finite, since a closed
    // outline cannot be cut into pieces; the caller supplies finite points.
    std::vector<Vec2> mapped;
    mapped.reserve(points.size());
    for (Vec2 p : points) mapped.push_back(frame.at(p.x, p.y));
    painter.add(toolkit::PathShape{std::move(mapped), true, {}, {width, colour, {}}});
}

// n points at u = i/(n − 1) and v = shape(u).
template <typename Shape>
std::vector<Vec2> sampled(size_t n, Shape&& shape) {
    // n must be at least 2, because n − 1 is the divisor. The shape receives both the fraction and
    // the index, so it can be a formula or a table lookup.
    std::vector<Vec2> points(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        points[i] = {t, shape(t, i)};
    }
    return points;
}

// The curve value nearest a horizontal position 0..1 of a 49-point curve.
float value_at(const ResponseCurve& curve, float u) {
    // u = 0.5 gives index 24. Rounding picks the nearest sample without interpolating, and the
    // limit keeps a u above 1 on the last one.
    const auto i = saturating_cast<size_t>(std::round(48.0f * u));
    return curve[std::min(i, kResponsePoints - 1)];
}

void paint_curve_family(const Painter& painter, const ResponseFaceFrame& frame, const ParameterResponse& r,
                        Color32 c) {
    // Thirteen blends from curve b to curve c, with the two outer ones brighter to mark the limits
    // of the family.
    for (int k = 0; k <= 12; ++k) {
        const float f = static_cast<float>(k) / 12.0f;
        const auto points = sampled(kResponsePoints, [&](float, size_t i) { return lerp(r.b[i], r.c[i], f); });
        face_polyline(painter, frame, points, 1.0f, scale_colour(c, k == 0 || k == 12 ? 0.29f : 0.18f));
    }
    response_ribbon(painter, frame, sampled(kResponsePoints, [&](float, size_t i) { return r.a[i]; }), c);
    // Reads curve a, the one the ribbon has just drawn, so the marker sits on it to within half a
    // sample step.
    response_marker(painter, frame, {r.marker, value_at(r.a, r.marker)}, c);
}

void paint_envelope_pair(const Painter& painter, const ResponseFaceFrame& frame, const ParameterResponse& r,
                         Color32 c) {
    // The same drawing twice, mirrored about the middle line: s = −1 goes upwards and s = 1
    // downwards. An envelope of 1 reaches 0.05 and 0.95.
    for (float s : {-1.0f, 1.0f}) {
        for (int j = 0; j <= 8; ++j) {
            const float f = static_cast<float>(j) / 8.0f;
            const auto points = sampled(kResponsePoints, [&](float, size_t i) {
                return 0.5f + 0.45f * s * lerp(r.a[i], r.b[i], f);
            });
            // j = 0 is envelope a itself and stands out; the steps after it fade towards b, which
            // is then drawn again in full colour.
            face_polyline(painter, frame, points, 1.0f, scale_colour(c, j == 0 ? 0.45f : 0.25f));
        }
        const auto processed = sampled(kResponsePoints, [&](float, size_t i) { return 0.5f + 0.45f * s * r.b[i]; });
        face_polyline(painter, frame, processed, 1.6f, c);
    }
}

void paint_transfer_curve(const Painter& painter, const ResponseFaceFrame& frame, const ParameterResponse& r,
                          Color32 c) {
    // A margin of 0.02 on each side, so curve and marker do not touch the edge of the frame.
    const auto across = [](float t) { return 0.02f + 0.96f * t; };
    // Turns the value over, because v grows downwards: 0 lands at 0.93 near the bottom and 1 at
    // 0.06 near the top.
    const auto up = [](float x) { return 0.93f - 0.87f * x; };
    const auto curve = [&](auto&& height) {
        std::vector<Vec2> points = sampled(kResponsePoints, height);
        for (Vec2& p : points) p.x = across(p.x);
        return points;
    };
    for (int j = 0; j <= 8; ++j) {
        const float f = static_cast<float>(j) / 8.0f;
        face_polyline(painter, frame, curve([&](float, size_t i) { return up(lerp(r.a[i], r.b[i], f)); }), 1.0f,
                      scale_colour(c, 0.21f));
    }
    response_ribbon(painter, frame, curve([&](float, size_t i) { return up(r.b[i]); }), c);
    // Passes through the same two mappings as the curve; with the raw values the marker would miss
    // it.
    response_marker(painter, frame, {across(r.marker), up(value_at(r.b, r.marker))}, c);
}

void paint_saturation(const Painter& painter, const ResponseFaceFrame& frame, const ParameterResponse& r, Color32 c) {
    const ResponseWaveform& p = r.waveforms[0];
    const ResponseWaveform& q = r.waveforms[1];
    // An all-zero or all-NaN pair must not scale the curves to infinity.
    const float scale = std::max(largest_magnitude(p, q), 1e-8f);
    // f stops at 11/12. The step at f = 1 is the front curve below, whose 0.61 is this formula's
    // 0.5 + 0.22 × 0.5, so the stack ends in it without a gap.
    for (int j = 0; j < 12; ++j) {
        const float f = static_cast<float>(j) / 12.0f;
        // The subtraction puts positive samples upwards. Dividing by the largest sample of both
        // waveforms keeps the swing within 0.37 and the two sizes comparable.
        auto points = sampled(kWaveformPoints, [&](float, size_t i) {
            return 0.5f + 0.22f * (f - 0.5f) - 0.37f * lerp(p[i], q[i], f) / scale;
        });
        // The stack recedes up and to the right.
        for (Vec2& point : points) point.x = 0.9f * point.x + 0.1f * (1.0f - f);
        face_polyline(painter, frame, points, 1.06f, scale_colour(c, 0.21f + 0.014f * static_cast<float>(j)));
    }
    auto front = sampled(kWaveformPoints, [&](float, size_t i) { return 0.61f - 0.37f * q[i] / scale; });
    // The same 0.9 as in the stack, here without a shift, so the front curve begins at the left
    // edge.
    for (Vec2& point : front) point.x *= 0.9f;
    response_ribbon(painter, frame, front, c);
}

void paint_time_constant(const Painter& painter, const ResponseFaceFrame& frame, const ParameterResponse& r,
                         Color32 c) {
    const bool rising = r.flag == 1;
    // At t = 0 the exponential is 1. With the flag set the curve therefore starts at v = 0.11,
    // near the top, and settles towards 0.89; otherwise it starts at 0.89 and goes up. A smaller q
    // makes the change come sooner.
    const auto shape = [rising](float t, float q) {
        const float e = std::exp(-2.7f * t * t / q);
        return 0.11f + 0.78f * (rising ? 1.0f - e : e);
    };
    for (int m = 0; m <= 8; ++m) {
        // Reference shapes from q = 0.01 to q = 1, four to each factor of ten. They do not depend
        // on the response, so the ribbon can be read against them.
        const float q = std::pow(10.0f, static_cast<float>(m - 8) / 4.0f);
        face_polyline(painter, frame, sampled(48, [&](float t, size_t) { return shape(t, q); }), 1.0f,
                      scale_colour(c, 0.23f));
    }
    // A zero or unreadable time still draws a finite (instant) shape.
    const float k = clampf(r.a[0] / r.a[1], 1e-6f, 1.0f);
    response_ribbon(painter, frame, sampled(kWaveformPoints, [&](float t, size_t) { return shape(t, k); }), c);
    // The place where the exponent is −1 and 1/e, or 37 %, of the change is left. For k = 1 that
    // is u = 0.61.
    const float u = std::sqrt(k / 2.7f);
    response_marker(painter, frame, {u, shape(u, k)}, c);
}

void paint_width(const Painter& painter, const ResponseFaceFrame& frame, float position, Color32 c) {
    // The root opens the figure quickly at low settings: position 0.25 already gives half the full
    // spread. At 0 all loops collapse into a vertical line, since only x depends on r.
    const float r = std::sqrt(clampf(position, 0.0f, 1.0f));
    std::vector<Vec2> petal(kWaveformPoints);
    for (int i = 0; i <= 16; ++i) {
        // Seventeen loops, turned from −76.5 to +76.5 degrees.
        const float phi = (static_cast<float>(i) / 16.0f - 0.5f) * std::numbers::pi_v<float> * 0.85f;
        for (size_t j = 0; j < kWaveformPoints; ++j) {
            // Dividing by 63 brings j = 63 back to the starting angle, so the loop meets its own
            // beginning.
            const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / 63.0f;
            const float st = std::sin(theta);
            const float ct = std::cos(theta);
            petal[j] = {0.5f + 0.48f * r * (1.0f - 0.3f * st * st) * (std::sin(phi) * ct + 0.24f * std::cos(phi) * st),
                        0.5f + 0.44f * ((0.55f + 0.45f * std::cos(phi)) * st - 0.16f * std::sin(phi) * ct)};
        }
        // The first, middle and last loops are bright and outline the figure; the rest only fill
        // it.
        face_closed_curve(painter, frame, petal, 1.1f, scale_colour(c, i % 8 == 0 ? 0.9f : 0.35f));
    }
}

void paint_balance(const Painter& painter, const ResponseFaceFrame& frame, float position, Color32 c) {
    std::vector<Vec2> arc(36);
    for (int i = 0; i <= 5; ++i) {
        // Six arcs of the scale, from 0.28 to 0.98 of the needle's length.
        const float rho = 0.28f + 0.14f * static_cast<float>(i);
        for (size_t k = 0; k < arc.size(); ++k) {
            // The angle runs 68.4 degrees to either side of upright. The needle below uses the
            // same 0.76, and the two must change together or it would leave its scale.
            const float theta = (static_cast<float>(k) / 35.0f - 0.5f) * std::numbers::pi_v<float> * 0.76f;
            arc[k] = {0.5f + 0.5f * rho * std::sin(theta), 0.95f - 0.83f * rho * std::cos(theta)};
        }
        face_polyline(painter, frame, arc, 1.0f, scale_colour(c, 0.24f));
    }
    const Vec2 hub{0.5f, 0.95f};
    Vec2 centre_tip = hub;
    // A fan of seventeen needles around the position, up to 0.12 away on each side. The brightness
    // falls from 0.98 in the middle to about 0.07 at the edges, which gives a blurred pointer.
    for (int i = -8; i <= 8; ++i) {
        const float spread = 0.015f * static_cast<float>(i);
        // Clamping each needle by itself keeps the fan on the scale: at position 1 those beyond
        // the end lie on top of each other at the stop.
        const float a = (clampf(position + spread, 0.0f, 1.0f) - 0.5f) * std::numbers::pi_v<float> * 0.76f;
        const Vec2 tip{0.5f + 0.5f * std::sin(a), 0.95f - 0.83f * std::cos(a)};
        painter.line_segment(frame.at(hub.x, hub.y), frame.at(tip.x, tip.y),
                             {1.5f, scale_colour(c, 0.98f - 7.6f * std::fabs(spread))});
        // Only the needle without spread shows the real position, so the marker takes its tip.
        if (i == 0) centre_tip = tip;
    }
    response_marker(painter, frame, centre_tip, c);
}

void paint_stereo_link(const Painter& painter, const ResponseFaceFrame& frame, float position, Color32 c) {
    const float link = clampf(position, 0.0f, 1.0f);
    for (float s : {-1.0f, 1.0f}) {
        for (int m = 0; m <= 6; ++m) {
            const float fan = static_cast<float>(m) / 6.0f;
            const auto wave = sampled(kWaveformPoints, [&](float t, size_t) {
                // The phase shift shrinks as the link grows. At full link both bands carry the
                // same wave; without link their outermost lines are shifted by 0.94 radians in
                // opposite directions.
                return 0.5f + s * (0.08f + 0.1f * fan) + 0.23f * std::sin(2.0f * std::numbers::pi_v<float> * t + s * 0.94f * (1.0f - link) * fan);
            });
            // The outermost line of each band is the bright one, and the others trail towards the
            // middle.
            face_polyline(painter, frame, wave, 1.03f, scale_colour(c, m == 6 ? 0.94f : 0.26f));
        }
    }
}

}  // namespace

ResponseFaceFrame ResponseFaceFrame::in_knob(const toolkit::Rect& knob_rect) {
    const float w = knob_rect.width();
    const float h = knob_rect.height();
    // As wide as the knob allows less 14, but no more than 1.46 times its height, and held to
    // 22..130. A 60 × 60 knob gives 46.
    const float face_width = clampf(std::min(w - 14.0f, 1.46f * h), 22.0f, 130.0f);
    // The height keeps to 0.68 of the width if there is room: 31.3 for the 46 above. The minimum
    // of 14 applies even when the knob is lower than that.
    const float half_height = std::max(std::min(h - 13.0f, 0.68f * face_width), 14.0f) / 2.0f;
    const Vec2 centre{(knob_rect.min.x + knob_rect.max.x) * 0.5f, (knob_rect.min.y + knob_rect.max.y) * 0.5f - 3.0f};
    return {{{centre.x - face_width / 2.0f, centre.y - half_height}, {centre.x + face_width / 2.0f, centre.y + half_height}}};
}

// Coordinates outside 0..1 are not clamped and land outside the frame in proportion.
Vec2 ResponseFaceFrame::at(float u, float v) const {
    return {rect.min.x + u * rect.width(), rect.min.y + v * rect.height()};
}

void response_ribbon(const Painter& painter, const ResponseFaceFrame& frame, std::span<const Vec2> points,
                     Color32 colour) {
    const size_t n = points.size();
    // A single point has no width to fill, and n − 1 divides below.
    if (n < 2) return;
    toolkit::MeshShape curtain;
    toolkit::Mesh& mesh = curtain.mesh;
    std::vector<bool> usable(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = points[i];
        usable[i] = finite(p);
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // Fades the curtain out at both ends. Full strength is reached a ninth of the way in; at t
        // = 1/18 the edge value is 0.5 and the alpha 0.11, half of 0.22.
        const float edge = clampf(9.0f * std::min(t, 1.0f - t), 0.0f, 1.0f);
        const float alpha = 0.22f * edge * edge * (3.0f - 2.0f * edge);
        // A point that is not finite still gets its two vertices, at a dummy position, so that
        // point i keeps the vertices 2i and 2i + 1. No triangle uses them.
        const Vec2 top = usable[i] ? frame.at(p.x, p.y) : Vec2{};
        // The curtain hangs 0.48 below the curve but stops at the bottom of the frame.
        const Vec2 bottom = usable[i] ? frame.at(p.x, std::min(p.y + 0.48f, 1.0f)) : Vec2{};
        mesh.add_vertex(top, scale_colour(colour, alpha));
        mesh.add_vertex(bottom, Color32::transparent());
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Leaves a gap in the fill on both sides of an unusable point, matching the split that
        // face_polyline makes in the line.
        if (!usable[i] || !usable[i + 1]) continue;
        mesh.add_triangle(2 * i, 2 * i + 1, 2 * i + 2);
        mesh.add_triangle(2 * i + 1, 2 * i + 3, 2 * i + 2);
    }
    if (!mesh.empty()) painter.add(std::move(curtain));
    // A wide faint stroke under the narrow one gives the curve a glow, so this order matters.
    face_polyline(painter, frame, points, 5.0f, scale_colour(colour, 0.09f));
    face_polyline(painter, frame, points, 1.65f, colour);
}

void response_marker(const Painter& painter, const ResponseFaceFrame& frame, Vec2 point, Color32 colour) {
    // Checked before mapping: a NaN in the response costs the marker but not the rest of the face.
    if (!finite(point)) return;
    const Vec2 at = frame.at(point.x, point.y);
    painter.circle_filled(at, 5.0f, scale_colour(colour, 0.22f));
    painter.circle_filled(at, 2.65f, colour);
}

float largest_magnitude(std::span<const float> first, std::span<const float> second) {
    float largest = 0.0f;
    for (std::span<const float> slice : {first, second}) {
        for (float x : slice) {
            // NaN is not equal to itself, so this skips it. If nothing readable remains the result
            // is 0, which is why paint_saturation applies a lower limit before dividing.
            if (x == x) largest = std::max(largest, std::fabs(x));
        }
    }
    return largest;
}

void paint_response_face(const ParameterResponse& response, const Painter& painter, const KnobState& knob,
                         const DialPalette& palette, Color32 accent) {
    const ResponseFaceFrame frame = ResponseFaceFrame::in_knob(knob.knob_rect);
    // An active knob moves the accent 35 % towards the palette's colour 4, and all parts of the
    // face take their shades from the result.
    const Color32 c = knob.active ? ui_kit::lerp_colour(accent, palette[4], 0.35f) : accent;
    // There is no default branch, so a new kind needs its own case here; until then its face stays
    // empty.
    switch (response.kind) {
        case ResponseKind::CurveFamily: paint_curve_family(painter, frame, response, c); break;
        case ResponseKind::EnvelopePair: paint_envelope_pair(painter, frame, response, c); break;
        case ResponseKind::TransferCurve: paint_transfer_curve(painter, frame, response, c); break;
        case ResponseKind::SaturationWaveforms: paint_saturation(painter, frame, response, c); break;
        case ResponseKind::TimeConstant: paint_time_constant(painter, frame, response, c); break;
        case ResponseKind::Width: paint_width(painter, frame, knob.position, c); break;
        case ResponseKind::Balance: paint_balance(painter, frame, knob.position, c); break;
        case ResponseKind::StereoLink: paint_stereo_link(painter, frame, knob.position, c); break;
    }
}

}  // namespace veltrane
