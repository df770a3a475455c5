/*
 * Draws a stack of harmonic spectra in perspective, with greater depth moving a row up and fading
 * it. paint_harmonics walks the rows from the last snapshot to snapshot 0, shapes each into one
 * bell per harmonic, and keeps the previous row's points so that a ribbon can join neighbours.
 * Ribbon and front fill are gathered in two meshes and painted after the walk, with the outlines
 * between them. The front row's points outlive the loop and feed the strokes and dots drawn last.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "studio_kit/components/analysis/tone_snapshots.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::PathShape;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr size_t kMaxHarmonics = 128;
constexpr size_t kPointsPerHarmonic = 10;

void paint_harmonic_grid(const toolkit::Painter& painter, const Rect& r, size_t n, Color32 grid) {
    const float w = r.width();
    const float h = r.height();
    for (size_t i = 0; i < n; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        // The sideways lean goes from +0.07 at the left edge to −0.026 at the right, so the lines
        // converge as they recede. The row points use the same formula and must keep matching it
        // to stay on the grid.
        const float s = 0.07f - 0.096f * u;
        painter.line_segment({r.min.x + u * w, r.max.y}, {r.min.x + (u + s) * w, r.max.y - 0.34f * h},
                             Stroke{1.0f, scale_colour(grid, 0.78f)});
    }
    for (int j = 0; j <= 5; ++j) {
        const float c = static_cast<float>(j) / 5.0f;
        const float y = r.max.y - 0.34f * c * h;
        // The cross lines shrink to the same perspective: the rearmost, at c = 1, runs from 0.07
        // to 0.974 of the width.
        painter.line_segment({r.min.x + 0.07f * c * w, y}, {r.min.x + (1.0f - 0.026f * c) * w, y},
                             Stroke{1.0f, scale_colour(grid, 0.52f)});
    }
}

}  // namespace

void paint_harmonics(const HarmonicViewStyle& style, const toolkit::Painter& painter, const Rect& rect,
                     std::span<const ToneSnapshot> snapshots, bool hovering, size_t hover_harmonic) {
    if (snapshots.empty() || !(rect.width() > 0.0f) || !(rect.height() > 0.0f)) return;
    const toolkit::Painter clipped =
        painter.with_clip_rect({{rect.min.x - 3, rect.min.y - 3}, {rect.max.x + 3, rect.max.y + 3}});
    // The front snapshot sets the harmonic count for the whole stack.
    const size_t n = std::min(snapshots[0].levels.size(), kMaxHarmonics);
    if (n == 0) return;
    paint_harmonic_grid(clipped, rect, n, style.grid);
    const float w = rect.width();
    const float h = rect.height();
    const size_t rows = std::min(snapshots.size(), kMaxToneRows);
    // The extra point closes the last bell, bringing the curve back to its base line.
    const size_t count = kPointsPerHarmonic * n + 1;
    // Sized up front: the ribbon of 32 rows of 128 harmonics holds some 80,000 vertices.
    toolkit::Mesh ribbon;
    // Two vertices per point for each pair of neighbouring rows, hence rows − 1.
    ribbon.vertices.reserve(2 * count * (rows - 1));
    ribbon.indices.reserve(6 * count * (rows - 1));
    toolkit::Mesh fill;
    fill.vertices.reserve(2 * count);
    fill.indices.reserve(6 * count);
    std::vector<PathShape> outlines;
    outlines.reserve(rows);
    std::vector<Vec2> behind;
    std::vector<Vec2> points(count);
    // Counts down through 0 without needing a negative index. Going back to front puts nearer
    // strips later in the ribbon mesh, over the farther ones.
    for (size_t d = rows; d-- > 0;) {
        const ToneSnapshot& snapshot = snapshots[d];
        // A row with too few levels is left out, and the ribbon joins the rows on either side of
        // it. Row 0 always passes, since n came from its size, so `points` holds the front row
        // after the loop.
        if (snapshot.levels.size() < n) continue;
        const float v = tone_row_depth(d, rows);
        const float fade = std::pow(1.0f - v, 1.2f);
        const float alpha = 0.06f + 0.42f * fade;
        const float height_scale = 0.94f - 0.3f * v;
        const float yb = rect.max.y - 0.34f * v * h;
        const bool front = d == 0;
        for (size_t k = 0; k < count; ++k) {
            // The closing point, k = 10n, would index one past the last harmonic, so it is held at
            // n − 1.
            const size_t harmonic = std::min(n - 1, k / kPointsPerHarmonic);
            const float level = snapshot.levels[harmonic];
            // Levels from −90 to +6 map to 0..1. At depth 0, a level of −42 gives 0.5 × 0.94, or
            // 0.47 of the height. A non-finite level lies flat on the row's base line.
            const float yq = std::isfinite(level)
                                 ? rect.max.y - (std::clamp((level + 90.0f) / 96.0f, 0.0f, 1.0f) * height_scale +
                                                 0.34f * v) * h
                                 : yb;
            const float t = static_cast<float>(k) / static_cast<float>(kPointsPerHarmonic * n);
            const bool hovered = hovering && harmonic == hover_harmonic;
            Color32 colour = three_colour_ramp(style, t);
            if (hovered) colour = mix_colours(colour, kOpaqueWhite, 0.33f);
            // Position within the harmonic's slot, from −0.5 to 0.5. The bell is 1 in the middle,
            // about 0.32 at ±0.25 and 0 at both ends, so neighbouring bells meet on the base line
            // without a step.
            const float e = static_cast<float>(k) / kPointsPerHarmonic - static_cast<float>(harmonic) - 0.5f;
            const float bell = std::pow(std::max(0.0f, 1.0f - 4.0f * e * e), 4.0f);
            const Vec2 p{rect.min.x + (t + (0.07f - 0.096f * t) * v) * w, yb - bell * (yb - yq)};
            points[k] = p;
            // The farthest row drawn has nothing behind it and adds no strip.
            if (!behind.empty()) {
                // The ribbon brightens with height and keeps 0.27 of its strength on the base
                // line.
                const float g = ((yb - yq) / h * 0.73f + 0.27f) * alpha;
                push_strip_pair(ribbon, k > 0, behind[k], scale_colour(colour, 0.58f * g), p, scale_colour(colour, g));
            }
            if (front)
                push_strip_pair(fill, k > 0, p, scale_colour(colour, hovered ? 0.93f : 0.63f), {p.x, yb},
                                scale_colour(colour, 0.035f));
        }
        // The front row gets no outline here because it is stroked harmonic by harmonic below.
        if (!front)
            outlines.push_back(open_path(points, 1.0f,
                                         scale_colour(three_colour_ramp(style, 0.18f + 0.82f * v), 0.105f + 0.36f * fade)));
        behind = points;
    }
    clipped.add(toolkit::MeshShape{std::move(ribbon)});
    for (PathShape& outline : outlines) clipped.add(std::move(outline));
    clipped.add(toolkit::MeshShape{std::move(fill)});
    for (size_t harmonic = 0; harmonic < n; ++harmonic) {
        const bool hovered = hovering && harmonic == hover_harmonic;
        // The divisor is at least 1, so a single harmonic takes the start of the ramp instead of
        // dividing 0 by 0.
        const Color32 c = three_colour_ramp(style, static_cast<float>(harmonic) / std::max<float>(n - 1, 1));
        const auto first = points.begin() + static_cast<std::ptrdiff_t>(kPointsPerHarmonic * harmonic);
        // Eleven points, the last shared with the next slot so that the strokes join up. Index 5
        // is the middle of the bell and so its peak; it must follow kPointsPerHarmonic if that
        // changes.
        std::vector<Vec2> slot(first, first + kPointsPerHarmonic + 1);
        const Vec2 peak = slot[5];
        // Since y points down, this asks for a peak more than 2 points above the base; flatter
        // harmonics get no dot.
        const bool raised = peak.y < slot[0].y - 2.0f;
        clipped.add(open_path(slot, 8.0f, scale_colour(c, 0.15f)));
        clipped.add(open_path(std::move(slot), hovered ? 2.65f : 1.55f, c));
        if (raised) {
            clipped.circle_filled(peak, hovered ? 6.0f : 4.0f, scale_colour(c, 0.22f));
            clipped.circle_filled(peak, hovered ? 3.3f : 2.0f, c);
        }
    }
}

}  // namespace veltrane::studio_kit
