/*
 * Draws three magnitude lanes over a time grid, with the series thinned to at most about one
 * vertex column per point of width. paint_fold_lanes clips to the rect, draws the grid, then works
 * out one chunk size and one peak and hands them to each lane, so that the lanes line up in time
 * and can be compared in height. Each lane becomes a mesh band with two outlines, and the hover
 * line goes on last, above them.
 */
#include "studio_kit/components/analysis/fold_lanes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

// NaN and infinity count as 0, so one bad sample can neither become the peak nor put a vertex at a
// non-finite position.
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

float common_peak(std::span<const FoldFrame> frames) {
    // The floor of 0.1 keeps the later division by the peak away from zero and keeps a quiet
    // series small: a maximum of 0.02 reaches a fifth of the full lane height.
    float peak = 0.1f;
    for (const FoldFrame& frame : frames)
        for (float v : frame) peak = std::max(peak, finite_or_zero(v));
    return peak;
}

void paint_lane(const toolkit::Painter& painter, const Rect& r, std::span<const FoldFrame> frames, size_t lane,
                Color32 colour, size_t chunk, float peak) {
    const float w = r.width();
    const float f = kFoldLaneCentres[lane];
    const float yc = (1.0f - f) * r.min.y + f * r.max.y;
    painter.line_segment({r.min.x, yc}, {r.max.x, yc}, Stroke{1.0f, scale_colour(colour, 0.41f)});
    if (frames.empty()) return;

    const Color32 bright = mix_colours(colour, kOpaqueWhite, 0.19f);
    const float spacing = w / static_cast<float>(frames.size());
    toolkit::Mesh band;
    std::vector<Vec2> upper;
    std::vector<Vec2> lower;
    for (size_t first = 0; first < frames.size();) {
        // Taking the smaller of chunk and remainder before adding keeps the sum from overflowing
        // when the chunk size has saturated, and shortens the last chunk.
        const size_t end = first + std::min(chunk, frames.size() - first);
        // A chunk shows its largest value, not its mean, so a peak one frame long stays visible
        // however many frames share the chunk.
        float most = 0.0f;
        for (size_t i = first; i < end; ++i) most = std::max(most, finite_or_zero(frames[i][lane]));
        // The column stands at the centre of the chunk's first frame: 10 frames over 100 points
        // have a spacing of 10, which puts frame 0 at 5.
        const float x = r.min.x + (static_cast<float>(first) + 0.5f) * spacing;
        // A value at the peak reaches 0.151 of the rect height each way. The top lane, centred at
        // 0.155, then stays inside the rect, and neighbouring lanes cannot touch.
        const float a = most / peak * r.height() * 0.151f;
        // Brightness rises with time, from 0.5 at the left edge towards 0.85 at the right.
        const float b = 0.5f + 0.35f * (x - r.min.x) / w;
        upper.push_back({x, yc - a});
        lower.push_back({x, yc + a});
        // Each chunk adds three vertices in the order upper, centre, lower, so v − 3 to v − 1 are
        // the previous chunk's. The triangle indices below depend on this order.
        const uint32_t v = band.add_vertex({x, yc - a}, scale_colour(colour, 0.52f * b));
        band.add_vertex({x, yc}, scale_colour(bright, b));
        band.add_vertex({x, yc + a}, scale_colour(colour, 0.3f * b));
        if (first > 0) {  // the upper and lower bands back to the previous chunk
            band.add_triangle(v - 3, v - 2, v);
            band.add_triangle(v, v - 2, v + 1);
            band.add_triangle(v - 2, v - 1, v + 1);
            band.add_triangle(v + 1, v - 1, v + 2);
        }
        first = end;
    }
    const Color32 outline = scale_colour(colour, 0.85f);
    painter.add(toolkit::MeshShape{std::move(band)});
    painter.add(open_path(std::move(upper), 1.0f, outline));
    painter.add(open_path(std::move(lower), 1.0f, outline));
}

}  // namespace

size_t fold_chunk_size(size_t frames, float width) {
    // 1000 frames over a width of 300 give ceil(3.33) = 4 frames per chunk, so 250 columns. The
    // minimum of 1 covers an empty series and keeps the loop in paint_lane moving forward.
    return std::max<size_t>(1, saturating_cast<size_t>(std::ceil(static_cast<double>(frames) / width)));
}

void paint_fold_lanes(const FoldLanesStyle& style, const toolkit::Painter& painter, const Rect& rect,
                      std::span<const FoldFrame> frames, bool hovering, size_t hover_index) {
    if (!drawable_rect(rect) || rect.height() < 12.0f || rect.width() < 8.0f) return;
    const toolkit::Painter clipped = painter.with_clip_rect(rect);
    for (int i = 0; i <= 8; ++i) {
        const float u = static_cast<float>(i) / 8.0f;
        const float x = (1.0f - u) * rect.min.x + u * rect.max.x;
        clipped.line_segment({x, rect.min.y}, {x, rect.max.y},
                             Stroke{1.0f, scale_colour(style.grid, i % 2 == 0 ? 0.5f : 0.23f)});
    }
    const size_t chunk = fold_chunk_size(frames.size(), rect.width());
    const float peak = common_peak(frames);
    for (size_t lane = 0; lane < 3; ++lane) paint_lane(clipped, rect, frames, lane, style.lanes[lane], chunk, peak);
    if (hovering && hover_index < frames.size()) {
        // Uses the same half-frame offset as the lane columns, so the line passes through the
        // column when a chunk holds one frame.
        const float x = rect.min.x +
                        (static_cast<float>(hover_index) + 0.5f) * rect.width() / static_cast<float>(frames.size());
        clipped.line_segment({x, rect.min.y}, {x, rect.max.y}, Stroke{1.2f, style.lanes[2]});
    }
}

}  // namespace veltrane::studio_kit
