#pragma once
// The tile that heads each section of the preset library ("Suggested", "My presets", each genre): a small
// artwork square with an emblem in the section's colour, the title and the number of rows. UI thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/state/studio_view.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The tile colour of a style (taken modulo 8).
toolkit::Color32 section_tile_colour(uint64_t style);

// 0 for the translated "Suggested", g + 1 for the translated name of genre g (first match), else 4 ("My presets").
uint64_t section_tile_style(ui_kit::LanguageCode language, std::string_view title);

void show_section_header(toolkit::Ui& ui, const StudioView& view, const std::string& title, uint64_t count);

void paint_section_tile(toolkit::Ui& ui, const std::string& title, const std::string& count, uint64_t style);

}  // namespace veltrane
