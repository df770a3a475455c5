/*
 * Maps band energies to points on a perspective stage, and pointer positions back to bands.
 * Energies become a `FieldPoint`, which becomes a `BandRibbonStyle`, from which `ribbon_point`
 * gives the curve. Hit testing runs the same functions, so it follows the same shapes. Rows count
 * from 0 at the front to 1 at the back, while y grows downward.
 */
#include "app/views/field/field_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Rect;
using toolkit::Vec2;

// The ribbon painter repeats this factor as a literal for its glow width, so the two must change
// together.
constexpr float kBackNarrowing = 0.39f;
constexpr float kSilentEnergy = 1e-16f;

// Takes a power, not an amplitude: 0.25 gives about −6 dB. The floor of 1e-6 holds silence at −120
// dB.
float level_db(float power) { return 20.0f * std::log10(std::max(std::sqrt(power), 1e-6f)); }

// The half width of the stage at a row.
float half_width_at(const Rect& field, float row) { return 0.5f * field.width() * (1.0f - kBackNarrowing * row); }

// The inverse of the x part of `field_position`, left unclamped so that a result beyond ±1 tells
// the caller that x is off the stage at that row.
float pan_at(const Rect& field, float x, float row) {
    const float cx = 0.5f * (field.min.x + field.max.x);
    return (x - cx) / std::max(half_width_at(field, row), 1e-6f);
}

bool has_area(const Rect& r) { return r.max.x > r.min.x && r.max.y > r.min.y; }

}  // namespace

// The side share is 0.5 − cross / sum and the mono share 0.5 + cross / sum. With left = right = 1,
// a cross of 1 gives spread 0 and no mono drop; 0 gives spread 0.71 and −3 dB; −1 gives spread 1
// and the −120 dB floor, so the band counts as lost.
FieldPoint band_field_point(const BandEnergy& band) {
    const float ll = std::max(band.left, 0.0f);
    const float rr = std::max(band.right, 0.0f);
    const float j = ll + rr;
    FieldPoint point;
    float mono_drop = 0.0f;
    if (j >= kSilentEnergy) {
        const float e = band.cross / j;
        point.spread = std::sqrt(clampf(0.5f - e, 0.0f, 1.0f));
        mono_drop = level_db(clampf(e + 0.5f, 0.0f, 1.0f));
    }
    point.level = level_db(0.5f * j);
    // Compares amplitudes, not energies: left 1 and right 4 give (2 − 1) / 3 = 0.33. The small
    // divisor floor makes silence read as centred.
    point.balance = clampf((std::sqrt(rr) - std::sqrt(ll)) / std::max(std::sqrt(ll) + std::sqrt(rr), 1e-10f), -1.0f, 1.0f);
    point.lost = point.level > -60.0f && mono_drop < -6.0f;
    return point;
}

std::array<FieldPoint, kSpectrumBands> band_field_points(const std::array<BandEnergy, kSpectrumBands>& bands) {
    std::array<FieldPoint, kSpectrumBands> points;
    std::transform(bands.begin(), bands.end(), points.begin(), band_field_point);
    return points;
}

Vec2 field_position(const Rect& field, float row, float pan) {
    const float r = clampf(row, 0.0f, 1.0f);
    const float p = clampf(pan, -1.0f, 1.0f);
    const float cx = 0.5f * (field.min.x + field.max.x);
    return {cx + p * half_width_at(field, r),
            field.max.y - field.height() * (0.735f * r + 0.107f - (0.094f - 0.036f * r) * p * p)};
}

// Subtracts the side energy that panning alone creates. Left 1, right 4 and cross 2 is one signal
// panned: spread² is 0.1 and q is 1/9, so v = 10/9 · 0.1 − 1/9 = 0 and the ribbon has no width. A
// centred band keeps its spread as it is.
float band_spread(const FieldPoint& point) {
    const float balance = clampf(point.balance, -1.0f, 1.0f);
    const float q = balance * balance;
    const float s = clampf(point.spread, 0.0f, 1.0f);
    const float v = (q + 1.0f) * s * s - q;
    return std::sqrt((1.0f - q) * std::max(v, 0.0f));
}

