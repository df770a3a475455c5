/*
 * Draws two mirrored level lanes that share a height scale, a time grid and a playhead.
 * paint_paired_timeline rejects unusable lanes, takes the area around both, and finds one peak
 * across both series so that their heights compare. It then paints grid, lanes and playhead in
 * that order, each over the last. paint_paired_lane reduces its series to at most one column per
 * point of width and lights the columns near the playhead.
 */
#include "studio_kit/components/analysis/paired_timeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/rect_ops.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr Color32 kPlayheadShade = Color32::from_word(0x73000000u);

// Comparisons with NaN are false, so a lane with a NaN coordinate is rejected as well.
bool lane_is_drawable(const Rect& lane) {
    return lane.max.x > lane.min.x && lane.max.y > lane.min.y && lane.width() >= 2.0f && lane.height() >= 2.0f;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The largest finite value of values[from, to), at least 0.
float column_level(std::span<const float> values, size_t from, size_t to) {
    float level = 0.0f;
    for (size_t k = from; k < to; ++k) {
        if (std::isfinite(values[k])) level = std::max(level, values[k]);
    }
    return level;
}

struct Playhead {
    bool shown = false;
    float fraction = 0.0f;
};

struct LaneLook {
    Color32 colour;
    Color32 other_colour;
    float emphasis = 1.0f;
};

void paint_paired_lane(const toolkit::Painter& painter, const Rect& lane, const LaneLook& look, std::span<const float> values,
                float peak, Playhead playhead) {
    const float yc = 0.5f * (lane.min.y + lane.max.y);
    const float e = look.emphasis;
    // Drawn before the length check, so a lane with fewer than two values still shows its centre
    // line.
    painter.line_segment({lane.min.x, yc}, {lane.max.x, yc}, Stroke{1.0f, scale_colour(look.colour, 0.3f * e)});
    const size_t m = values.size();
    if (m < 2) return;
    // Never more columns than values, so no column is empty. A drawable lane is at least 2 wide
    // and m is at least 2, so there are at least two columns.
    const size_t columns = std::min(static_cast<size_t>(std::floor(lane.width())), m);
    toolkit::Mesh mesh;
    std::vector<Vec2> upper;
    std::vector<Vec2> lower;
    upper.reserve(columns);
    lower.reserve(columns);
    for (size_t i = 0; i < columns; ++i) {
        // The integer bounds place each value in exactly one column: 10 values in 4 columns split
        // into 0–1, 2–4, 5–6 and 7–9.
        const float level = column_level(values, m * i / columns, m * (i + 1) / columns);
        const float u = columns > 1 ? static_cast<float>(i) / static_cast<float>(columns - 1) : 0.0f;
        const float x = lerp(lane.min.x, lane.max.x, u);
        // The peak is at least 0.1, so the division is sound. The loudest column reaches 0.48 of
        // the lane height each way, which leaves a small margin at the edges.
        const float a = level / peak * lane.height() * 0.48f;
        float d = 0.0f;
        float strength = 0.82f * e;
        if (playhead.shown) {
            const float delta = playhead.fraction - u;
            // The factor is the inverse of the glow's length: 13 fades out over about 7.7% of the
            // width behind the playhead, 89 over about 1.1% ahead of it.
            const float reach = delta > 0.0f ? 13.0f : 89.0f;  // a wide trail behind, a narrow lead ahead
            const float lit = std::max(0.0f, 1.0f - std::fabs(delta) * reach);
            // Squaring makes the glow fall off faster: halfway along the trail d is 0.25.
            d = lit * lit;
            // Columns already passed have full strength and those ahead 0.71; without a playhead
            // the whole lane stays at 0.82.
            strength = e * (delta >= 0.0f ? 1.0f : 0.71f);
        }
        // The colour drifts towards the other lane's, by up to 18% at the right end.
        const Color32 base = mix_colours(look.colour, look.other_colour, 0.18f * u);
        const Color32 glow = mix_colours(base, kOpaqueWhite, 0.62f * d);
        const Color32 core = mix_colours(glow, kOpaqueWhite, 0.29f);
        // Three vertices per column, upper, centre, lower, so v − 3 to v − 1 are the previous
        // column's. Away from the playhead the lower edge has about half the strength of the
        // upper; at the playhead they nearly match.
        const uint32_t v = mesh.add_vertex({x, yc - a}, scale_colour(glow, 0.99f * strength));
        mesh.add_vertex({x, yc}, scale_colour(core, (0.7f + 0.3f * d) * strength));
        mesh.add_vertex({x, yc + a}, scale_colour(glow, (0.48f + 0.5f * d) * strength));
        if (i >= 1) {
            mesh.add_triangle(v - 3, v - 2, v);
            mesh.add_triangle(v - 2, v + 1, v);
            mesh.add_triangle(v - 2, v - 1, v + 1);
            mesh.add_triangle(v - 1, v + 2, v + 1);
        }
        upper.push_back({x, yc - a});
        lower.push_back({x, yc + a});
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
    const Color32 outline = scale_colour(look.colour, 0.93f * e);
    painter.add(open_path(std::move(upper), 0.9f, outline));
    painter.add(open_path(std::move(lower), 0.9f, outline));
}

void filled_triangle(const toolkit::Painter& painter, Vec2 a, Vec2 b, Vec2 c, Color32 fill) {
    toolkit::PathShape triangle;
    triangle.points = {a, b, c};
    triangle.closed = true;
    triangle.fill = fill;
    painter.add(std::move(triangle));
}

void paint_playhead(const toolkit::Painter& painter, const Rect& area, const Rect& lane, Color32 selected_colour,
                    float fraction) {
    // Placed across the whole area, while the columns are placed across their own lane, so the
    // line meets the glow only where the lane spans the area's full width.
    const float x = lerp(area.min.x, area.max.x, fraction);
    const Color32 light = mix_colours(selected_colour, kOpaqueWhite, 0.58f);
    // The wide dark line goes under the thin light one to keep the playhead readable over bright
    // bands. Both cross the whole area; the glow and thicker line after them mark the selected
    // lane only.
    painter.line_segment({x, area.min.y}, {x, area.max.y}, Stroke{3.0f, kPlayheadShade});
    painter.line_segment({x, area.min.y}, {x, area.max.y}, Stroke{1.0f, light});
    painter.line_segment({x, lane.min.y}, {x, lane.max.y}, Stroke{6.0f, scale_colour(selected_colour, 0.14f)});
    painter.line_segment({x, lane.min.y}, {x, lane.max.y}, Stroke{1.5f, light});
    // The two markers have their bases on the lane's edges and their tips 5 points inside,
    // pointing at each other.
    filled_triangle(painter, {x - 4.0f, lane.min.y}, {x + 4.0f, lane.min.y}, {x, lane.min.y + 5.0f}, light);
    filled_triangle(painter, {x - 4.0f, lane.max.y}, {x + 4.0f, lane.max.y}, {x, lane.max.y - 5.0f}, light);
}

}  // namespace

void paint_paired_timeline(const PairedTimelineStyle& style, const toolkit::Painter& painter,
                           const std::array<std::span<const float>, 2>& series, size_t selected_lane,
                           bool playhead_visible, float playhead_fraction) {
    const auto& [lane0, lane1] = style.lanes;
    if (!lane_is_drawable(lane0) || !lane_is_drawable(lane1)) return;
    // fmin/fmax take the other lane's coordinate where one is NaN.
    const Rect area{{std::fmin(lane0.min.x, lane1.min.x), std::fmin(lane0.min.y, lane1.min.y)},
                    {std::fmax(lane0.max.x, lane1.max.x), std::fmax(lane0.max.y, lane1.max.y)}};
    const toolkit::Painter clipped = painter.with_clip_rect(toolkit::expand_rect(area, 2.0f));

    // The floor keeps near-silent series from being stretched to full height and rules out a
    // division by zero in the lanes.
    float peak = 0.1f;
    for (const std::span<const float> values : series) peak = std::max(peak, column_level(values, 0, values.size()));
    // Any index above 1 selects the second lane, which keeps the array accesses below in range.
    const size_t selected = std::min<size_t>(selected_lane, 1);
    // A fraction that is not finite or lies outside 0..1 hides the playhead instead of moving it
    // to an edge.
    const Playhead playhead{playhead_visible && std::isfinite(playhead_fraction) && playhead_fraction >= 0.0f &&
                                playhead_fraction <= 1.0f,
                            playhead_fraction};

    const int intervals = area.width() > 540.0f ? 16 : 8;
    for (int j = 0; j <= intervals; ++j) {
        const float x = lerp(area.min.x, area.max.x, static_cast<float>(j) / static_cast<float>(intervals));
        // Every fourth line is stronger, giving five strong lines at 16 intervals and three at 8.
        const float k = j % 4 == 0 ? 0.65f : 0.24f;
        clipped.line_segment({x, area.min.y}, {x, area.max.y}, Stroke{1.0f, scale_colour(style.grid, k)});
    }
    for (size_t lane = 0; lane < 2; ++lane) {
        // The lane that is not selected is dimmed to 0.6 in its centre line, band and outlines.
        const LaneLook look{style.lane_colours[lane], style.lane_colours[1 - lane], lane == selected ? 1.0f : 0.6f};
        paint_paired_lane(clipped, style.lanes[lane], look, series[lane], peak, playhead);
    }
    if (playhead.shown) {
        paint_playhead(clipped, area, style.lanes[selected], style.lane_colours[selected], playhead.fraction);
    }
}

}  // namespace veltrane::studio_kit
