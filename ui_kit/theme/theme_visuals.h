#pragma once
// The two directions between a kit theme and the toolkit style: writing a theme into a style so that
// the toolkit's own widgets match the kit, and deriving a theme from whatever style is in force.

#include <functional>

#include "toolkit/style/style.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// Writes the theme into the style in place: the visuals start from the toolkit's dark or light defaults
// (after `dark`), keep the style's text-rendering options, and take the theme's fills, strokes, corner
// radii (0 with square corners, else 10 for windows and menus and 6 for widgets), shadows, spacing after
// `comfortable`, scroll bars and animation times (0 with `reduce_motion`).
void apply_theme_visuals(const KitTheme& theme, toolkit::Style& style, bool square_corners);
// The same, with square corners when all four window corner radii of the style are 0.
void apply_theme_visuals(const KitTheme& theme, toolkit::Style& style);

// Whether the style's four window corner radii are all 0.
bool has_square_corners(const toolkit::Style& style);

// A theme read from a style: starts from the palette of the style's dark or light mode and takes every
// token it can from the style's visuals (`success` and `dark` stay the palette's).
KitTheme theme_from_visuals(const toolkit::Style& style);

// Carries a theme made for `source` over to `current`: a change of dark mode derives afresh, otherwise
// only the tokens whose sources differ between the two styles are taken from `current`.
KitTheme rebase_theme(const KitTheme& theme, const toolkit::Style& source, const toolkit::Style& current);

// Style adjustments menus attach to their popups and the menu bar to its region; each keeps a copy of
// the theme.
std::function<void(toolkit::Style&)> menu_style_from_theme(const KitTheme& theme);
// The menu's own settings that `menu_style_from_theme` writes after the theme visuals: no background
// strokes, accent-tinted hover and open fills, 28-point rows, 232-point width, 6-point menu corners, the
// raised window fill with a border stroke and the menu shadow.
void apply_menu_settings(const KitTheme& theme, toolkit::Style& style);
std::function<void(toolkit::Style&)> menu_bar_style_from_theme(const KitTheme& theme);
// The shadow under the kit's menus and the select's list.
toolkit::Shadow kit_menu_shadow(const KitTheme& theme);

}  // namespace veltrane::ui_kit
