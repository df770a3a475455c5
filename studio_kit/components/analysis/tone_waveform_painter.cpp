/*
 * Paints the stack of shaped waves from the back row to the front one over a tilted grid. Each row
 * is scaled by the peak of its own reference, mapped by tone_wave_points and joined to the row
 * behind it by a ribbon. Ribbons, connectors and outlines are gathered during the loop and handed
 * to the painter only when the front row is reached, which then adds its fill, the dashed
 * reference and its strokes on top.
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
using toolkit::Shape;
using toolkit::Stroke;
using toolkit::Vec2;

using WavePoints = std::array<Vec2, kToneWavePoints>;

PathShape wave_path(const WavePoints& points, float width, Color32 colour) {
    return open_path({points.begin(), points.end()}, width, colour);
}

// The grid repeats the numbers of tone_wave_points so that the waves sit on it, and both must
// change together. The first loop joins front to back at a fixed c, where 0.7612 is 0.865 · 0.88,
// and the second follows the zero line of a row, from 0.635 + 0.047 to 0.635 − 0.047.
void paint_wave_grid(const toolkit::Painter& painter, const Rect& r, Color32 grid) {
    const float w = r.width();
    const float h = r.height();
    for (int i = 0; i <= 6; ++i) {
        const float c = static_cast<float>(i) / 6.0f;
        const float tilt = (c - 0.5f) * 0.094f;
        painter.line_segment({r.min.x + (0.015f + 0.88f * c) * w, r.min.y + (0.635f - tilt) * h},
                             {r.min.x + (0.198f + 0.7612f * c) * w, r.min.y + (0.325f - tilt) * h},
                             Stroke{1.0f, scale_colour(grid, i % 2 == 0 ? 0.8f : 0.46f)});
    }
    for (int j = 0; j <= 4; ++j) {
        const float v = static_cast<float>(j) / 4.0f;
        painter.line_segment({r.min.x + (0.015f + 0.183f * v) * w, r.min.y + (0.682f - 0.31f * v) * h},
                             {r.min.x + ((1.0f - 0.135f * v) * 0.88f + 0.015f + 0.183f * v) * w,
                              r.min.y + (0.588f - 0.31f * v) * h},
                             Stroke{1.0f, scale_colour(grid, 0.66f)});
    }
}

// The largest finite |sample| of the reference, at least 1e-8.
float reference_peak(std::span<const float> reference) {
    // The lower bound keeps the later division by the peak defined when the reference is silent,
    // empty or not finite.
    float peak = 1e-8f;
    for (float s : reference)
        if (std::isfinite(s)) peak = std::max(peak, std::fabs(s));
    return peak;
}

bool drawable(const ToneSnapshot& s) { return s.shaped.size() > 1 && s.shaped.size() == s.reference.size(); }

}  // namespace

void paint_tone_waveform(const HarmonicViewStyle& style, const toolkit::Painter& painter, const Rect& rect,
                         std::span<const ToneSnapshot> snapshots) {
    if (snapshots.empty() || !(rect.width() > 0.0f) || !(rect.height() > 0.0f)) return;
    const toolkit::Painter clipped =
        painter.with_clip_rect({{rect.min.x - 2, rect.min.y - 2}, {rect.max.x + 2, rect.max.y + 2}});
    paint_wave_grid(clipped, rect, style.grid);

    const float h = rect.height();
    const size_t rows = std::min(snapshots.size(), kMaxToneRows);
    toolkit::Mesh ribbon;
    std::vector<Shape> kept;  // connectors and outlines, in the order they were made
    bool have_behind = false;
    WavePoints behind{};
    // Runs down to 0 inclusive, because the test compares d before it is decreased.
    for (size_t d = rows; d-- > 0;) {
        const ToneSnapshot& snapshot = snapshots[d];
        if (!drawable(snapshot)) {
            have_behind = false;  // the next drawn row gets no ribbon
            continue;
        }
        const float v = tone_row_depth(d, rows);
        const float peak = reference_peak(snapshot.reference);
        // Dividing the shaped wave by the reference's peak keeps the gain visible: a shaped wave
        // 1.1 times as loud is drawn 1.1 times as high.
        const WavePoints points = tone_wave_points(snapshot.shaped, peak, rect, v);
        // Falls from 1 at the front to 0 at the back, so the ramp position below runs from 0.05 to
        // 0.95 and the distant rows get weaker.
        const float e = std::pow(1.0f - v, 1.35f);
        const Color32 row_colour = three_colour_ramp(style, 0.95f - 0.9f * e);
        if (have_behind) {
            for (size_t i = 0; i < kToneWavePoints; ++i) {
                const Color32 c = three_colour_ramp(style, std::clamp(i / 96.0f * 0.39f + 0.61f * v, 0.0f, 1.0f));
                // Steep parts of the ribbon fade: at the front a flat part has strength 0.41, and
                // a jump of a tenth of the height halves it to 0.205.
                const float strength = (0.1f + 0.31f * e) / (std::fabs(points[i].y - behind[i].y) / h * 10.0f + 1.0f);
                push_strip_pair(ribbon, i > 0, behind[i], scale_colour(c, 0.64f * strength), points[i],
                                scale_colour(c, strength));
                if (i % 6 == 0)
                    kept.push_back(toolkit::SegmentShape{behind[i], points[i], {0.8f, scale_colour(row_colour, 0.18f)}});
            }
        }
        if (d != 0) {
            kept.push_back(wave_path(points, 1.12f, scale_colour(row_colour, 0.22f + 0.48f * e)));
        } else {
            const WavePoints reference = tone_wave_points(snapshot.reference, peak, rect, v);
            toolkit::Mesh fill;
            for (size_t i = 0; i < kToneWavePoints; ++i) {
                const Color32 k = points[i].y <= reference[i].y ? style.high : style.low;  // y grows downward
                push_strip_pair(fill, i > 0, reference[i], scale_colour(k, 0.075f), points[i], scale_colour(k, 0.47f));
            }
            // The order sets what covers what, and the lists are moved out here, so nothing may
            // use them afterwards. When snapshot 0 isn't drawable this branch is not reached and
            // only the grid appears.
            clipped.add(toolkit::MeshShape{std::move(ribbon)});
            clipped.extend(std::move(kept));
            clipped.add(toolkit::MeshShape{std::move(fill)});
            clipped.dashed_line({reference.begin(), reference.end()}, {1.25f, style.reference}, 4.0f, 4.0f);
            clipped.add(wave_path(points, 12.0f, scale_colour(row_colour, 0.06f)));
            clipped.add(wave_path(points, 6.0f, scale_colour(row_colour, 0.16f)));
            clipped.add(wave_path(points, 2.35f, row_colour));
            return;
        }
        behind = points;
        have_behind = true;
    }
}

}  // namespace veltrane::studio_kit
