#pragma once
// The painters that fix the look of a sheet card: the scrim over the page, the soft shadow under the
// card, the card's outline with its top light, and the corner slot of a bare sheet's close button. Each
// fades in with one progress value t of the sheet's entrance (clamped to [0, 1]).

#include <cstdint>
#include <optional>

#include "toolkit/paint/shape.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The corner radius the card passes for its shadow and outline.
inline constexpr uint8_t kSheetCornerRadius = 12;

// The scrim over the whole screen on the sheet's layer (nothing at t ≤ 0.002).
void paint_sheet_backdrop(const toolkit::Ui& sheet, const KitTheme& theme, float t);

// The card's drop shadow, or none at t ≤ 0.01: offset (0, round((10 dark, 8 light) × (0.5 + 0.5t))), blur
// 28 dark or 24 light, black at alpha round((96 dark, 24 light) × t).
std::optional<toolkit::ShadowShape> sheet_shadow(const toolkit::Rect& rect, uint8_t corner_radius, bool dark, float t);

// The card's 1-point outline at alpha × t (nothing at t ≤ 0.01), and in dark themes a white top light
// one point below the top edge, inset max(radius, 10) on both sides, when the card is wide enough.
void paint_sheet_outline(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius,
                         const KitTheme& theme, float t);

// The 30 × 30 square 10 points in from the rect's top-right corner.
toolkit::Rect sheet_corner_rect(const toolkit::Rect& rect);

// Runs the content in a child region on the rect's corner slot and returns what it returned.
template <typename F>
auto sheet_corner_slot(toolkit::Ui& region, const toolkit::Rect& rect, F&& content) {
    toolkit::Ui slot = region.child(sheet_corner_rect(rect), region.layout(), "sheet-corner-slot");
    return toolkit::run_content(content, slot);
}

}  // namespace veltrane::ui_kit
