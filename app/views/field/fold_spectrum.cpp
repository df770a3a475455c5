/*
 * Paints band levels on one decibel scale, back to front: grid, loss sheet, stereo curve, mono
 * fill, then the hover marks. fold_level_y turns a level into a height for the curves, the
 * horizontal grid lines and the caller's axis labels, which keeps them aligned. A single pass over
 * the bands builds the sheet and both curves from the same points, so their edges coincide.
 */
#include "app/views/field/fold_spectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/views/common/spectrum_fill.h"
#include "base/numbers.h"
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

// The scale spans seven 12 dB steps, which is why paint_grid counts from 0 to 7; changing the
// floor means changing that loop too.
constexpr float kFloorDb = -84.0f;

// fold_down_summary floors levels at −120 dB, so the limit just above it drops empty bands. A mono
// level at the floor is still accepted, because a band that cancels completely must show its full
// loss.
bool drawn_band(const FoldBand& band) {
    return std::isfinite(band.stereo_db) && band.stereo_db > -119.99f && std::isfinite(band.mono_db);
}

void paint_grid(const Color32 grid, const toolkit::Painter& painter, const Rect& rect) {
    for (int i = 0; i <= 12; ++i) {
        const float x = rect.min.x + rect.width() * static_cast<float>(i) / 12.0f;
        painter.line_segment({x, rect.min.y}, {x, rect.max.y}, Stroke{1.0f, scale_colour(grid, i % 4 == 0 ? 0.91f : 0.33f)});
    }
    for (int i = 0; i <= 7; ++i) {
        const float y = fold_level_y(rect, -12.0f * static_cast<float>(i));
        painter.line_segment({rect.min.x, y}, {rect.max.x, y}, Stroke{1.0f, scale_colour(grid, 0.64f)});
    }
}

}  // namespace

float fold_level_y(const Rect& rect, float level_db) {
    // Screen y grows downwards, so the height is taken off the bottom edge. In a rectangle 84
    // points high, −36 dB gives 48 / 84 of the height and lies 36 points below the top.
    return rect.max.y - clampf((level_db - kFloorDb) / -kFloorDb, 0.0f, 1.0f) * rect.height();
}

void paint_fold_spectrum(const FoldPalette& palette, const toolkit::Painter& painter, const Rect& rect,
                         std::span<const FoldBand> bands, std::optional<size_t> hovered) {
    if (!(rect.min.x < rect.max.x && rect.min.y < rect.max.y && rect.width() >= 10.0f && rect.height() >= 12.0f)) return;
    const toolkit::Painter clipped = painter.with_clip_rect(toolkit::expand_rect(rect, 2.0f));
    paint_grid(palette.grid, clipped, rect);

    const size_t n = bands.size();
    // Bands sit at column centres: with 48 bands over 480 points, the first is at 5 and the last
    // at 475. It is called only when n is at least 1, so it never divides by zero.
    const auto x_of = [&](size_t k) { return rect.min.x + (static_cast<float>(k) + 0.5f) * rect.width() / static_cast<float>(n); };
    // This test uses the visible floor of −84 dB, not drawn_band's limit: if no band rises above
    // it, the curves would only trace the bottom edge and are left out.
    const bool any_audible = std::any_of(bands.begin(), bands.end(), [](const FoldBand& b) {
        return std::isfinite(b.stereo_db) && b.stereo_db > kFloorDb;
    });
    if (n >= 2 && any_audible) {
        toolkit::Mesh loss;
        std::vector<Vec2> stereo_curve;
        std::vector<Vec2> mono_curve;
        for (size_t k = 0; k < n; ++k) {
            const FoldBand& band = bands[k];
            // A skipped band leaves no gap; the sheet and curves join its drawn neighbours
            // directly.
            if (!drawn_band(band)) continue;
            const float x = x_of(k);
            // Loss strength reaches its full value at 5 dB. A loss of 2.5 dB gives 0.5, so the
            // orange is scaled by 0.70 at the top and 0.27 at the bottom.
            const float l = clampf((band.stereo_db - band.mono_db) / 5.0f, 0.0f, 1.0f);
            const Vec2 top{x, fold_level_y(rect, band.stereo_db)};
            // The minimum keeps the lower edge from rising above the stereo curve if a caller
            // passes a mono level higher than the stereo one.
            const Vec2 bottom{x, fold_level_y(rect, std::min(band.stereo_db, band.mono_db))};
            const uint32_t first = loss.add_vertex(top, scale_colour(palette.orange, 0.52f + 0.36f * l));
            loss.add_vertex(bottom, scale_colour(palette.orange, 0.1f + 0.34f * l));
            // Each drawn band adds a top and a bottom vertex, and two triangles tie them to the
            // previous pair. For the third drawn band first is 4, giving (2, 3, 4) and (4, 3, 5).
            // Counting vertices rather than k keeps this right when bands are skipped.
            if (first >= 2) {
                loss.add_triangle(first - 2, first - 1, first);
                loss.add_triangle(first, first - 1, first + 1);
            }
            stereo_curve.push_back(top);
            mono_curve.push_back(bottom);
        }
        clipped.add(toolkit::MeshShape{std::move(loss)});
        if (stereo_curve.size() >= 2) {
            clipped.add(solid_polyline(std::move(stereo_curve), 1.4f, ui_kit::mix_colours(palette.blue, palette.violet, 0.5f)));
        }
        const PlotRamp ramp{rect, palette.teal, ui_kit::mix_colours(palette.teal, palette.blue, 0.3f), palette.teal};
        paint_spectrum_fill(ramp, clipped, mono_curve, 1.0f, 1.0f);
    }

    // The marks do not depend on drawn_band, so a silent band at −120 dB still gets its dots on
    // the bottom edge.
    if (!hovered || *hovered >= n) return;
    const FoldBand& band = bands[*hovered];
    const float x = x_of(*hovered);
    clipped.line_segment({x, rect.min.y}, {x, rect.max.y}, Stroke{1.0f, palette.grid});
    const Vec2 stereo{x, fold_level_y(rect, band.stereo_db)};
    const Vec2 mono{x, fold_level_y(rect, std::min(band.stereo_db, band.mono_db))};
    // The connecting line is drawn only when the points are more than about 0.32 apart; closer
    // than that, the dots cover it.
    if ((stereo.y - mono.y) * (stereo.y - mono.y) > 0.1f) clipped.line_segment(stereo, mono, Stroke{2.0f, palette.orange});
    clipped.circle_filled(stereo, 3.0f, palette.orange);
    clipped.circle_filled(mono, 3.0f, palette.teal);
}

}  // namespace veltrane
