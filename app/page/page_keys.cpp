/*
 * Decides once per frame whether the page may read the keyboard, and if so who gets the keys.
 * Anything else holding the keyboard stops it before an event is touched. After that a plain
 * Escape can close Mix Assist, and only then do fresh presses reach the shortcuts. The outcome for
 * Mix Assist is queued as an action, not applied here.
 */
#include "app/page/page_keys.h"

#include <algorithm>

#include "app/views/common/studio_commands.h"
#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane {
namespace {

// Key repeats don't count, so a frame holding nothing but repeats of a held key gives false.
bool key_went_down(const toolkit::InputState& input) {
    return std::any_of(input.events().begin(), input.events().end(), [](const toolkit::Event& event) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&event);
        return key != nullptr && key->pressed && !key->repeat;
    });
}

// Takes an Escape press without modifiers out of the input; true when there was one.
bool take_plain_escape(toolkit::InputState& input) {
    // Removes every matching event at once, repeats included, so two Escapes in one frame count as
    // one. Escape with a modifier stays in the input.
    return !input
                .remove_events([](const toolkit::Event& event) {
                    const auto* key = std::get_if<toolkit::KeyEvent>(&event);
                    return key != nullptr && key->pressed && key->key == toolkit::Key::Escape &&
                           key->modifiers.is_none();
                })
                .empty();
}

// The preset sheet counts as open for modes ordered before None, so the order of that enum's
// values matters here.
bool sheet_open(const StudioView& view, const PageState& page) {
    return page.unsaved_prompt != UnsavedPrompt::None || page.pending_save_choice != kNoSaveChoice ||
           page.preset_sheet_mode < PendingPresetOperation::None || view.job_caption.has_value() ||
           page.welcome_open || page.settings_open || page.export_open || page.show_keyboard_shortcuts ||
           page.show_about || view.file_dialog_open;
}

}  // namespace

bool text_field_focused(toolkit::Context& ctx) {
    // A text field keeps its editing state under its id once it had the focus. The focus of the last pass
    // counts too: a field that Escape ended in this pass has already let the focus go.
    for (const std::optional<toolkit::WidgetId> focused : {toolkit::focused_id(ctx), toolkit::focused_id_last_pass(ctx)})
        if (focused && ctx.memory().find<toolkit::TextEditState>(*focused) != nullptr) return true;
    return false;
}

bool keyboard_held_elsewhere(toolkit::Context& ctx, const StudioView& view, const PageState& page, bool failure_shown) {
    return failure_shown || sheet_open(view, page) || text_field_focused(ctx) || toolkit::any_popup_open(ctx);
}

bool space_taken_by_focused_button(toolkit::Context& ctx) {
    if (!ctx.input().key_down(toolkit::Key::Space)) return false;
    const std::optional<toolkit::WidgetId> focused = toolkit::focused_id(ctx);
    if (!focused) return false;
    const toolkit::UiState& state = toolkit::ui_state(ctx);
    // This pass's records are searched before the last pass's, and the first match decides. A
    // focused widget not yet recorded in this pass is still found, while one in neither list gives
    // false.
    for (const auto* widgets : {&state.widgets, &state.widgets_last}) {
        const auto found = std::find_if(widgets->begin(), widgets->end(),
                                        [&](const toolkit::WidgetRecord& w) { return w.id == *focused; });
        if (found != widgets->end()) return found->sense.click && !found->sense.drag;
    }
    return false;
}

void handle_page_keys(toolkit::Context& ctx, const StudioView& view, PageState& page, UiActions& actions,
                      bool failure_shown) {
    if (keyboard_held_elsewhere(ctx, view, page, failure_shown)) return;
    // Escape is taken out only when there is a preview or an armed run to end; otherwise it stays
    // for the shortcuts. Returning here means other keys pressed in the same frame trigger no
    // shortcut.
    if ((view.proposals || view.mix_assist_armed) && take_plain_escape(ctx.input())) {
        actions.push_back(ui_action::CloseMixAssist{});
        return;
    }
    if (!key_went_down(ctx.input())) return;
    handle_shortcuts(ctx, view, space_taken_by_focused_button(ctx), page, actions);
}

}  // namespace veltrane