std::optional<BandRibbonStyle> band_ribbon_style(const FieldArea& area, const FieldPoint& point, size_t k, size_t n) {
    if (!std::isfinite(point.balance) || !std::isfinite(point.spread) || !std::isfinite(point.level) || n == 0) {
        return std::nullopt;
    }
    const FieldPalette& c = area.palette;
    BandRibbonStyle style;
    // The middle of the band's slot: band 0 of 48 sits at 0.0104 and band 47 at 0.9896.
    style.row = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
    if (point.lost) {
        style.colour = c.orange;
    } else {
        // Two blends that meet at blue when the row is 0.5.
        style.colour = style.row < 0.5f ? ui_kit::mix_colours(c.teal, c.blue, 2.0f * style.row)
                                        : ui_kit::mix_colours(c.blue, c.violet, 2.0f * style.row - 1.0f);
    }
    style.balance = clampf(point.balance, -1.0f, 1.0f);
    style.reach_base = band_spread(point);
    // Runs from 0 at −80 dB to 1 at −19 dB. The exponent lifts the middle: −49.5 dB gives 0.57
    // instead of 0.5.
    style.intensity = std::pow(clampf((point.level + 80.0f) / 61.0f, 0.0f, 1.0f), 0.8f);
    return style;
}

// The added 0.016 keeps the reach above zero, which `ribbon_point` needs as it divides by it.
float ribbon_reach(const BandRibbonStyle& style) { return 1.27f * style.reach_base + 0.016f; }

Vec2 ribbon_point(const BandRibbonStyle& style, const Rect& field, float pan) {
    Vec2 p = field_position(field, style.row, pan);
    // Capping the distance at 1 brings the arch down to zero at the ribbon's ends and keeps it
    // there beyond them.
    const float d = std::min(1.0f, std::abs((pan - style.balance) / ribbon_reach(style)));
    const float arch = 1.0f - d * d;
    p.y += field.height() * (-0.11f * std::pow(style.reach_base, 0.65f) * style.intensity) * arch * arch * arch;
    return p;
}

// Bisects on the row, because at a fixed x the stage rises steadily from front to back. The pan is
// worked out again at each step since the stage narrows. Fourteen halvings narrow the row to
// 1/16384; points below the front row or above the back one end at the nearest row.
std::optional<size_t> field_row_at(const Rect& field, float x, float y, size_t n) {
    if (!has_area(field) || !field.contains({x, y}) || n == 0) return std::nullopt;
    float low = 0.0f;
    float high = 1.0f;
    for (int step = 0; step < 14; ++step) {
        const float m = 0.5f * (low + high);
        if (y < field_position(field, m, pan_at(field, x, m)).y) {
            low = m;
        } else {
            high = m;
        }
    }
    const float row = 0.5f * (low + high);
    // The cap keeps a product that rounds up to n inside the last band.
    return std::min(static_cast<size_t>(row * static_cast<float>(n)), n - 1);
}

std::optional<size_t> field_band_at(const FieldArea& area, float x, float y, std::span<const FieldPoint> points,
                                    size_t n) {
    // Serves as the outside test, the check that n is not 0 before the divisions below, and the
    // fallback answer.
    const std::optional<size_t> row_band = field_row_at(area.rect, x, y, n);
    if (!row_band) return std::nullopt;
    std::optional<size_t> nearest;
    float nearest_distance = 0.0f;
    for (size_t k = 0; k < std::min(points.size(), n); ++k) {
        const std::optional<BandRibbonStyle> style = band_ribbon_style(area, points[k], k, n);
        if (!style) continue;
        const float pan = pan_at(area.rect, x, style->row);
        // A band at or below −80 dB has no intensity and cannot be picked by its ribbon.
        if (!(std::abs(pan) <= 1.0f && std::abs(pan - style->balance) <= ribbon_reach(*style) && style->intensity > 0.0f)) {
            continue;
        }
        const float distance = std::abs(y - ribbon_point(*style, area.rect, pan).y);
        // The strict comparison leaves a tie with the lower band.
        if (!nearest || distance < nearest_distance) {
            nearest = k;
            nearest_distance = distance;
        }
    }
    // For 48 bands a height of 480 gives 15 points, while a height of 96 would give 3 and is
    // raised to 4.
    const float reach = std::max(4.0f, 1.5f * area.rect.height() / static_cast<float>(n));
    if (nearest && nearest_distance <= reach) return nearest;
    return row_band;
}

}  // namespace veltrane
