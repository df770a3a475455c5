/*
 * Plots two loudness series in a window around the target, with the newest frame on the right
 * edge. paint_loudness_history draws the grid and target line and picks a stride that keeps a long
 * history below about two samples per point of width. paint_series walks a series at that stride,
 * smooths the samples and cuts them into runs at gaps, which paint_run draws. Plot holds the
 * mapping from frame and value to position, so traces, target line and hover marker agree.
 */
#include "studio_kit/components/analysis/loudness_history.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/rect_ops.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr int kGridIntervals = 8;
constexpr float kBelowTarget = 8.0f;  // the window runs from T − 8 ...
constexpr float kWindow = 14.0f;      // ... to T + 6
constexpr std::array<float, 2> kLineWidths{1.5f, 1.24f};

bool valid(float v) { return std::isfinite(v) && v > -100.0f; }

float effective_target(float target) { return valid(target) ? std::clamp(target, -60.0f, 0.0f) : -18.0f; }

struct Plot {
    Rect rect;
    float target;
    size_t n;

    float y(float v) const {
        // With a target of −18, a value of −26 sits on the bottom edge, −18 at 8/14 of the height
        // and −12 on the top edge; values beyond the window are held at the edges.
        return rect.max.y - std::clamp((v - target + kBelowTarget) / kWindow, 0.0f, 1.0f) * rect.height();
    }
    float x(size_t s) const {
        const float span = static_cast<float>(std::max<size_t>(n - 1, 1));
        // Counting back from the newest frame puts n − 1 exactly on the right edge, which the end
        // dot in paint_run relies on. A single frame lands there too, because the span is at least
        // 1.
        return rect.max.x - static_cast<float>(n - 1 - s) * rect.width() / span;
    }
};

// The triangular-weighted mean of the valid values of `series` over frames s − half … s + half.
float smoothed(std::span<const LoudnessPair> history, size_t series, size_t s, size_t half) {
    // The test comes before the subtraction because size_t would wrap below 0: s = 2 with half = 4
    // starts at 0.
    const size_t from = s > half ? s - half : 0;
    const size_t to = std::min(history.size() - 1, s + half);
    double sum = 0.0;
    double weights = 0.0;
    for (size_t k = from; k <= to; ++k) {
        const float v = history[k][series];
        if (!valid(v)) continue;
        const size_t offset = k > s ? k - s : s - k;
        // With half = 2 the weights are 1, 2, 3, 2, 1. Skipped values add no weight, so a nearby
        // gap does not pull the mean down.
        const double weight = static_cast<double>(half + 1 - offset);
        sum += weight * v;
        weights += weight;
    }
    // Frame s itself must be valid, or the weights could sum to 0; paint_series checks that before
    // calling.
    return static_cast<float>(sum / weights);
}

toolkit::PathShape stroke_path(const std::vector<Vec2>& points, float width, Color32 colour) {
    return open_path(points, colour.is_transparent() ? 0.0f : width, colour);
}

