/*
 * Forwards straight to the caller's row callback, once per call and without a check, so the
 * callback must hold a target: an empty std::function throws std::bad_function_call.
 */
#include "app/views/studio/popup_contents.h"

namespace veltrane {

void loudness_target_popup_content(toolkit::Ui& popup, const PopupRows& loudness_target_items, UiActions& actions) {
    loudness_target_items(popup, actions);
}

void listen_mode_popup_content(toolkit::Ui& popup, const StudioView& view, UiActions& actions,
                               const ListenModeRows& listen_mode_items) {
    listen_mode_items(popup, view, actions);
}

void preset_options_popup_content(toolkit::Ui& popup, const PopupRows& preset_context_menu, UiActions& actions) {
    preset_context_menu(popup, actions);
}

}  // namespace veltrane
