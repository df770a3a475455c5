#pragma once
// The stereo-by-frequency field: each of the 48 analysis bands as a point on a perspective stage (its
// balance across, its row from the front at the lowest band to the back at the highest), stretched by the
// side share of its energy. Pure functions of band energies and a field rectangle; nothing is kept.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/analysis/spectrum_frame.h"
#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane {

// One band seen on the field.
struct FieldPoint {
    float balance = 0.0f;  // −1 all left … +1 all right
    float spread = 0.0f;   // 0..1, the square root of the side energy's share
    float level = 0.0f;    // dB
    bool lost = false;     // above −60 dB and more than 6 dB quieter in mono
};

// The field's colours, by role.
struct FieldPalette {
    toolkit::Color32 teal;
    toolkit::Color32 blue;
    toolkit::Color32 violet;
    toolkit::Color32 grid;
    toolkit::Color32 orange;
};

// A field rectangle and the palette it is painted in.
struct FieldArea {
    toolkit::Rect rect;
    FieldPalette palette;
};

// How one band's ribbon is drawn.
struct BandRibbonStyle {
    float balance = 0.0f;     // −1..1
    float reach_base = 0.0f;  // `band_spread` of the point
    float intensity = 0.0f;   // 0..1, from the level
    float row = 0.0f;         // 0 front … 1 back
    toolkit::Color32 colour;
};

// The point of a band with energies (left, right, cross). Below 1e-16 of total energy the band has no
// spread and loses nothing in mono.
FieldPoint band_field_point(const BandEnergy& band);
std::array<FieldPoint, kSpectrumBands> band_field_points(const std::array<BandEnergy, kSpectrumBands>& bands);

// The point at `row` (0..1, clamped) and `pan` (−1..1, clamped): the stage narrows to 61 % at the back and
// each row bows downward toward its ends.
toolkit::Vec2 field_position(const toolkit::Rect& field, float row, float pan);

// The half length of a ribbon in pan units before scaling: no spread for a band panned fully to one side.
float band_spread(const FieldPoint& point);

// The ribbon style of band k of n; none when the point's balance, spread or level is not finite.
std::optional<BandRibbonStyle> band_ribbon_style(const FieldArea& area, const FieldPoint& point, size_t k, size_t n);

// A ribbon's reach in pan units: 1.27 · reach base + 0.016.
float ribbon_reach(const BandRibbonStyle& style);

// The point of the ribbon at `pan`: on its row, lifted most at its balance and by its intensity.
toolkit::Vec2 ribbon_point(const BandRibbonStyle& style, const toolkit::Rect& field, float pan);

// The band (of n) whose row lies under (x, y); none outside the field or for n = 0.
std::optional<size_t> field_row_at(const toolkit::Rect& field, float x, float y, size_t n);

// The band whose ribbon is nearest to (x, y) within max(4, 1.5 · height / n) points, else the band of the
// row under the point; none outside the field.
std::optional<size_t> field_band_at(const FieldArea& area, float x, float y, std::span<const FieldPoint> points,
                                    size_t n);

}  // namespace veltrane
