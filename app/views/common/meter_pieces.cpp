/*
 * Paints the meter column's parts into the painter it is handed and keeps nothing between calls.
 * For the level bar, one height curve turns dB into a fraction of the bar, the segment count sets
 * the pitch, and the segments are gathered in a single mesh, each coloured by the height of its
 * centre. The other painters are short stacks of fills, lines and circles in which later shapes
 * cover earlier ones, so their order matters.
 */
#include "app/views/common/meter_pieces.h"

#include <cmath>
#include <numbers>

#include "base/numbers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"

namespace veltrane {

using studio_kit::mix_toward;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

namespace {

// (55/60)^1.42 by the curve of meter_level_fraction. Both heights must be worked out again if its
// exponent or its 60 dB range changes, or the colour zones drift away from the levels.
constexpr float kWarnHeight = 0.883772f;     // the −5 dB height as a fraction of the bar
constexpr float kClipHeight = 0.97641647f;   // the −1 dB height
constexpr float kColumns[] = {0.0f, 0.15f, 0.72f, 1.0f};
// One shade per entry of kColumns: brightest at 0.72 of the width and darker at both edges, which
// makes the bar look rounded.
constexpr float kColumnShades[] = {0.64f, 0.95f, 1.0f, 0.67f};

// The callers' minimum size tests alone would let an infinite rect through.
bool finite_meter_rect(const Rect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

Color32 word(uint32_t w) { return Color32::from_word(w); }

// One segment: four columns across the bar, lit by column, the bottom edge a little darker.
void add_segment(toolkit::Mesh& mesh, const Rect& r, float top, float bottom, Color32 colour) {
    // The mesh already holds the earlier segments, so this one's indices start at its current
    // size.
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t c = 0; c < 4; ++c) {
        const float x = r.min.x + kColumns[c] * r.width();
        const Color32 lit = studio_kit::scale_colour(colour, kColumnShades[c]);
        mesh.add_vertex({x, top}, lit);
        mesh.add_vertex({x, bottom}, studio_kit::scale_colour(lit, 0.86f));
    }
    for (uint32_t c = 0; c < 3; ++c) {
        // Vertices lie in top and bottom pairs: i and i + 1 are this column, i + 2 and i + 3 the
        // next.
        const uint32_t i = first + 2 * c;
        mesh.add_triangle(i, i + 1, i + 2);
        mesh.add_triangle(i + 2, i + 1, i + 3);
    }
}

}  // namespace

float meter_level_fraction(float level_db) {
    if (!std::isfinite(level_db)) return 0.0f;
    // −30 dB gives 0.5^1.42 ≈ 0.37, so the upper 30 dB take more than 60% of the bar.
    return std::pow(clampf((level_db + 60.0f) / 60.0f, 0.0f, 1.0f), 1.42f);
}

size_t meter_segment_count(float height) {
    // A bar 12 points high rounds to 3 and is raised to 4 segments; beyond 512 points the count
    // stays at 128 and the segments grow instead.
    return saturating_cast<size_t>(clampf(std::round(height / 4.0f), 4.0f, 128.0f));
}

void paint_meter_bar(const MeterBarStyle& style, const toolkit::Painter& outer, float rms_db, float peak_db, Color32 low) {
    const Rect& r = style.rect;
    const float w = r.width();
    const float h = r.height();
    if (!finite_meter_rect(r) || !(h >= 12.0f) || !(w >= 4.0f)) return;
    // The 2 points of margin leave room for part of the peak line's glow when the peak sits at an
    // end of the bar.
    const toolkit::Painter painter = outer.with_clip_rect(studio_kit::grown(r, 2.0f));
    const size_t n = meter_segment_count(h);
    const float pitch = h / static_cast<float>(n);
    // Leaves a gap of 0.85 points or 8% of the pitch, whichever is larger. A pitch of 4 gives half
    // = 1.575, a segment 3.15 points high.
    const float half = std::fmin((pitch - 0.85f) / 2.0f, 0.46f * pitch);
    painter.rect_filled(r, {}, Color32::from_rgb(0x04, 0x07, 0x09));

    const bool peak_shown = std::isfinite(peak_db) && peak_db > -60.0f;
    const float peak_top = r.max.y - h * meter_level_fraction(peak_db);
    const float rms_top = r.max.y - h * meter_level_fraction(rms_db);
    // y grows downward, so the larger y is the lower level. An rms above the peak leaves no dim
    // part.
    const float lower = std::fmax(peak_top, rms_top);
    toolkit::Mesh mesh;
    for (size_t i = 0; i < n; ++i) {
        // Counted from the bottom up. The centre alone decides zone and brightness, so a segment
        // switches as a whole.
        const float yc = r.max.y - (static_cast<float>(i) + 0.5f) * pitch;
        Color32 zone;
        // Tested before warn, since a centre above the clip height is above the warn height as
        // well.
        if (yc <= r.max.y - kClipHeight * h) {
            zone = style.clip;
        } else if (yc <= r.max.y - kWarnHeight * h) {
            zone = style.warn;
        } else {
            // The gradient reaches the base colour at 1/1.4, about 71% of the height, and holds it
            // up to the warn zone.
            zone = mix_toward(low, style.base, std::fmin(1.0f, 1.4f * (r.max.y - yc) / h));
        }
        float intensity = 0.98f;
        // Without a peak reading the whole bar stays unlit, even if the rms is finite.
        if (!peak_shown || yc < peak_top) {
            intensity = 0.0f;
        } else if (yc < lower) {
            intensity = 0.25f;
        }
        add_segment(mesh, r, yc - half, yc + half, mix_toward(style.track, zone, intensity));
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
    if (!peak_shown) return;
    const Color32 line = peak_db > -1.0f ? style.clip : peak_db > -5.0f ? style.warn : style.base;
    const Vec2 a{r.min.x - 0.5f, peak_top};
    const Vec2 b{r.max.x + 0.5f, peak_top};
    // Widest and faintest first, so the full-colour core ends up on top of its glow.
    painter.line_segment(a, b, {6.0f, studio_kit::scale_colour(line, 0.14f)});
    painter.line_segment(a, b, {3.0f, studio_kit::scale_colour(line, 0.29f)});
    painter.line_segment(a, b, {1.65f, line});
}

void paint_inset_frame(const toolkit::Painter& outer, const Rect& r, Color32 tint) {
    if (!finite_meter_rect(r) || !(std::fmin(r.width(), r.height()) >= 6.0f)) return;
    const toolkit::Painter painter = outer.with_clip_rect(r);
    painter.rect_filled(r, toolkit::CornerRadius::same(2), Color32::from_rgb(0x05, 0x06, 0x07));
    painter.line_segment({r.min.x + 2.0f, r.max.y - 0.5f}, {r.max.x - 2.0f, r.max.y - 0.5f}, {1.0f, word(0x4b4b4b4bu)});
    painter.rect_stroke(studio_kit::grown(r, -1.5f), toolkit::CornerRadius::same(1), {1.0f, word(0x13131313u)},
                        toolkit::StrokeKind::Middle);
    const studio_kit::GradientStop face[] = {
        {0.0f, mix_toward(tint, studio_kit::kOpaqueBlack, 0.9f)},
        {0.2f, mix_toward(tint, studio_kit::kOpaqueBlack, 0.93f)},
        {0.8f, mix_toward(tint, studio_kit::kOpaqueBlack, 0.965f)},
        {1.0f, mix_toward(tint, studio_kit::kOpaqueBlack, 0.94f)},
    };
    studio_kit::paint_gradient_rect(painter, studio_kit::grown(r, -2.0f), false, face);
    painter.line_segment({r.min.x + 2.0f, r.min.y + 3.0f}, {r.max.x - 2.0f, r.min.y + 3.0f}, {1.0f, word(0x11111111u)});
}

void paint_groove_line(const toolkit::Painter& painter, const Rect& r, float y) {
    if (!std::isfinite(y) || !(r.width() > 0.0f)) return;
    // The half-point offsets make the two 1-point lines meet exactly at y.
    painter.line_segment({r.min.x, y - 0.5f}, {r.max.x, y - 0.5f}, {1.0f, word(0xa8000000u)});
    painter.line_segment({r.min.x, y + 0.5f}, {r.max.x, y + 0.5f}, {1.0f, word(0x23232323u)});
}

void paint_scale_tick_pair(const toolkit::Painter& painter, const Rect& r, bool major, Color32 colour) {
    const Vec2 c = (r.min + r.max) * 0.5f;
    // A rect 50 points wide gives 10 points for a major tick and 5 for a minor one; at 30 or less
    // the length is 0.
    const float reach = std::fmax(0.0f, r.width() / 2.0f - 15.0f) * (major ? 1.0f : 0.5f);
    painter.line_segment({c.x - 15.0f, c.y}, {c.x - 15.0f - reach, c.y}, {1.0f, colour});
    painter.line_segment({c.x + 15.0f, c.y}, {c.x + 15.0f + reach, c.y}, {1.0f, colour});
}

void paint_screw(const toolkit::Painter& painter, float x, float y, float slot_angle) {
    painter.circle_filled({x, y + 0.8f}, 4.6f, Color32::from_rgb(0x08, 0x09, 0x0A));
    painter.circle_filled({x, y}, 4.0f, Color32::from_rgb(0x73, 0x74, 0x77));
    painter.circle_filled({x - 0.4f, y - 0.65f}, 3.4f, Color32::from_rgb(0xB7, 0xBA, 0xBC));
    painter.circle_filled({x, y + 0.7f}, 2.9f, Color32::from_rgb(0x74, 0x75, 0x75));
    for (const float angle : {slot_angle, slot_angle + std::numbers::pi_v<float> / 2.0f}) {
        const Vec2 reach{2.45f * std::cos(angle), 2.45f * std::sin(angle)};
        painter.line_segment(Vec2{x, y} - reach, Vec2{x, y} + reach, {1.0f, Color32::from_rgb(0x1C, 0x1F, 0x23)});
    }
}

void paint_focus_ring(const toolkit::Painter& painter, const Rect& r, const toolkit::Response& response, Color32 colour) {
    if (response.has_focus) {
        // Drawn inward: a 2-point stroke centred 1.5 points inside stays within the rect.
        painter.rect_stroke(studio_kit::grown(r, -1.5f), {}, {2.0f, colour}, toolkit::StrokeKind::Middle);
    } else if (response.hovered) {
        const toolkit::Stroke mark{1.5f, studio_kit::linear_scale_colour(colour, 0.75f)};
        const Vec2 corner{r.min.x + 3.0f, r.max.y - 3.0f};
        painter.line_segment(corner, {corner.x, r.max.y - 9.0f}, mark);
        painter.line_segment(corner, {r.min.x + 9.0f, corner.y}, mark);
    }
}

std::optional<size_t> trace_index_at(const Rect& r, float x, float y, size_t count) {
    // Written as a negated "inside" test so that a NaN coordinate is rejected too.
    if (!(r.min.x <= x && x <= r.max.x && r.min.y <= y && y <= r.max.y) || count == 0 || !(r.min.x < r.max.x) ||
        !(r.min.y < r.max.y)) {
        return std::nullopt;
    }
    const double fraction = static_cast<double>(x - r.min.x) / static_cast<double>(r.max.x - r.min.x);
    // The fraction lies in 0..1, so the index cannot pass count − 1. With 5 points, 0.6 gives 2.4
    // and index 2, and the right edge gives 4.
    return saturating_cast<size_t>(std::round(fraction * static_cast<double>(count - 1)));
}

}  // namespace veltrane
