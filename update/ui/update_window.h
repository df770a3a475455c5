#pragma once
// The "Software Update" window: the kit modal with a header per status, the status part, a divider, the
// automatic-check switch and a footer with the status's main button and the close button. Drawing never
// changes the shared state; what the user did comes back as actions and a close request. UI thread.
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "toolkit/widget_id.h"
#include "ui_kit/dialogs/modal_header_row.h"
#include "update/ui/dialog_action.h"
#include "update/ui/update_texts.h"
#include "update/ui/updater_state.h"

namespace veltrane::update {

inline constexpr std::string_view kUpdateWindowId = "ostrel.website.update";

struct UpdateWindowResult {
    UpdateDialogEvents actions;  // the body's, then the footer's, in drawing order
    bool close_requested = false;
};

UpdateWindowResult show_update_window(toolkit::Context& ctx, toolkit::WidgetId id, std::string_view running_version,
                                      bool automatic, const UpdateStatus& status, const UpdateTexts& texts);

// Title text 0, subtitle "v" and the running version, the close label, and the status's icon and tone.
ui_kit::DialogHeader update_window_header(const UpdateStatus& status, std::string_view running_version,
                                          const UpdateTexts& texts, std::string_view close_label);

// The body, 14 points between items: the status part and a divider (not for `Idle`), then the switch's row.
void draw_update_body(toolkit::Ui& region, std::string_view running_version, bool automatic, const UpdateStatus& status,
                      const UpdateTexts& texts, UpdateDialogEvents& actions);

// The switch's row: the clock icon, text 1 at 13 points and the kit toggle; a flip yields `SetAutomatic`.
void draw_automatic_row(toolkit::Ui& region, bool automatic, const UpdateTexts& texts, UpdateDialogEvents& actions);

// The status's main button (none while work is under way or done), then the close button.
void draw_update_footer(toolkit::Ui& region, const UpdateStatus& status, std::string_view close_label,
                        const UpdateTexts& texts, UpdateDialogEvents& actions, bool& close_requested);

}  // namespace veltrane::update
