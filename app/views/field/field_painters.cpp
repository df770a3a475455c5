/*
 * Paints the stage grid and the band ribbons. The ribbon pass walks the bands from back to front,
 * turns each into vertices, strokes and highlight shapes in one batch, and hands that batch to a
 * clipped painter at the end. Neighbouring bands that overlap are joined into sheets, so each step
 * needs the vertex offsets the previous drawn band left behind.
 */
#include "app/views/field/field_painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/views/common/spectrum_fill.h"
#include "studio_kit/components/analysis/colour_ramps.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;
using toolkit::scale_colour;

constexpr Color32 kWhite{255, 255, 255, 255};

// What the previous (one row further back) band left for joining its ribbon sheet to this one.
struct PreviousBand {
    // Together with the balance this decides whether the next band is close enough to join.
    float reach = 0.0f;
    float balance = 0.0f;
    uint32_t row_first = 0;     // its first vertex in the row mesh
    uint32_t lifted_first = 0;  // its first vertex in the lifted mesh
};

// Gathers the shapes of all bands by layer, so that a highlight lies over every ribbon, even those
// of bands nearer the front.
struct RibbonBatch {
    toolkit::Mesh row_mesh;
    toolkit::Mesh lifted_mesh;
    std::vector<toolkit::Shape> strokes;
    std::vector<toolkit::Shape> highlight;
};

// Joins segment (s − 1, s) of this band to the same segment of the previous band.
void join_segment(toolkit::Mesh& mesh, uint32_t previous_first, uint32_t first, uint32_t s) {
    // Two triangles fill the quad between the bands. The same offset s fits both because each band
    // adds segments + 1 vertices to each mesh.
    mesh.add_triangle(previous_first + s - 1, previous_first + s, first + s - 1);
    mesh.add_triangle(first + s - 1, previous_first + s, first + s);
}

// Takes the path by value: callers copy a path they still need and move one they are done with.
void add_glow(RibbonBatch& batch, std::vector<Vec2> path, float width, const studio_kit::GlowColour& glow) {
    batch.strokes.push_back(coloured_polyline(std::move(path), width, studio_kit::glow_callback(glow)));
}

