#pragma once
// The kit modal: one dialog over the whole window. A scrim dims everything below, a centred card rises
// and fades in, with a header band, a scrolling body and an optional footer whose height is measured from
// frame to frame. Nothing beneath it receives input while it shows. The caller calls `show_modal` every
// frame while the dialog is open; the modal never hides itself, it reports a request to close (Escape, a
// click on the scrim, the header's close button) and the caller stops calling. Under ids derived from the
// modal id it keeps its entrance ("lumbra-modal-enter"), the scrim's armed flag ("scrim-armed"), the
// footer's height ("footer-height"), the area's state ("dialog") and the body's scroll ("modal-body").
// UI thread.
#include <functional>
#include <optional>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/modal/modal_motion.h"
#include "ui_kit/dialogs/modal_header_row.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct ModalOptions {
    std::optional<float> max_height;  // none: only the safe area limits the height
    toolkit::WidgetId id = toolkit::WidgetId::from_text("lumbra-modal");
    DialogHeader header;
    float width = 420.0f;        // requested, points
    bool close_on_scrim = true;
    bool close_on_escape = true;
    bool startup = false;        // no entrance, and the measuring pass is discarded
};

struct ModalResult {
    toolkit::Rect dialog;  // the card of this frame
    bool close_requested = false;
};

using ModalContent = std::function<void(toolkit::Ui&)>;

// The reason a start-up modal's sizing pass is discarded with.
inline constexpr const char* kMeasureStartupDialog = "measure startup dialog before presenting the workspace";

// The card's three parts, stacked in the card region. The header returns its band's height.
float show_modal_header(toolkit::Ui& region, const ModalOptions& options, const KitTheme& theme, float width,
                        bool& close_requested);
void show_modal_body(toolkit::Ui& region, const ModalOptions& options, const ModalSizes& sizes, float body_max,
                     bool has_footer, toolkit::Vec2 caller_spacing, const ModalContent& body);
void show_modal_footer(toolkit::Ui& region, const ModalOptions& options, const KitTheme& theme, const ModalSizes& sizes,
                       toolkit::Vec2 caller_spacing, const ModalContent& footer);

// The body callback gets a region body_width wide inside the scroll area, the footer callback a row
// body_width wide; both see the item spacing in force when `show_modal` was called. `footer` may be empty.
ModalResult show_modal(toolkit::Context& ctx, const ModalOptions& options, const ModalContent& body,
                       const ModalContent& footer);

// The same with the entrance given rather than read from the clock (a still of the entrance).
ModalResult show_modal_with_entrance(toolkit::Context& ctx, const ModalOptions& options, const ModalEntrance& entrance,
                                     const ModalContent& body, const ModalContent& footer);

}  // namespace veltrane::ui_kit
