/*
 * Draws the scope in one pass from paint_vectorscope, which fits a circle to the rect, takes one
 * scale from both series and hands the same ScopeMapping to the trail and cloud painters. Each
 * pair goes through side_mid both when the scale is measured and when a point is placed, so the
 * two agree on what counts as silence. Layers go on back to front: guides, reference, main series,
 * centre dot.
 */
#include "studio_kit/components/analysis/vectorscope.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

// A window is drawn in one strength, so this length sets how coarse the steps of a trail's fade
// are.
constexpr size_t kTrailWindow = 48;

// `floor` is both the starting value and the running maximum, so one call's result can be fed into
// the next and an empty series just returns it.
float largest_square_magnitude(std::span<const StereoPair> pairs, float floor) {
    for (const StereoPair& pair : pairs) {
        const Vec2 sm = ScopeMapping::side_mid(pair);
        floor = std::max(floor, sm.x * sm.x + sm.y * sm.y);
    }
    return floor;
}

void paint_guides(const toolkit::Painter& painter, Vec2 c, float radius, bool large, Color32 guide) {
    for (const float k : {0.25f, 0.5f, 0.75f, 1.0f}) {
        if (!large && (k == 0.25f || k == 0.75f)) continue;
        painter.circle_stroke(c, radius * k, Stroke{1.0f, scale_colour(guide, k == 1.0f ? 1.0f : 0.6f)});
    }
    // Four diameters 45° apart. The diagonals are where a pair with only one channel lands: (1, 0)
    // has side −0.5 and mid 0.5, up and to the left.
    for (int j = 0; j < 4; ++j) {
        const float a = static_cast<float>(j) * std::numbers::pi_v<float> / 4.0f;
        const Vec2 d{radius * std::cos(a), radius * std::sin(a)};
        painter.line_segment(c - d, c + d, Stroke{1.0f, guide});
    }
    if (!large) return;
    for (int j = 0; j < 64; ++j) {
        const float a = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / 64.0f;
        const Vec2 u{std::cos(a), std::sin(a)};
        // Every eighth tick is long, which puts the eight long ones at the ends of the diameters.
        const float tick = j % 8 == 0 ? 8.0f : 3.0f;
        painter.line_segment(c + u * (radius - tick), c + u * radius, Stroke{1.0f, guide});
    }
}

}  // namespace

Vec2 ScopeMapping::side_mid(const StereoPair& pair) {
    const auto [left, right] = pair;
    if (!std::isfinite(left) || !std::isfinite(right)) return {0.0f, 0.0f};
    // Halved before the sum so full-range floats cannot overflow.
    return {0.5f * right - 0.5f * left, 0.5f * left + 0.5f * right};
}

Vec2 ScopeMapping::point(const StereoPair& pair) const {
    const Vec2 sm = side_mid(pair);
    // Mid is subtracted because y grows downwards on screen.
    return {centre.x + sm.x * scale, centre.y - sm.y * scale};
}

float scope_scale(float radius, std::span<const StereoPair> reference, std::span<const StereoPair> main) {
    // 0.0025 is 0.05 squared, which keeps the divisor above zero in silence and stops near-silence
    // from being blown up: a lone pair of magnitude 0.01 lands at 0.192 of the radius.
    const float peak_squared = largest_square_magnitude(main, largest_square_magnitude(reference, 0.0025f));
    return 0.96f * radius / std::sqrt(peak_squared);
}

