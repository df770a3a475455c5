#pragma once
// The colours of the controls pane's dials: the studio palette column a dial paints with, the accent of
// each stage tab, the accent of each parameter and the colour of a dial's face on each page.

#include <array>
#include <cstdint>

#include "toolkit/color.h"

namespace veltrane {

// The twelve studio colours of one column (light or dark), in this order.
enum class StudioColour : uint8_t {
    background, panel, panel_alt, line, text, text_muted, text_faint,
    accent, accent_secondary, stage_tone, stage_contour, stage_colour
};
using StudioColumn = std::array<toolkit::Color32, 12>;

// The dark (else light) column.
const StudioColumn& studio_column(bool dark);
toolkit::Color32 studio_colour(bool dark, StudioColour colour);

// The accent of a stage tab (0 Tone … 5 Limit, 6 Overview) in the dark or light column; a higher tab fails
// a check.
toolkit::Color32 stage_accent_colour(bool dark, uint8_t tab);

// The accent of a continuous parameter (0 to 31): the band colours of the Tone controls and their partners
// on other pages, else the accent of the stage the parameter is shown on (Overview for the global ones).
// A higher id fails a check.
toolkit::Color32 parameter_accent_colour(bool dark, uint32_t id);

// The colour of a dial's face on a page (tab 0 … 6), taken from the page's column; Tone always uses the
// dark column. A continuous id; a higher tab or id fails a check.
toolkit::Color32 dial_face_colour(uint8_t page_tab, uint32_t id, bool page_dark);

}  // namespace veltrane
