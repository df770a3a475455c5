/*
 * Draws the face of a tape machine: two reels with rollers, the tape between them and a two-row
 * level meter on the head. For each reel, a calculation without side effects turns elapsed and
 * total time into a pack radius and an angle, which the painters combine with the reel radius s in
 * points, so nearly everything scales together. The only data kept here between calls is a colour
 * table that is built once. Call order sets the layers: the straight tape run comes before the
 * reels, and the head face with its meter comes last, covering the tape behind it.
 */
#include "studio_kit/components/analysis/tape_transport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/knob_cap.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::PathShape;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTapeSpeed = 1.0 / 0.7;  // reel radii a second
constexpr float kBareHub = 0.36f;
constexpr float kFullReel = 0.92f;
// The radius at a fill of one half: √(0.1296 + 0.7168 · 0.5) = √0.488 ≈ 0.69857. It stands in for
// the pack when the total length is unknown.
constexpr float kHalfFull = 0.69857f;
constexpr int kFlangeSteps = 84;
constexpr uint8_t kRollerCap = 9;
constexpr uint8_t kHubCap = 4;

constexpr Color32 word(uint32_t w) { return Color32::from_word(w); }

Vec2 polar(float angle, float radius) { return {std::cos(angle) * radius, std::sin(angle) * radius}; }

// The flange's lit colour at an angle: a soft overall light with two bright glints.
Color32 flange_colour(float a) {
    // The even powers make both glint terms non-negative and repeat each glint half a turn away.
    // Near a = −0.63 the sum is about 0.86. A fractional exponent would give NaN wherever the
    // cosine is negative.
    const float light = std::clamp(0.24f - 0.16f * std::sin(a) + 0.32f * std::pow(std::cos(a - 0.73f), 8.0f) +
                                       0.53f * std::pow(std::cos(a + 0.63f), 10.0f),
                                   0.0f, 1.0f);
    return mix_toward(word(0xffaba49d), word(0xffedfbff), light);
}

float flange_step_angle(int i) { return static_cast<float>(i * kTwoPi / kFlangeSteps); }

// The ring's lit colour at each of its steps, the same for every reel and frame.
const std::array<Color32, kFlangeSteps + 1>& flange_ring_colours() {
    // Built on the first call and only read afterwards. The extra last entry belongs to the full
    // turn, where the ring closes on its starting angle.
    static const std::array<Color32, kFlangeSteps + 1> colours = [] {
        std::array<Color32, kFlangeSteps + 1> table{};
        for (int i = 0; i <= kFlangeSteps; ++i) table[static_cast<size_t>(i)] = flange_colour(flange_step_angle(i));
        return table;
    }();
    return colours;
}