void paint_scope_cloud(const toolkit::Painter& painter, const ScopeMapping& mapping,
                       std::span<const StereoPair> pairs, Color32 colour, float size, bool fading) {
    const size_t n = std::min(pairs.size(), kMaxScopePairs);
    const float half = 0.5f * size;
    toolkit::Mesh squares;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 sm = ScopeMapping::side_mid(pairs[i]);
        // Silent pairs would only pile up on the centre. The index still advances, so the fade of
        // the others doesn't shift.
        if (sm.x == 0.0f && sm.y == 0.0f) continue;
        const Vec2 p = mapping.point(pairs[i]);
        // Full strength at index 0, falling towards 0.14: pair 50 of 100 gets 0.57.
        const float f = fading ? 0.14f + 0.86f * (1.0f - static_cast<float>(i) / static_cast<float>(n)) : 0.53f;
        const Color32 c = scale_colour(colour, f);
        const uint32_t v = squares.add_vertex({p.x - half, p.y - half}, c);
        squares.add_vertex({p.x + half, p.y - half}, c);
        squares.add_vertex({p.x - half, p.y + half}, c);
        squares.add_vertex({p.x + half, p.y + half}, c);
        squares.add_triangle(v, v + 1, v + 2);
        squares.add_triangle(v + 2, v + 1, v + 3);
    }
    if (!squares.vertices.empty()) painter.add(toolkit::MeshShape{std::move(squares)});
}

void paint_scope_trail(const toolkit::Painter& painter, const ScopeMapping& mapping,
                       std::span<const StereoPair> pairs, Color32 colour, float strength) {
    const size_t n = std::min(pairs.size(), kMaxScopePairs);
    if (n < 2) return;
    std::vector<Vec2> points;
    // Windows run from the far end back to index 0, so the strongest is painted last. With 100
    // pairs they are 52–99, 5–52 and 0–5, at 0.48, 0.95 and 1 times the strength.
    for (size_t end = n;;) {
        const size_t first = end > kTrailWindow ? end - kTrailWindow : 0;
        points.clear();
        bool all_finite = true;
        bool all_centre = true;
        for (size_t i = first; i < end; ++i) {
            const Vec2 p = mapping.point(pairs[i]);
            all_finite = all_finite && std::isfinite(p.x) && std::isfinite(p.y);
            all_centre = all_centre && p == mapping.centre;
            points.push_back(p);
        }
        // A wholly silent window is skipped, but silent pairs among others stay in and pull the
        // line through the centre.
        if (all_finite && !all_centre) {
            const float g = strength * (1.0f - static_cast<float>(first) / static_cast<float>(n));
            painter.add(open_path(points, 5.0f, scale_colour(colour, 0.052f * g)));
            painter.add(open_path(points, 1.15f, scale_colour(mix_toward(colour, kOpaqueWhite, 0.28f * g), 0.47f * g)));
        }
        if (first == 0) break;
        end = first + 1;  // neighbouring windows share one pair, so the trail has no gaps
    }
}

void paint_vectorscope(const VectorscopeData& data, const toolkit::Painter& painter, const Rect& rect) {
    if (!drawable_rect(rect)) return;
    const float radius = std::max(0.5f * std::min(rect.width(), rect.height()) - 2.0f, 0.0f);
    if (radius < 12.0f) return;
    const bool large = radius > 80.0f;
    const toolkit::Painter clipped = painter.with_clip_rect(rect);
    const Vec2 centre{0.5f * (rect.min.x + rect.max.x), 0.5f * (rect.min.y + rect.max.y)};
    // The reference counts towards the scale even on a small scope that doesn't draw it, so main
    // points keep their relative place when the radius crosses 80.
    const ScopeMapping mapping{centre, scope_scale(radius, data.reference, data.main)};
    paint_guides(clipped, mapping.centre, radius, large, data.guide);

    const Color32 main = data.main_colour;
    if (large) {
        paint_scope_trail(clipped, mapping, data.reference, data.reference_colour, 0.42f);
        paint_scope_cloud(clipped, mapping, data.reference, data.reference_colour, 1.2f, true);
    }
    if (data.main_trail) {
        paint_scope_trail(clipped, mapping, data.main, main, 1.0f);
        paint_scope_cloud(clipped, mapping, data.main, main, large ? 2.1f : 1.0f, true);
    } else if (large) {
        // Wide dim squares go first as the glow beneath the small bright ones.
        paint_scope_cloud(clipped, mapping, data.main, scale_colour(main, 0.1f), 5.0f, false);
        paint_scope_cloud(clipped, mapping, data.main, main, 2.1f, false);
    } else {
        paint_scope_cloud(clipped, mapping, data.main, main, 1.0f, false);
    }
    clipped.circle_filled(mapping.centre, 1.7f, main);
}

}  // namespace veltrane::studio_kit