// Adds one band in three stages: mesh vertices with their joins to the previous band, then
// strokes, then the hover highlight. The previous band's vertices must already be in the meshes,
// as the triangles refer to them by index.
void add_band(RibbonBatch& batch, const FieldArea& area, const FieldPoint& point, const BandRibbonStyle& style,
              size_t k, size_t n, size_t segments, bool hovered, const std::optional<PreviousBand>& previous) {
    const Rect& field = area.rect;
    const Color32 e = hovered ? ui_kit::mix_colours(style.colour, kWhite, 0.42f) : style.colour;
    const float g = style.intensity;
    const float reach = ribbon_reach(style);
    // Bands join when their balances are no further apart than 86 % of their summed reaches.
    // Reaches of 0.3 and 0.2 allow a gap of 0.43.
    const bool overlaps = previous && 0.86f * (reach + previous->reach) >= std::abs(previous->balance - style.balance);

    // Must be read before the loop adds vertices, so that it marks this band's first one.
    const uint32_t row_first = static_cast<uint32_t>(batch.row_mesh.vertices.size());
    const uint32_t lifted_first = static_cast<uint32_t>(batch.lifted_mesh.vertices.size());
    std::vector<Vec2> ribbon_path;
    std::vector<Vec2> base_path;
    for (size_t s = 0; s <= segments; ++s) {
        // Runs from −1 to 1 across the ribbon; with 32 segments, s = 16 is its centre.
        const float edge = 2.0f * static_cast<float>(s) / static_cast<float>(segments) - 1.0f;
        const float u = reach * edge;
        const float f = std::clamp(style.balance + u, -1.0f, 1.0f);
        // The row layer reaches 34 % further than the lifted ribbon, and the clamp stops it at the
        // stage edge.
        const float gp = std::clamp(style.balance + 1.34f * u, -1.0f, 1.0f);
        // Falls to zero at both ends, so the sheets fade out there instead of ending in a hard
        // edge.
        const float h = std::clamp(1.0f - edge * edge, 0.0f, 1.0f);
        const float h3 = h * h * h;
        batch.row_mesh.add_vertex(field_position(field, style.row, gp), scale_colour(e, 0.41f * g * h * h));
        const Vec2 lifted = ribbon_point(style, field, f);
        batch.lifted_mesh.add_vertex(lifted, scale_colour(ui_kit::lerp_colour(e, kWhite, 0.26f * h3 * g),
                                                          (0.5f * h + 0.46f * h3) * g));
        // The vertices above are added even without an overlap, because the next band may still
        // join this one.
        if (s > 0 && overlaps) {
            const uint32_t i = static_cast<uint32_t>(s);
            join_segment(batch.row_mesh, previous->row_first, row_first, i);
            join_segment(batch.lifted_mesh, previous->lifted_first, lifted_first, i);
        }
        // Drops points within about 0.06 of the last kept one, such as those the clamp piles up at
        // the stage edge. Only the stroke paths are thinned; the meshes keep every vertex, which
        // the joins rely on.
        if (!ribbon_path.empty()) {
            const Vec2 d = lifted - ribbon_path.back();
            if (d.x * d.x + d.y * d.y <= 0.004f) continue;
        }
        ribbon_path.push_back(lifted);
        base_path.push_back(field_position(field, style.row, f));
    }

    // Half a row each way makes an upright mark run from k / n to (k + 1) / n, so it stays within
    // its own band's slot.
    const float half_row = 0.5f / static_cast<float>(n);
    if (style.reach_base < 0.015f) {
        // A point-like band: a short upright mark at its balance.
        const float x = field_position(field, style.row, style.balance).x;
        const Vec2 front{x, field_position(field, style.row - half_row, style.balance).y};
        const Vec2 back{x, field_position(field, style.row + half_row, style.balance).y};
        // A wide faint line under a narrow bright one gives the mark its glow.
        batch.strokes.push_back(toolkit::SegmentShape{front, back, Stroke{7.0f, scale_colour(e, 0.1f * g)}});
        batch.strokes.push_back(toolkit::SegmentShape{front, back, Stroke{2.0f, scale_colour(e, 0.94f * g)}});
    } else if (ribbon_path.size() >= 2) {
        // The half width is the reach turned into points at this row, using the same narrowing as
        // `field_position`, and is held at 0.5 or more.
        studio_kit::GlowColour glow{.centre_x = ribbon_point(style, field, style.balance).x,
                                    .half_width = std::max(0.5f, (1.0f - 0.39f * style.row) * 0.5f * field.width() * reach),
                                    .colour = e,
                                    .energy = g,
                                    .gain = 1.0f};
        // Bands that stand alone, are hovered or are lost in mono get a wide and a narrow stroke,
        // and so does every third band. The rest get one thin stroke, as the joined sheet already
        // shows them.
        if (!overlaps || hovered || point.lost || k % 3 == 0) {
            glow.gain = 0.17f;
            add_glow(batch, ribbon_path, 4.2f, glow);
            glow.gain = 0.94f;
            add_glow(batch, ribbon_path, 1.23f, glow);
        } else {
            glow.gain = 0.28f;
            add_glow(batch, ribbon_path, 1.05f, glow);
        }
        // Every fourth band also traces its unlifted row. This is the last use of `base_path`, so
        // it can be moved, while `ribbon_path` is copied above because the highlight still needs
        // it.
        if (k % 4 == 0) {
            glow.gain = 0.36f;
            add_glow(batch, std::move(base_path), 1.08f, glow);
        }
        for (const float side : {-1.0f, 1.0f}) {
            batch.strokes.push_back(toolkit::CircleShape{ribbon_point(style, field, style.balance + side * 0.73f * reach),
                                                         1.25f, scale_colour(e, 0.61f * g), {}});
        }
    }

    if (!hovered) return;
    std::vector<Vec2> row_line;
    row_line.reserve(45);
    // Spans the full pan range in 44 steps, with m = 22 at the centre.
    for (int m = 0; m <= 44; ++m) row_line.push_back(field_position(field, style.row, static_cast<float>(m) / 22.0f - 1.0f));
    batch.highlight.push_back(solid_polyline(std::move(row_line), 1.0f, scale_colour(e, 0.79f)));
    if (ribbon_path.size() >= 2) batch.highlight.push_back(solid_polyline(ribbon_path, 2.0f, e));
    const Vec2 peak = ribbon_point(style, field, style.balance);
    batch.highlight.push_back(toolkit::CircleShape{peak, 7.0f, scale_colour(e, 0.25f), {}});
    batch.highlight.push_back(toolkit::CircleShape{peak, 3.4f, e, {}});
}

