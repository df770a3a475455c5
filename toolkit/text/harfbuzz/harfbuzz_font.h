#pragma once
// HarfBuzz fonts over the toolkit's font data, for the shaping that runs in a program's own process.

#include <hb.h>

#include "toolkit/text/font_definitions.h"

namespace veltrane::toolkit {

// A HarfBuzz font over the font's bytes (shared, not copied: the data must outlive it) at its variation
// coordinates; positions come out in font units. The caller destroys it (hb_font_destroy).
hb_font_t* make_harfbuzz_font(const FontData& data);

}  // namespace veltrane::toolkit
