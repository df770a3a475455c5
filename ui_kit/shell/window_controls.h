#pragma once
// The three window buttons of a self-drawn frame (minimise, maximise or restore, close), drawn as small
// coloured discs whose glyphs appear while the pointer is over the strip. Minimise and maximise send the
// toolkit's window commands themselves; close is left to the caller, which may ask about unsaved work.

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class WindowControlKind : uint8_t { Close = 0, Minimize = 1, Maximize = 2 };

// The buttons' texts in the order close, minimise, maximise, restore.
using WindowControlTexts = std::array<std::string, 4>;
WindowControlTexts window_control_texts(LanguageCode language);

// The strip of the three buttons: 55 × 26 points, a button every 21 points, each sensing 20 × 26.
inline constexpr float kWindowControlsWidth = 55.0f;
inline constexpr float kWindowControlsHeight = 26.0f;
inline constexpr float kWindowControlPitch = 21.0f;
inline constexpr float kWindowControlRadius = 6.5f;

toolkit::WidgetId window_control_id(WindowControlKind kind);
// The button's disc colour, before the pressed shade.
toolkit::Color32 window_control_colour(WindowControlKind kind, bool active);

// Shows the strip at the region's cursor and stores the buttons' union rectangle for the edge test of
// this frame. True when close was clicked.
bool show_window_controls(toolkit::Ui& region, const KitTheme& theme, bool maximized, bool active,
                          const WindowControlTexts& texts);

void paint_window_control(const toolkit::Painter& painter, const KitTheme& theme, const toolkit::Rect& rect,
                          WindowControlKind kind, bool maximized, bool active, bool row_hovered,
                          const toolkit::Response& button);

}  // namespace veltrane::ui_kit
