/*
 * Paints aged spectrum rows as a stack receding into depth. A driver turns each stored row into
 * points and an age and hands them, oldest first, to WaterfallPass, which may blend in an extra
 * row before passing both to paint_spectrum_ribbon. There the age becomes a depth, the depth a
 * RowGeometry, and the row is drawn as a soft body mesh under a coloured outline. The order is
 * essential: newer rows must be painted over older ones, and the pass measures the age gap as
 * previous minus current.
 */
#include "app/panes/plot/waterfall_painters.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/views/common/curve_sampling.h"
#include "studio_kit/components/analysis/kit_colour.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Mesh;
using toolkit::Vec2;

// Six vertices per point make five bands between neighbouring points, thus ten triangles or 30
// indices. The outer two have weight 0, so the strip fades out above and below.
constexpr size_t kStripVertices = 6;
// Offsets of a body strip's vertices from the row's line, in units of the strip thickness.
constexpr float kStripOffsets[kStripVertices] = {-1.8f, -0.45f, 0.0f, 0.24f, 0.81f, 2.2f};
// Weights of the row colour for the first four vertices and of the shadow colour for the last two.
constexpr float kStripWeights[kStripVertices] = {0.0f, 0.065f, 0.33f, 0.16f, 0.52f, 0.0f};

// Where a row of a given age sits: its depth pushes it narrower, flatter, higher and to the right.
struct RowGeometry {
    // Coordinates are screen points with y growing downward, so a smaller baseline is higher up.
    // For an area of 400 by 200 at depth 0.5 the row is 0.8 as wide, moved 7.2 points right,
    // lifted 65.2 and scaled to 0.6265 of its height; a point 100 above the bottom lands about
    // 127.9 above it.
    float centre = 0.0f;   // of the area
    float narrow = 1.0f;   // width factor
    float shift = 0.0f;    // to the right, points
    float baseline = 0.0f;
    float flatten = 1.0f;  // height factor
    float bottom = 0.0f;
    float height = 0.0f;

    float x(float x) const { return (x - centre) * narrow + centre + shift; }
    // The point's height above the area bottom, at most the area's height.
    float rise(float y) const { return std::min(height, std::max(0.0f, bottom - y)); }
    // Points below the area bottom have no rise and lie on the baseline; those above the top are
    // held to the area's height before flattening.
    float y(float y) const { return baseline - rise(y) * flatten; }
};

RowGeometry row_geometry(const toolkit::Rect& area, float depth) {
    const float w = area.width();
    const float h = area.height();
    return {.centre = 0.5f * (area.min.x + area.max.x),
            .narrow = 1.0f - 0.4f * depth,
            .shift = 0.036f * depth * w,
            .baseline = area.max.y - 0.652f * depth * h,
            .flatten = 1.0f - 0.747f * depth,
            .bottom = area.max.y,
            .height = h};
}

// Rows are clipped at their age band quantised to thirds, plus a pixel and two device pixels, so a row
// never shows below the band its own baseline lies in.
float clip_bottom(const toolkit::Rect& area, float age, float reveal, float pixels_per_point) {
    // Rounding the age down keeps the clip edge at or below the row's baseline. Age 0.5 becomes
    // 1/3, depth about 0.38: in an area 200 high, fully revealed, the edge lies some 50 points up
    // less the margin, while the baseline is about 73 up. Ages under 1/12 use the area bottom.
    const float quantised = age < 1.0f / 12.0f ? 0.0f : std::max(std::floor(3.0f * age) / 3.0f, 1.0f / 12.0f);
    // The exponent 1.18 and the factor 0.652 must match those that place the row in
    // paint_spectrum_ribbon and row_geometry, or the clip would drift away from the baselines.
    const float depth = 1.0f - std::pow(1.0f - quantised, 1.18f);
    const float limit = area.max.y - 0.652f * reveal * depth * area.height() + 1.0f + 2.0f / pixels_per_point;
    return std::min(area.max.y, limit);
}

