#pragma once
// The application's content of the title band: the band is the window's drag area (a double click
// maximises or restores), and holds the product title with the project's title line, the File, Edit,
// Listen, View and Help menus, the toolbar in the plug-in editor, and the window buttons when the window
// draws its own frame. Run by the band each frame; keeps nothing. UI thread.

#include "app/views/studio/title_bar.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The control height inside the band.
inline constexpr float kTitleRowHeight = 26.0f;
// The drag area's id: the whole band.
inline constexpr std::string_view kTitleBarDragId = "ostrel-titlebar-drag";

// Room kept at the band's right end for the window buttons: the kit's 55-point strip, whether the window
// draws its buttons (mode 0) or only keeps their place (mode 1); none without window controls (mode 2).
float window_button_reserve(uint8_t mode);

// Senses the band for moving and maximising the window (only when the frame allows dragging), then runs
// `title_bar_content`.
void title_bar_frame(toolkit::Ui& ui, const TitleBarFrame& frame);

// The title (a click raises the frame's changed flag, which opens the About sheet), the menus, the
// toolbar when hosted, and the window buttons (a click on close raises the frame's result flag).
void title_bar_content(toolkit::Ui& ui, const TitleBarFrame& frame);

}  // namespace veltrane