// Takes no rotation: the light on the ring stays still while the spokes and hub turn beneath and
// within it.
void paint_flange_ring(const toolkit::Painter& painter, Vec2 centre, float s) {
    constexpr float kRadii[4] = {0.79f, 0.82f, 0.97f, 1.0f};
    const std::array<Color32, kFlangeSteps + 1>& ring_colours = flange_ring_colours();
    toolkit::Mesh mesh;
    mesh.vertices.reserve(4 * (kFlangeSteps + 1));
    mesh.indices.reserve(6 * 3 * kFlangeSteps);
    for (int i = 0; i <= kFlangeSteps; ++i) {
        const float a = flange_step_angle(i);
        const Color32 lit = ring_colours[static_cast<size_t>(i)];
        const Color32 colours[4] = {word(0xff383332), lit, lit, word(0xff706860)};
        // Index of this column's first vertex. Each column adds four, so v − 4 is the same ring
        // one step back; the first column has nothing to join to and is skipped below.
        const auto v = static_cast<uint32_t>(mesh.vertices.size());
        for (int ring = 0; ring < 4; ++ring) mesh.add_vertex(centre + polar(a, kRadii[ring] * s), colours[ring]);
        if (i == 0) continue;
        for (uint32_t j = 0; j < 3; ++j) {
            mesh.add_triangle(v - 4 + j, v - 3 + j, v + j);
            mesh.add_triangle(v - 3 + j, v + j, v + 1 + j);
        }
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

void paint_spokes(const toolkit::Painter& painter, Vec2 centre, float s, float rotation, Color32 accent) {
    for (int j = 0; j < 3; ++j) {
        const float beta = static_cast<float>(j * kTwoPi / 3.0) + rotation;
        const Vec2 e{std::cos(beta), std::sin(beta)};
        const Vec2 n{-e.y, e.x};
        // Maps reel-relative coordinates, along the spoke and across it, to points. Every spoke
        // detail uses it and therefore turns with the spoke.
        const auto at = [&](float along, float across) { return centre + (e * along + n * across) * s; };
        PathShape spoke;
        spoke.points = {at(0.21f, 0.29f), at(0.81f, 0.215f), at(0.925f, 0.0f), at(0.81f, -0.215f), at(0.21f, -0.29f)};
        spoke.closed = true;
        // Lit by the spoke's current angle, so a spoke brightens as it turns through a glint.
        spoke.fill = flange_colour(beta);
        painter.add(std::move(spoke));
        painter.line_segment(at(0.42f, 0.235f), at(0.74f, 0.18f), Stroke{0.75f, word(0xfff0f5f6)});
        painter.circle_filled(at(0.6f, 0.0f), 0.062f * s, word(0xff282325));
        painter.circle_filled(at(0.6f, 0.0f), 0.034f * s, word(0xff76777d));
        // Only the first spoke carries the accent mark; it tells apart three spokes that otherwise
        // share one shape.
        if (j == 0) painter.line_segment(at(0.76f, 0.0f), at(0.97f, 0.0f), Stroke{0.088f * s, accent});
    }
}

void paint_hub(toolkit::Context& ctx, const toolkit::Painter& painter, Vec2 centre, float s, float rotation,
               Color32 accent) {
    painter.circle_stroke(centre, 0.99f * s, Stroke{0.9f, word(0xffe3e7e8)});
    paint_knob_cap(ctx, painter, centre, 0.46f * s, kHubCap, {}, accent);
    painter.circle_filled(centre, 0.315f * s, word(0xff3a3835));
    painter.circle_filled(centre, 0.277f * s, word(0xff15120b));
    for (int j = 0; j < 3; ++j) {
        // Uses the same rotation as the spokes, which keeps the three dots fixed relative to them.
        const float angle = static_cast<float>(j * kTwoPi / 3.0) + rotation;
        painter.circle_filled(centre + polar(angle, 0.207f * s), 0.047f * s, word(0xffc2d1d7));
    }
    paint_knob_cap(ctx, painter, centre, 0.139f * s, kRollerCap, {}, accent);
}

// One reel on side σ (−1 supply, +1 take-up) with its tape to the roller and the roller itself.
void paint_reel(toolkit::Context& ctx, const toolkit::Painter& painter, Vec2 middle, float s, float side,
                const TapeReel& reel, Color32 accent) {
    const Vec2 centre{middle.x + 1.05f * side * s, middle.y};
    const Vec2 roller{middle.x + 0.82f * side * s, middle.y + 1.43f * s};
    const float p = reel.pack;

    const Vec2 d = roller - centre;
    const float distance = std::hypot(d.x, d.y);
    // Finds the outer common tangent of pack and roller. The normal at both contact points has one
    // angle, whose cosine against the centre line is (p·s − 0.13·s) / distance; `side` mirrors it
    // so that the tape runs down the outside of either reel. For a full take-up pack, 0.79 / 1.448
    // gives 56.9° from a centre line at 99.1°, so theta is about 42°.
    const float theta =
        std::atan2(d.y, d.x) -
        (std::numbers::pi_v<float> / 2.0f - std::asin(std::clamp((p * s - 0.13f * s) / distance, -1.0f, 1.0f))) * side;
    const Vec2 from = centre + polar(theta, p * s);
    const Vec2 to = roller + polar(theta, 0.13f * s);
    // The tape is drawn before the roller and reel so that these cover its ends and the reel's
    // shadow falls on it.
    painter.line_segment(from, to, Stroke{2.0f, word(0xff111020)});
    painter.line_segment(from, to, Stroke{0.9f, word(0xff355c9e)});

    painter.circle_filled(roller + Vec2{0.0f, 0.04f * s}, 0.16f * s, word(0x7f000000));
    painter.circle_filled(roller, 0.14f * s, word(0xff1c1612));
    paint_knob_cap(ctx, painter, roller, 0.106f * s, kRollerCap, {}, accent);
    painter.circle_filled(roller, 0.04f * s, word(0xff2b2524));

    struct Shadow {
        float drop, radius;
        uint8_t alpha;
    };
    // From wide and faint to narrow and dark, so the overlapping discs build up a soft edge.
    for (const Shadow sh : {Shadow{0.11f, 1.06f, 28}, Shadow{0.085f, 1.025f, 70}, Shadow{0.06f, 1.0f, 152}})
        painter.circle_filled(centre + Vec2{0.0f, sh.drop * s}, sh.radius * s, shadow_black(sh.alpha));

    painter.circle_filled(centre, s, word(0xff18120b));
    painter.circle_filled(centre, p * s, word(0xff233051));
    for (int k = 1; k <= 10; ++k) {
        const float rho = 0.32f + 0.056f * static_cast<float>(k);
        // The rings lie at radii 0.376 to 0.88, and only those inside the wound tape appear: none
        // at the bare hub, 6 at 0.69857, all 10 on a full reel.
        if (p > rho) painter.circle_stroke(centre, rho * s, Stroke{0.72f, word(0xff191f31)});
    }
    paint_flange_ring(painter, centre, s);
    // At angle 0 the offset starts the two reels in mirrored positions. Spokes and hub must
    // receive the same value or they would drift apart.
    const float rotation = 0.61f * side + reel.angle;
    paint_spokes(painter, centre, s, rotation, accent);
    paint_hub(ctx, painter, centre, s, rotation, accent);
}

void paint_head_meter(const toolkit::Painter& painter, const Rect& head, Color32 accent, std::array<float, 2> levels) {
    // The negated test also rejects a NaN width.
    if (!(head.width() > 22.0f)) return;
    const Vec2 middle{(head.min.x + head.max.x) / 2.0f, (head.min.y + head.max.y) / 2.0f};
    const Vec2 half{0.76f * head.width() / 2.0f, 0.43f * head.height() / 2.0f};
    const Rect meter{middle - half, middle + half};
    const int n = std::clamp(static_cast<int>(std::floor(meter.width() / 3.0f)), 4, 16);
    painter.rect_filled(grown(meter, 1.0f), {}, word(0xff120d08));

    const float g = std::clamp(0.36f * meter.height(), 1.0f, 2.5f);
    const float pitch = meter.width() / static_cast<float>(n);
    const float half_width = (pitch - 0.85f) / 2.0f;
    for (int row = 0; row < 2; ++row) {
        // The row centres are g + 1 apart and each row is g high, which leaves a gap of one point
        // between them.
        const float y = middle.y + (row == 0 ? -1.0f : 1.0f) * (g + 1.0f) / 2.0f;
        for (int i = 0; i < n; ++i) {
            const float x = meter.min.x + (static_cast<float>(i) + 0.5f) * pitch;
            const Rect segment{{x - half_width, y - g / 2.0f}, {x + half_width, y + g / 2.0f}};
            const float step = static_cast<float>(i) / static_cast<float>(n);
            // Strictly greater, so level 0 or NaN lights nothing. With 10 segments, a level of 0.5
            // lights the first five, as the sixth starts at exactly 0.5.
            if (levels[row] > step) {
                painter.rect_filled(grown(segment, 0.76f * g), {}, scale_colour(accent, 0.095f));
                painter.rect_filled(segment, {}, mix_toward(accent, word(0xffbdf1ff), 0.68f * (1.0f - step)));
            } else {
                painter.rect_filled(segment, {}, word(0xff1d2632));
            }
        }
    }
}

}  // namespace

TapeReel tape_reel_state(double elapsed, bool has_total, double total, bool supply) {
    // Negative and non-finite times count as the start of the tape.
    double d = std::isfinite(elapsed) && elapsed > 0.0 ? elapsed : 0.0;
    double pack = kHalfFull;
    double turns = 0.0;
    if (has_total && std::isfinite(total) && total > 0.0) {
        // Past the end both reels stop at their final pack and angle.
        d = std::min(d, total);
        const double fill = supply ? 1.0 - d / total : d / total;
        // Wound tape fills an area in proportion to its length, so the squared radius is linear in
        // the fill, from 0.36² = 0.1296 to 0.92² = 0.8464. A quarter-full reel gives √0.3088 ≈
        // 0.556.
        pack = std::sqrt(0.1296 + 0.7168 * fill);
        const double base = supply ? kFullReel : kBareHub;
        // Despite its name this is in radians: length divided by the mean of the starting and
        // current radius. Both reels turn the same way, but at different rates as their packs
        // change.
        turns = -2.0 * (d * kTapeSpeed) / (base + pack);
    } else {
        // Infinite elapsed times were read as 0 above, so the angle below stays finite.
        turns = -2.0 * (d * kTapeSpeed) / 1.3971399;
    }
    // The floor, unlike a truncating remainder, brings negative angles into range: −1.43 becomes
    // about 4.85.
    const double reduced = turns - kTwoPi * std::floor(turns / kTwoPi);
    const auto angle = static_cast<float>(reduced);
    // A tiny negative angle can round to a full turn in the reduction or the narrowing to float;
    // it is returned as 0 to keep the range half-open.
    return {static_cast<float>(pack), angle < static_cast<float>(kTwoPi) ? angle : 0.0f};
}

void paint_tape_reels(toolkit::Context& ctx, const toolkit::Painter& outer, const TapeTransportState& state,
                      const Rect& rect, Color32 accent, std::array<float, 2> levels) {
    // A rect with one infinite side would still give a finite unit, around an infinite centre.
    if (!drawable_rect(rect)) return;
    // The tighter dimension decides. A rect of 436 by 286 gives a unit of 200 and a reel radius of
    // 100, so the reel discs reach 205 points either side of the middle, within the available 218.
    const float unit = std::min(rect.width() / 2.18f, rect.height() / 1.43f);
    if (unit < 22.0f) return;
    const float s = unit / 2.0f;
    // Moved up by 0.35 radii because the rollers and the head hang below the reel centres.
    const Vec2 middle{(rect.min.x + rect.max.x) / 2.0f, (rect.min.y + rect.max.y) / 2.0f - 0.35f * s};
    const toolkit::Painter painter = outer.with_clip_rect(rect);

    const Rect head{{middle.x - 0.63f * s, middle.y + 1.15f * s}, {middle.x + 0.63f * s, middle.y + 1.61f * s}};
    painter.rect_filled({{head.min.x - 1.0f, head.min.y + 1.0f}, {head.max.x + 1.0f, head.max.y + 3.0f}},
                        toolkit::CornerRadius::same(1), word(0xff130f09));
    // Runs along the underside of both rollers: their centres are at 1.43 and the tape touches
    // them at radius 0.13, about 1.56 together.
    const float run = middle.y + 1.559f * s;
    painter.line_segment({middle.x - 0.82f * s, run}, {middle.x + 0.82f * s, run}, Stroke{1.5f, word(0xff171828)});

    for (const bool supply : {true, false}) {
        const TapeReel reel = tape_reel_state(state.elapsed, state.has_total, state.total, supply);
        paint_reel(ctx, painter, middle, s, supply ? -1.0f : 1.0f, reel, accent);
    }

    // The stops at 0.1 and 0.15, and at 0.8 and 0.86, are close together to form narrow edges. The
    // meter takes the middle 43 percent of the height, within the dark band between them.
    const GradientStop face[] = {{0.0f, word(0xffe8ece8)}, {0.1f, word(0xffb5b1ad)},  {0.15f, word(0xff332922)},
                                 {0.8f, word(0xff1e150d)}, {0.86f, word(0xff989694)}, {1.0f, word(0xff585451)}};
    paint_gradient_rect(painter, head, false, face);
    paint_head_meter(painter, head, accent, levels);
}

}  // namespace veltrane::studio_kit
