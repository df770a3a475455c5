#pragma once
// The one-line reference to a file in a dialog row: a glyph by the file's ending, the name in monospace
// type shortened with "…" when the room is short (the whole name then shows on hover), and a badge at the
// row's right end. Keeps no state. UI thread.

#include <string>

#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

void file_name_chip(toolkit::Ui& region, const std::string& name, toolkit::Color32 name_colour,
                    toolkit::Color32 glyph_colour, float max_name_width, const std::string& badge);

}  // namespace veltrane::ui_kit
