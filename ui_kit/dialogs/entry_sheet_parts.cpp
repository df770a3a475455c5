/*
 * Supplies the keyboard check, caption row and button footer for sheets with a text field. The
 * Enter functions work on the context's event list for the current pass, one only looking and the
 * other also removing, while the two rows nest right-to-left layouts so that what is added first
 * lands at the right edge.
 */
#include "ui_kit/dialogs/entry_sheet_parts.h"

#include <string>
#include <variant>

#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/dialog_layout.h"

namespace veltrane::ui_kit {

using toolkit::Align;
using toolkit::Key;
using toolkit::Layout;
using toolkit::Ui;

bool plain_enter_pressed(toolkit::Context& ctx) {
    for (const toolkit::Event& event : ctx.input().events()) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&event);
        if (key && key->pressed && key->key == Key::Enter && key->modifiers.is_none()) return true;
    }
    return false;
}

bool take_plain_enter(toolkit::Context& ctx) {
    // The answer has to be read before the events are removed; a second call in the same pass then
    // finds no press and returns false.
    const bool pressed = plain_enter_pressed(ctx);
    if (pressed) {
        ctx.input().remove_events([](const toolkit::Event& event) {
            const auto* key = std::get_if<toolkit::KeyEvent>(&event);
            // The pressed state is not tested, so releases of plain Enter go too, but only when a
            // press was found. Enter with a modifier stays in the input.
            return key && key->key == Key::Enter && key->modifiers.is_none();
        });
    }
    return pressed;
}

void show_field_caption(Ui& region, std::string_view caption, toolkit::Color32 caption_colour,
                        std::string_view count, toolkit::Color32 count_colour) {
    top_aligned_row(region, [&](Ui& row) {
        // The count is placed first from the far edge so the caption wraps in what is left.
        row.with_layout(Layout::right_to_left(Align::Min), [&](Ui& line) {
            // With an empty count no label is added, leaving the caption the full width.
            if (!count.empty()) toolkit::Label(std::string(count)).sized(11.0f).coloured(count_colour).wrapped(false).show(line);
            line.with_layout(Layout::left_to_right(Align::Min), [&](Ui& text) {
                toolkit::Label(std::string(caption)).sized(12.0f).coloured(caption_colour).wrapped(true).show(text);
            });
        });
    });
}

uint8_t show_confirm_cancel_footer(Ui& row, std::string_view confirm_label, ControlStyle confirm_style,
                                   bool confirm_enabled, std::string_view cancel_label) {
    uint8_t choice = 0;
    row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& buttons) {
        set_horizontal_spacing(buttons, 8.0f);
        ButtonSpec confirm;
        confirm.label = std::string(confirm_label);
        confirm.style = confirm_style;
        // The scope keeps the disabled state to the confirm button, so cancel stays clickable
        // while confirming is blocked.
        buttons.scope([&](Ui& gated) {
            gated.set_enabled(confirm_enabled);
            if (show_button(gated, confirm).clicked) choice = 1;
        });
        ButtonSpec cancel;
        cancel.label = std::string(cancel_label);
        // Checked last, so cancel overrides confirm should both report a click in one pass.
        if (show_button(buttons, cancel).clicked) choice = 2;
    });
    return choice;
}

}  // namespace veltrane::ui_kit