bool all_finite(std::span<const Vec2> points) {
    return std::all_of(points.begin(), points.end(), [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void add_body(Mesh& mesh, const RowGeometry& g, std::span<const Vec2> points, const studio_kit::ColourRamp3& row_ramp,
              Color32 background, float row_opacity, float age) {
    // Taken from the full area height, not the flattened one: at height 200 it grows from 8.8
    // points at age 0 to 13.4 at age 1.
    const float thickness = (0.023f * age + 0.044f) * g.height;
    // The ends fade over 6.5% of the row's width, but over at least 4 points, which also keeps the
    // divisor below from being zero.
    const float edge_zone = std::max(0.065f * (row_ramp.max - row_ramp.min), 4.0f);
    mesh.vertices.reserve(kStripVertices * points.size());
    mesh.indices.reserve(30 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const float x = g.x(points[i].x);
        const float y = g.y(points[i].y);
        const Color32 c = studio_kit::three_stop_colour(row_ramp, x);
        const Color32 shadow = studio_kit::mix_colours(background, c, 0.085f);
        const float edge = std::clamp(std::min(x - row_ramp.min, row_ramp.max - x) / edge_zone, 0.0f, 1.0f);
        // Quiet parts fade out: a point that rises 10 of the first 20 points gets half the
        // opacity, one on the baseline gets none. The rise is measured before flattening, so the
        // fade does not depend on depth.
        const float alpha = std::min(g.rise(points[i].y) / 20.0f, 1.0f) * row_opacity * edge;
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        for (size_t k = 0; k < kStripVertices; ++k) {
            const Color32 base = k < 4 ? c : shadow;
            // The lower offsets would reach under the row's line into its floor, so vertices stop
            // at the baseline.
            mesh.add_vertex({x, std::min(g.baseline, y + kStripOffsets[k] * thickness)},
                            toolkit::scale_colour(base, kStripWeights[k] * alpha));
        }
        if (i == 0) continue;
        // The column before this one starts exactly kStripVertices earlier, so every point must
        // add all six vertices, even when they are transparent.
        const uint32_t previous = first - kStripVertices;
        for (uint32_t k = 0; k + 1 < kStripVertices; ++k) {
            mesh.add_triangle(previous + k, previous + k + 1, first + k);
            mesh.add_triangle(first + k, previous + k + 1, first + k + 1);
        }
    }
}

// Visits rows from the oldest to the newest and paints each, preceded by an in-between row when the
// previous (older) row lies between 0.038 and 0.14 older.
class WaterfallPass {
public:
    // Keeps references to the ramp, painter and colours, which must outlive the pass.
    WaterfallPass(const PlotRamp& ramp, const toolkit::Painter& painter, float progress, const RibbonColours& colours)
        : ramp_(ramp), painter_(painter), progress_(progress), colours_(colours) {}

    void row(std::vector<Vec2> points, float age) {
        if (previous_) {
            const float gap = previous_age_ - age;
            // The blend needs points that pair up, hence the size check. Rows at ages 0.50 and
            // 0.40 have a gap of 0.10 and get a row of averaged points at 0.45, painted before the
            // newer row so that it lies behind it.
            if (gap > 0.038f && gap < 0.14f && previous_->size() == points.size()) {
                std::vector<Vec2> between(points.size());
                for (size_t i = 0; i < points.size(); ++i) between[i] = ((*previous_)[i] + points[i]) * 0.5f;
                paint_spectrum_ribbon(ramp_, painter_, between, age + 0.5f * gap, progress_, colours_, true);
            }
        }
        paint_spectrum_ribbon(ramp_, painter_, points, age, progress_, colours_, false);
        // Remembered even if the ribbon painted nothing, so a row at age 0, itself invisible, can
        // still be blended with its successor or predecessor.
        previous_ = std::move(points);
        previous_age_ = age;
    }

private:
    const PlotRamp& ramp_;
    const toolkit::Painter& painter_;
    float progress_;
    const RibbonColours& colours_;
    std::optional<std::vector<Vec2>> previous_;
    float previous_age_ = 0.0f;
};

}  // namespace

void paint_spectrum_ribbon(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const Vec2> points,
                           float age, float progress, const RibbonColours& colours, bool in_between) {
    if (points.size() < 2 || !std::isfinite(age) || !ramp_area_paintable(ramp.area)) return;
    // Written as a negated comparison so that NaN fails as well.
    if (!(progress > 0.0f) || !std::isfinite(progress) || !all_finite(points)) return;
    const float h = std::clamp(age, 0.0f, 1.0f);
    const float reveal = std::min(progress, 1.0f);
    // Fades in over the first twelfth of the row's life and out toward the oldest age.
    const float row_opacity = std::min(h * 12.0f, 1.0f) * (1.0f - std::pow(h, 5.0f)) * reveal;
    if (!(row_opacity > 0.0f)) return;

    const toolkit::Rect& area = ramp.area;
    // Reveal scales the depth, so while progress runs from 0 to 1 the rows travel from the front
    // position to their places as they fade in.
    const RowGeometry g = row_geometry(area, (1.0f - std::pow(1.0f - h, 1.18f)) * reveal);
    const toolkit::Rect clip{area.min, {area.max.x, clip_bottom(area, h, reveal, painter.pixels_per_point())}};
    const toolkit::Painter clipped = painter.with_clip_rect(clip);

    const studio_kit::RibbonLayerColours layers{.layer = {ramp.low, ramp.mid, ramp.high},
                                                .target = {colours.layers[0], colours.layers[1], colours.layers[2]},
                                                .level = &h};
    const float half_width = 0.5f * area.width() * g.narrow;
    const float row_centre = g.centre + g.shift;
    // Spans the narrowed and shifted row, not the area, so the colour stops and the edge fade
    // travel with the row.
    const studio_kit::ColourRamp3 row_ramp{row_centre - half_width, row_centre + half_width,
                                           studio_kit::ribbon_layer_colour(layers, 0),
                                           studio_kit::ribbon_layer_colour(layers, 1),
                                           studio_kit::ribbon_layer_colour(layers, 2)};
    if (!in_between) {
        Mesh body;
        add_body(body, g, points, row_ramp, colours.background, row_opacity, h);
        clipped.add(toolkit::MeshShape{std::move(body)});
    }

    std::vector<Vec2> line(points.size());
    for (size_t i = 0; i < points.size(); ++i) line[i] = {g.x(points[i].x), g.y(points[i].y)};
    const studio_kit::WaterfallCellColour cell{.baseline_y = g.baseline,
                                               .ramp = row_ramp,
                                               .gain = row_opacity,
                                               .left = row_ramp.min,
                                               .right = row_ramp.max,
                                               .row_weight = h,
                                               .emphasis = in_between};
    clipped.add(coloured_polyline(std::move(line), in_between ? 1.01f : 1.12f, studio_kit::waterfall_cell_callback(cell)));
}

void paint_live_waterfall(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const WaterfallRow> rows,
                          uint64_t now, uint64_t window, const PlotScale& plot, float progress,
                          const RibbonColours& colours) {
    // Ages are divided by the window, so zero has to stop here.
    if (window == 0) return;
    WaterfallPass pass(ramp, painter, progress, colours);
    // Rows are stored newest first; walking backwards gives the pass the oldest first.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // A row stamped after `now` (a seek, a new session) has no age: skipped.
        if (row->position > now) continue;
        // The subtraction is unsigned and would wrap for a later position, which the check above
        // rules out. With a window of 48000 frames, a row 36000 frames old has age 0.75.
        const double frames = static_cast<double>(now - row->position);
        if (frames >= static_cast<double>(window)) continue;
        pass.row(waterfall_row_points(plot, row->spectrum), static_cast<float>(frames / static_cast<double>(window)));
    }
}

void paint_offline_waterfall(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const SpectrumColumn> rows,
                             const PlotScale& plot, float progress, const RibbonColours& colours) {
    WaterfallPass pass(ramp, painter, progress, colours);
    const auto n = static_cast<float>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Four rows get ages 0.8, 0.6, 0.4 and 0.2; the n + 1 keeps them off 0 and 1, where a row
        // is invisible. The step is 1 / (n + 1), so rows of equal point count get in-between rows
        // when n is 7 to 25.
        pass.row(waterfall_row_points(plot, rows[i]), (n - static_cast<float>(i)) / (n + 1.0f));
    }
}

}  // namespace veltrane
