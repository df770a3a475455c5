/*
 * Paints one dial face by its shape: a knob, a fader, a response graph or a ring with a knob
 * inside it. A dial calls the closure from make_face_callback with a painter and the knob state;
 * stage_glyph_face then fixes the ink for the Overview page, works out the knob's frame and hands
 * both to one painter function. Nothing is kept between calls, so a picture depends on the copied
 * face record, the palette, the response record and the knob state. Within each painter function
 * the order of calls is the stacking order: glows and trails go down first, caps and dots over
 * them.
 */
#include "app/views/glyphs/stage_glyph_face.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/state/stage_tab_state.h"
#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/controls/parameter_display.h"
#include "app/views/common/plate_painters.h"
#include "app/views/glyphs/fader_faces.h"
#include "base/numbers.h"
#include "studio_kit/components/instrument/knob.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

constexpr uint32_t kAmountId = 0;
constexpr uint32_t kLowMidControlId = 11;
constexpr uint32_t kGainId = 27;
const Color32 kOverviewInk = Color32::from_rgb(255, 237, 207);
const Color32 kGlyphWhite = Color32::from_rgb(255, 255, 255);

// The knob rectangle reduced to what the painters measure from; y grows downwards, as in the
// painter.
struct KnobFrame {
    Vec2 centre;
    float width;
    float height;
    float side;  // min(width, height); the height when the width is not a number
};

// The NaN test is needed because std::min(w, h) returns its first argument when the comparison
// fails, so a NaN width would otherwise become the side. A NaN height already yields the width
// that way.
KnobFrame knob_frame(const Rect& r) {
    const float w = r.width();
    const float h = r.height();
    return {{(r.min.x + r.max.x) / 2.0f, (r.min.y + r.max.y) / 2.0f}, w, h, std::isnan(w) ? h : std::min(w, h)};
}

// Scale on the diameter by parameter id; ids not listed get 0.82. It applies after the 16 px floor
// in paint_rotary, so the smallest knob is 16 × 0.68 = 10.88 px.
float knob_size_factor(uint32_t id) {
    switch (id) {
        case 13:
        case 20:
        case 28: return 0.95f;
        case 17:
        case 21:
        case 30: return 0.68f;
        default: return 0.82f;
    }
}

void paint_rotary(toolkit::Context& ctx, const DialFace& face, const toolkit::Painter& painter, const KnobState& knob,
                  const KnobFrame& f) {
    const studio_kit::HardwareSkin skin = stage_hardware_skin(face.style);
    if (face.page_tab == kOverviewTab) {
        // On the Overview page the kit gets the whole rectangle and no diameter, so the size
        // factor and the active glow below don't apply. Parameter 0 also passes its default,
        // normalised to the knob's range; the others pass 0.
        studio_kit::KnobReading reading;
        reading.marker = knob.marker ? 1 : 0;
        reading.marker_value = knob.reference;
        reading.rect = knob.knob_rect;
        reading.value = knob.position;
        reading.value_arc = 1;
        const bool amount = face.parameter_id == kAmountId;
        const ParameterDisplaySpec& spec = parameter_display_spec(face.parameter_id);
        studio_kit::paint_knob(ctx, painter, reading, face.cap_style, skin, amount,
                               amount ? normalize_parameter(spec, spec.default_value) : 0.0f);
        return;
    }
    // An 80 px side with the default factor gives (80 − 16) × 0.82 = 52.48 px. The glow reaches 8
    // px beyond that radius and must be painted before the knob, which would otherwise be covered.
    const float diameter = std::max(f.side - 16.0f, 16.0f) * knob_size_factor(face.parameter_id);
    if (knob.active) painter.circle_filled(f.centre, diameter / 2.0f + 8.0f, scale_colour(face.colour, 0.2f));
    studio_kit::paint_knob_ticks(ctx, painter, knob.knob_rect, diameter, knob.position, face.cap_style, skin, face.power);
}

void paint_response(const DialFace& face, const toolkit::Painter& painter, const KnobState& knob,
                    const DialPalette& palette, const ParameterResponse* response) {
    // Returning before the panel keeps a dial without a record from showing an empty backdrop.
    if (response == nullptr) return;
    const bool backdrop = face.page_tab == 2 || face.page_tab == 3 || face.page_tab == 5;
    if (backdrop) {
        paint_raised_panel(painter, {knob.knob_rect.min + Vec2{6, 3}, knob.knob_rect.max - Vec2{6, 3}},
                           Color32::from_rgb(9, 17, 23));
    }
    // The palette changes together with the backdrop, because the face tints its accent toward
    // that palette's colour 4 while active.
    paint_response_face(*response, painter, knob, backdrop ? dark_face_palette() : palette, face.colour);
}

