#pragma once
// The stage plate of a controls page: the hardware-style backdrop painted under the page's dials and
// header, changing with the page (Tone's column caps, Contour's wavy lines, the Dynamics needle gauge,
// Colour's stripes, Image's ellipses, the Limit LED ladder, the Overview's tape transport), with live gain
// reductions, levels and play position from the view. No interaction.

#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StageLayout;
struct StageStyle;
struct StudioView;

// Paints the plate of the layout's page into the region's painter. `highlight` is the rect of a
// highlighted column; an empty rect (the default) highlights none.
void draw_plate(toolkit::Ui& ui, const StudioView& view, const StageLayout& layout, const StageStyle& style,
                const toolkit::Rect& highlight = {});

}  // namespace veltrane
