#pragma once
// The "Depth" waterfall: older spectra pushed back in a pseudo-perspective (narrower, flatter, lifted and
// tinted) behind the current one. `paint_spectrum_ribbon` draws one row; the two drivers feed it the live
// rows or the offline rows, oldest first, with an in-between row wherever two rows lie a little apart in
// age. Immediate-mode: each row adds a vertex-coloured mesh and a polyline.

#include <array>
#include <cstdint>
#include <span>

#include "app/views/common/plot_scale.h"
#include "app/views/common/spectrum_fill.h"
#include "engine/analysis/spectrum_frame.h"
#include "engine/analysis/track_analysis.h"

namespace veltrane {

// The colours a row is tinted with: the background (for the body's shadow) and the three layer colours
// that the ramp's low, mid and high colours move toward as a row ages.
struct RibbonColours {
    toolkit::Color32 background;
    std::array<toolkit::Color32, 3> layers;
};

// One row of points (already mapped into the ramp's area) at age 0 (now) .. 1 (oldest shown), revealed by
// the progress (0..1). An in-between row has an outline only. Draws nothing with fewer than two points, a
// non-finite age or point, a progress that is not positive and finite, or an empty area.
void paint_spectrum_ribbon(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const toolkit::Vec2> points,
                           float age, float progress, const RibbonColours& colours, bool in_between);

// The live rows (newest first), each aged by the frames since it was taken over the window (frames); rows
// not younger than the window are skipped.
void paint_live_waterfall(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const WaterfallRow> rows,
                          uint64_t now, uint64_t window, const PlotScale& plot, float progress,
                          const RibbonColours& colours);

// The offline rows in stored order (oldest first): row i of n has age (n − i) / (n + 1).
void paint_offline_waterfall(const PlotRamp& ramp, const toolkit::Painter& painter,
                             std::span<const SpectrumColumn> rows, const PlotScale& plot, float progress,
                             const RibbonColours& colours);

}  // namespace veltrane