void paint_fader(const DialFace& face, const toolkit::Painter& painter, const KnobState& knob, const KnobFrame& f) {
    const bool gain = face.parameter_id == kGainId;
    if (gain && face.page_tab == kOverviewTab) {
        // A height of 80 gives a cap of 16.8 and leaves 80 − 16.8 − 3 = 60.2 for the third value;
        // the floor of 12 keeps that positive in very low knobs.
        const float cap = clampf(0.21f * f.height, 13.0f, 19.0f);
        const GainFaderGeometry geometry{27.0f, cap, std::max(f.height - cap - 3.0f, 12.0f), 10};
        paint_gain_fader(geometry, painter, knob, {face.style.ink, face.colour});
        return;
    }
    const float travel = std::max(f.height - (gain ? 26.0f : 18.0f), 12.0f);
    const Color32 fader = gain ? face.colour : ui_kit::mix_colours(face.colour, kGlyphWhite, 0.28f);
    // Position 0.5 is the centre and 1 the top. With height 80 and a travel of 62, position 0.75
    // lies 0.25 × 62 = 15.5 px above the centre.
    const float value_y = f.centre.y + (0.5f - knob.position) * travel;
    // The trail runs from the reference, or from the middle without a marker, to the value. Both
    // ends use the same travel, so it shrinks to nothing when they agree. The gain fader shows it
    // only while active.
    if (!gain || knob.active) {
        const float reference = knob.marker ? knob.reference : 0.5f;
        const float reference_y = f.centre.y + (0.5f - reference) * travel;
        painter.line_segment({f.centre.x - 2.0f, reference_y}, {f.centre.x - 2.0f, value_y},
                             {17.0f, scale_colour(face.colour, 0.12f)});
    }
    if (knob.active) painter.circle_filled({f.centre.x, value_y}, 19.0f, scale_colour(face.colour, 0.23f));
    paint_fader_face(painter, knob.knob_rect, travel, knob.position, !gain, {face.style.ink, fader});
}

// The ring's arc from the start of the sweep over the fraction t, in 37 points.
std::vector<Vec2> ring_arc(Vec2 centre, float radius, float t) {
    std::vector<Vec2> points(37);
    for (int i = 0; i <= 36; ++i) {
        // The sweep is 1.5π, from −1.25π at the lower left over the top to 0.25π at the lower
        // right. A smaller t keeps all 37 points and packs them closer.
        const float angle = (1.5f * t * static_cast<float>(i) / 36.0f - 1.25f) * std::numbers::pi_v<float>;
        points[i] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }
    return points;
}

void stroke(const toolkit::Painter& painter, std::vector<Vec2> points, float width, Color32 colour) {
    painter.add(toolkit::PathShape{std::move(points), false, {}, {width, colour, {}}});
}

void paint_contour_ring(toolkit::Context& ctx, const DialFace& face, const toolkit::Painter& painter,
                        const KnobState& knob, const KnobFrame& f) {
    const float radius = 0.46f * f.side;
    const Color32 ring = face.power ? face.colour : Color32::from_rgb(109, 87, 120);
    const Color32 track = face.style.ink;
    stroke(painter, ring_arc(f.centre, radius, 1.0f), 4.2f, Color32::from_rgb(32, 16, 51));
    stroke(painter, ring_arc(f.centre, radius, 1.0f), 1.5f, scale_colour(track, 0.19f));
    // A live cut that is not a number lights nothing.
    const float lit = clampf(face.live_value / 15.0f, 0.0f, 1.0f);
    // 15 dB fills the ring, so 6 dB lights 0.4 of it, or 108°. Below the threshold the points
    // would nearly coincide and leave a stray end dot at the start of the sweep.
    if (lit > 0.001f) {
        std::vector<Vec2> arc = ring_arc(f.centre, radius, lit);
        // Taken before the second stroke moves the points away; the first stroke works on a copy.
        const Vec2 end = arc.back();
        stroke(painter, arc, 6.0f, scale_colour(ring, 0.26f));
        stroke(painter, std::move(arc), 2.1f, ring);
        painter.circle_filled(end, 2.2f, track);
    }
    const uint8_t cap = face.parameter_id == kLowMidControlId ? 9 : 4;
    // The knob is sized from the ring, not the side: side 80 gives radius 36.8 and a diameter of
    // about 41.2. The cap is chosen here, so the face's own cap_style has no effect on this shape.
    studio_kit::paint_knob_ticks(ctx, painter, knob.knob_rect, std::max(1.31f * radius - 7.0f, 14.0f), knob.position,
                                 cap, stage_hardware_skin(face.style), face.power);
    if (knob.active) {
        const float angle = knob_angle(knob.position);
        painter.circle_filled({f.centre.x + radius * std::cos(angle), f.centre.y + radius * std::sin(angle)}, 3.0f, ring);
    }
}

}  // namespace

const DialPalette& dark_face_palette() { return studio_column(true); }

void stage_glyph_face(toolkit::Context& ctx, const DialFace& face, const toolkit::Painter& painter,
                      const KnobState& knob, const DialPalette& palette,
                      const std::shared_ptr<const ParameterResponse>& response) {
    // A copy, because the caller's record is const and must keep its own ink for the next frame.
    DialFace drawn = face;
    if (drawn.page_tab == kOverviewTab) drawn.style.ink = kOverviewInk;
    const KnobFrame frame = knob_frame(knob.knob_rect);
    switch (drawn.shape) {
        case DialShape::ResponseFace: paint_response(drawn, painter, knob, palette, response.get()); break;
        case DialShape::Fader: paint_fader(drawn, painter, knob, frame); break;
        case DialShape::ContourRing: paint_contour_ring(ctx, drawn, painter, knob, frame); break;
        case DialShape::Knob: paint_rotary(ctx, drawn, painter, knob, frame); break;
    }
}

// The context is held by reference and must outlive the callback. The face is a copy, so a later
// change of live_value or power needs a new callback to show.
FaceCallback make_face_callback(toolkit::Context& ctx, const DialFace& face, const DialPalette& palette,
                                std::shared_ptr<const ParameterResponse> response) {
    return [&ctx, face, palette, response = std::move(response)](const toolkit::Painter& painter, const KnobState& knob) {
        stage_glyph_face(ctx, face, painter, knob, palette, response);
    };
}

}  // namespace veltrane
