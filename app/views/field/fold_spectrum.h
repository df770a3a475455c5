#pragma once
// The fold-down spectrum: each band's stereo level as a line, its mono level as a glowing fill, and an
// orange sheet between the two where the mono sum loses level.

#include <cstddef>
#include <optional>
#include <span>

#include "app/views/field/fold_summary.h"
#include "toolkit/color.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

struct FoldPalette {
    toolkit::Color32 blue;
    toolkit::Color32 violet;
    toolkit::Color32 teal;
    toolkit::Color32 orange;
    toolkit::Color32 grid;
};

// The height of a level on the spectrum's scale: −84 dB at the bottom, 0 dB at the top, clamped.
float fold_level_y(const toolkit::Rect& rect, float level_db);

// Paints the grid (13 columns, a line every 12 dB), the loss sheet, the stereo curve and the mono fill of
// the bands (evenly spaced across the rectangle), and marks the hovered band. Nothing narrower than 10 or
// lower than 12 points; bands at or below −119.99 dB or not finite are left out. Clipped to the rectangle
// grown by 2 points.
void paint_fold_spectrum(const FoldPalette& palette, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         std::span<const FoldBand> bands, std::optional<size_t> hovered);

}  // namespace veltrane
