#pragma once
// The timeline's position readout: a time text drawn in seven-segment digits inside the readout box, with
// dots for ":" and "." and a dot with a tail for the decimal comma. A text holding anything else falls back
// to the monospace font.

#include <string_view>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::app {

// True when every character is a digit, ":", "," or ".", the characters the segment readout can draw.
bool readout_draws_segments(std::string_view text);

// The text centred in `box` on a line 5.8 points above its centre: in segments when it can be, cells of
// min((box width − 6) / max(w, 1), 6.6) points with w the text's estimated width in digit heights; else in
// the 13-point monospace font.
void paint_time_readout(const toolkit::Painter& painter, const toolkit::Rect& box, std::string_view text,
                        toolkit::Color32 colour);

}  // namespace veltrane::app
