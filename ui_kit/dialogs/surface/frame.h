#pragma once
// The sheet card from the outside in: the scrim, the shadow in a slot reserved under the card, the
// rounded surface faded in with the entrance, the outline over the content and, on bare cards, the
// corner close button. The surface stacks the header band, the scrolled body and the measured footer.
// Immediate sheets have their first frame measured: every sizing pass of their area is discarded.
// Keeps no state. UI thread.
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/surface/sheet_input.h"

namespace veltrane::ui_kit {

// The reason an immediate sheet's sizing pass is discarded with.
inline constexpr const char* kMeasureSheetReason = "measure lumbra_kit::dialogs sheet before presenting workspace";

// The card in the presenter's area; returns the card rectangle.
toolkit::Rect sheet_card(toolkit::Ui& area, SheetFrameInput& input);

// The surface filled with the raised-surface colour and faded by the content progress (a non-finite
// progress leaves the opacity), holding the sections; returns its rectangle.
toolkit::Rect sheet_surface(toolkit::Ui& region, float content_progress, toolkit::Color32 raised_surface,
                            SheetFrameInput& input);

// Header, body and footer, touching, W wide.
void sheet_sections(toolkit::Ui& region, SheetFrameInput& input);

// The body's height limit: what the header (h, its margin g), the body's bottom margin p and the footer
// f leave of H, at least 40.
float sheet_body_max_height(float max_height, float header_height, float top_margin, float bottom_margin,
                            float footer_height);

// The body's content width for a sheet W wide: max(W − 44, 60).
float sheet_content_width(float width);

}  // namespace veltrane::ui_kit