void paint_area(const toolkit::Painter& painter, const Rect& rect, const std::vector<Vec2>& run, Color32 colour) {
    toolkit::Mesh mesh;
    const Color32 bottom = scale_colour(colour, 0.012f);
    for (size_t i = 0; i < run.size(); ++i) {
        const Vec2 p = run[i];
        mesh.add_vertex(p, scale_colour(colour, 0.22f + 0.29f * (p.x - rect.min.x) / rect.width()));
        mesh.add_vertex({p.x, rect.max.y}, bottom);
        if (i >= 1) {
            // Each point adds two vertices, the curve at 2i and the bottom edge at 2i + 1, so top
            // − 2 and top − 1 belong to the previous point.
            const auto top = static_cast<uint32_t>(2 * i);
            mesh.add_triangle(top - 2, top - 1, top);
            mesh.add_triangle(top - 1, top + 1, top);
        }
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

void paint_run(const toolkit::Painter& painter, const Rect& rect, const std::vector<Vec2>& run, size_t series,
               Color32 colour) {
    // Happens on consecutive gaps, or when the series ends in one.
    if (run.empty()) return;
    // A lone point between gaps has no line to draw, but can still get the end dot below.
    if (run.size() >= 2) {
        if (series == 0) paint_area(painter, rect, run, colour);
        const float width = kLineWidths[series];
        painter.add(stroke_path(run, 3.6f + width, scale_colour(colour, 0.11f)));
        painter.add(stroke_path(run, width, colour));
    }
    const Vec2 last = run.back();
    // Only a run that reaches the newest frame ends in a dot; one stopped by an earlier gap does
    // not.
    if (last.x >= rect.max.x - 0.5f) {
        painter.circle_filled(last, 4.5f, scale_colour(colour, 0.18f));
        painter.circle_filled(last, 1.95f, mix_colours(colour, kOpaqueWhite, 0.22f));
    }
}

void paint_series(const toolkit::Painter& painter, const Plot& plot, std::span<const LoudnessPair> history,
                  size_t series, Color32 colour, size_t stride, bool hovering, size_t hover_index) {
    // At stride 1 the raw values are drawn. At stride 3, half is 4, so each sample averages up to
    // 9 frames, and the overlapping windows let skipped frames still count.
    const size_t half = stride == 1 ? 0 : stride + 1;
    std::vector<Vec2> run;
    run.reserve(std::min<size_t>(plot.n, static_cast<size_t>(plot.rect.width()) + 2));
    // The start is chosen so that the walk ends on the newest frame: n = 10 with stride 4 visits
    // 1, 5 and 9.
    for (size_t s = (plot.n - 1) % stride; s < plot.n; s += stride) {
        // Only sampled frames can break the line; an invalid frame between two samples is merely
        // left out of the mean.
        if (!valid(history[s][series])) {
            paint_run(painter, plot.rect, run, series, colour);
            run.clear();
            continue;
        }
        run.push_back({plot.x(s), plot.y(smoothed(history, series, s, half))});
    }
    paint_run(painter, plot.rect, run, series, colour);

    if (hovering && hover_index < plot.n && valid(history[hover_index][series])) {
        const float x = plot.x(hover_index);
        painter.line_segment({x, plot.rect.min.y}, {x, plot.rect.max.y}, Stroke{1.0f, scale_colour(colour, 0.45f)});
        painter.circle_filled({x, plot.y(history[hover_index][series])}, 3.0f, colour);
    }
}

}  // namespace

void paint_loudness_history(const LoudnessHistoryStyle& style, const toolkit::Painter& painter,
                            std::span<const LoudnessPair> history, size_t n, float target, bool hovering,
                            size_t hover_index) {
    const Rect& rect = style.rect;
    // Written as negated comparisons so that a NaN coordinate also returns here.
    if (!(rect.min.x < rect.max.x && rect.min.y < rect.max.y) || !(rect.width() >= 8.0f && rect.height() >= 8.0f)) {
        return;
    }
    // The margin leaves room for strokes on the edge and for part of the end dot.
    const toolkit::Painter clipped = painter.with_clip_rect(toolkit::expand_rect(rect, 3.0f));
    const Plot plot{rect, effective_target(target), std::min(n, history.size())};

    for (int i = 0; i <= kGridIntervals; ++i) {
        const float t = static_cast<float>(i) / kGridIntervals;
        const float x = (1.0f - t) * rect.min.x + t * rect.max.x;
        // Every fourth line is stronger: the two ends and the middle.
        const float k = i % 4 == 0 ? 0.54f : 0.26f;
        clipped.line_segment({x, rect.min.y}, {x, rect.max.y}, Stroke{1.0f, scale_colour(style.grid, k)});
    }
    const float target_y = plot.y(plot.target);
    clipped.dashed_line({{rect.min.x, target_y}, {rect.max.x, target_y}}, Stroke{1.0f, style.grid}, 3.0f, 3.0f);
    // Grid and target line still show for an empty history, but n − 1 in the code below would
    // wrap.
    if (plot.n == 0) return;

    // 1000 frames over a width of 300 give floor(3.33) = 3, so 334 samples.
    const size_t stride = std::max<size_t>(1, saturating_cast<size_t>(std::floor(static_cast<double>(plot.n) / rect.width())));
    for (size_t series = 0; series < 2; ++series) {
        paint_series(clipped, plot, history.first(plot.n), series, style.series[series], stride, hovering, hover_index);
    }
}

}  // namespace veltrane::studio_kit