// The finite tests are needed besides the size tests: an infinite edge would pass the comparisons
// and spoil the vertex positions.
bool finite_area(const Rect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y) &&
           r.max.x > r.min.x && r.max.y > r.min.y;
}

}  // namespace

void paint_field_grid(const FieldArea& area, const toolkit::Painter& painter) {
    const Rect& field = area.rect;
    if (!(field.max.x > field.min.x && field.max.y > field.min.y)) return;
    const Color32 grid = area.palette.grid;
    for (int i = -6; i <= 6; ++i) {
        // The remainder is zero at −6, 0 and 6. For negative i it keeps the sign, so ±3 are
        // compared directly.
        const float k = i % 6 == 0 ? 0.96f : (i == 3 || i == -3) ? 0.57f : 0.28f;
        const float pan = static_cast<float>(i) / 6.0f;
        // One segment is exact here, because at a fixed pan both x and y change linearly with the
        // row. The rows below bend with pan² and need polylines.
        painter.line_segment(field_position(field, 0.0f, pan), field_position(field, 1.0f, pan),
                             Stroke{1.0f, scale_colour(grid, k)});
    }
    for (int j = 0; j <= 12; ++j) {
        std::vector<Vec2> row;
        row.reserve(41);
        for (int m = 0; m <= 40; ++m) {
            row.push_back(field_position(field, static_cast<float>(j) / 12.0f, static_cast<float>(m) / 20.0f - 1.0f));
        }
        painter.add(solid_polyline(std::move(row), 1.0f, scale_colour(grid, j % 4 == 0 ? 0.88f : 0.34f)));
    }
}

void paint_field_ribbons(const FieldArea& area, const toolkit::Painter& painter, std::span<const FieldPoint> points,
                         std::optional<size_t> hovered) {
    if (!finite_area(area.rect)) return;
    const toolkit::Painter clipped = painter.with_clip_rect(toolkit::expand_rect(area.rect, 3.0f));
    // The row of a band depends on the number of points passed, so hit testing matches this
    // picture only with the same n.
    const size_t n = points.size();
    const size_t segments = area.rect.width() > 240.0f ? 48 : 32;
    RibbonBatch batch;
    batch.row_mesh.vertices.reserve(n * (segments + 1));
    batch.lifted_mesh.vertices.reserve(n * (segments + 1));
    std::optional<PreviousBand> previous;
    // Testing before the decrement lets the unsigned index reach 0 and skips the loop when there
    // are no points.
    for (size_t k = n; k-- > 0;) {
        const std::optional<BandRibbonStyle> style = band_ribbon_style(area, points[k], k, n);
        // A skipped band leaves `previous` as it was, so the next band may join the one behind the
        // gap.
        if (!style) continue;
        // Recorded before `add_band` grows the meshes, as the next band needs the index where this
        // one began.
        const uint32_t row_first = static_cast<uint32_t>(batch.row_mesh.vertices.size());
        const uint32_t lifted_first = static_cast<uint32_t>(batch.lifted_mesh.vertices.size());
        add_band(batch, area, points[k], *style, k, n, segments, hovered == k, previous);
        previous = PreviousBand{ribbon_reach(*style), style->balance, row_first, lifted_first};
    }
    if (!batch.row_mesh.vertices.empty()) clipped.add(toolkit::MeshShape{std::move(batch.row_mesh)});
    if (!batch.lifted_mesh.vertices.empty()) clipped.add(toolkit::MeshShape{std::move(batch.lifted_mesh)});
    clipped.extend(std::move(batch.strokes));
    clipped.extend(std::move(batch.highlight));
}

}  // namespace veltrane
