#pragma once
// The glowing spectrum fill: a measured curve drawn as a bright line over a soft gradient that fades
// toward the bottom of its area. Used for spectra, the processed-peak history and the fold-down curve.
// Immediate-mode: adds one vertex-coloured mesh and one polyline per unbroken run of points.

#include <memory>
#include <span>
#include <vector>

#include "studio_kit/components/analysis/colour_ramps.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

// An area of a plot and the three colours of the ramp that runs across it, low at its left edge, high at
// its right. The area is also what a painter using the ramp paints into.
struct PlotRamp {
    toolkit::Rect area;
    toolkit::Color32 low;
    toolkit::Color32 mid;
    toolkit::Color32 high;

    // The ramp over the area's x range.
    studio_kit::ColourRamp3 colours() const { return {area.min.x, area.max.x, low, mid, high}; }
};

inline constexpr float kSpectrumOutlineWidth = 1.5f;

// Fills below the points (already mapped into the area) and outlines them with a line of `outline_width`,
// both coloured by the ramp at each x and faded by the opacity (clamped to 0..1). A non-finite point breaks
// the curve: each side is filled and outlined on its own. Draws nothing with fewer than two points, a
// non-finite opacity or an empty area; paints clipped to the area.
void paint_spectrum_fill(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const toolkit::Vec2> points,
                         float opacity, float outline_width = kSpectrumOutlineWidth);

// True when the area has width and height (false for NaN edges).
bool ramp_area_paintable(const toolkit::Rect& area);

// An open polyline in one colour.
toolkit::PathShape solid_polyline(std::vector<toolkit::Vec2> points, float width, toolkit::Color32 colour);

// An open polyline whose stroke is coloured per vertex.
toolkit::PathShape coloured_polyline(std::vector<toolkit::Vec2> points, float width,
                                     std::shared_ptr<const toolkit::VertexColorFn> colour);

}  // namespace veltrane
