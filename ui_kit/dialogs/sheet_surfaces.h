#pragma once
// The layers of a sheet between its presenter and its contents: the presenter's frame around the body,
// the rounded panel and the close-button corner faded in with the sheet's entrance, the row inside the
// header band, and the content of a detail panel that must be at least 180 points wide. The presenters,
// the sheet bodies and their state belong to the dialogs, which hand in what these read as plain values.
// Keep no state. UI thread.

#include "toolkit/ui/frame.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// Shows the frame with the sheet body as its content and returns the body's own result; the frame's
// response is dropped.
template <typename Body>
auto sheet_frame_content(toolkit::Ui& region, const toolkit::Frame& frame, Body&& body) {
    return frame.show(region, std::forward<Body>(body)).second;
}

// The region's opacity becomes the entrance opacity clamped to [0, 1]; a value that is not finite
// leaves it as it was.
void apply_entrance_opacity(toolkit::Ui& region, float entrance_opacity);

// The sheet panel: a frame filled with `fill`, corner radius 12, no margins, stroke or shadow, faded by
// the entrance opacity; the panel content runs inside it.
void sheet_panel_content(toolkit::Ui& region, float entrance_opacity, toolkit::Color32 fill, RegionContent content);

// The close button's corner, faded by the entrance opacity: the content runs in the 30 × 30 square
// 10 points in from the panel's top-right corner.
void close_button_content(toolkit::Ui& region, float entrance_opacity, const toolkit::Rect& panel,
                          RegionContent content);

struct SheetHeaderRowSpec {
    IconId icon;
    IconTone tone;
    bool extra;   // a trailing region at the right
    float width;  // W, the header band's width value
};

// The header band's row: item spacing 12, a 38-point icon tile, a top-down text column
// max(W − 88 − (38 with the extra region), 60) wide, then with `extra` a right-to-left trailing region.
void sheet_header_row(toolkit::Ui& region, const KitTheme& theme, const SheetHeaderRowSpec& spec,
                      ContentRef<void(toolkit::Ui&, float text_width)> text_column, RegionContent trailing);

// Fixes the region's width to max(available width, 180) and runs the row content in a top-aligned row.
void detail_panel_content(toolkit::Ui& region, RegionContent row);

}  // namespace veltrane::ui_kit
