/*
 * Runs one frame of a text prompt and turns buttons, close requests and Enter into a single
 * decision. present_prompt_sheet works out the message from the text as it stands, then hands a
 * body and a footer to present_dialog_sheet. The body edits the text and passes its validity to
 * the footer through a shared local. Afterwards the decision is settled and latched, and the focus
 * and touched flags in the context's memory last until a decision is returned.
 */
#include "ui_kit/dialogs/prompt_sheet.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "ui_kit/components/text_input/text_input.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/entry_sheet_parts.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;
using toolkit::WidgetId;

// The counter turns to the warning colour at 80 % of the maximum and to danger past it.
toolkit::Color32 counter_colour(const KitTheme& theme, size_t count, uint32_t max) {
    if (count > max) return theme.danger;
    // Widened to 64 bits so that the products cannot overflow. With a maximum of 50 the warning
    // starts at 40 and danger at 51; without the test for 0, an empty field with a maximum of 0
    // would show the warning.
    if (max > 0 && static_cast<uint64_t>(count) * 100 >= static_cast<uint64_t>(max) * 80) return theme.warning;
    return theme.text_muted;
}

// What the body reports to the decision step; the default is not valid, so an unfilled value
// cannot confirm.
struct PromptBody {
    bool valid = false;
    bool field_lost_focus = false;
    std::optional<WidgetId> field;
};

// The field's label, and with a maximum the character count at its right.
void show_prompt_caption(Ui& region, const KitTheme& theme, const PromptSheet& sheet, const std::string& text) {
    const std::string count = sheet.max_chars ? std::to_string(character_count(text)) + " / " +
                                                    std::to_string(*sheet.max_chars)
                                              : std::string();
    const toolkit::Color32 count_colour =
        sheet.max_chars ? counter_colour(theme, character_count(text), *sheet.max_chars) : theme.text_muted;
    show_field_caption(region, sheet.field_label.value_or(std::string_view()),
                       mix_colours(theme.text, theme.text_muted, 0.14f), count, count_colour);
}

// The text field, at least `width` wide and focused once (which `focused_key` remembers); a change marks the
// text touched under `touched_key`, after which its faults show.
PromptBody show_prompt_field(Ui& region, float width, const PromptSheet& sheet, std::string& text,
                             const std::optional<std::string>& message, WidgetId focused_key, WidgetId touched_key) {
    toolkit::Context& ctx = region.ctx();
    TextInputOptions field;
    field.id_source = sheet.id.child("prompt-input").value();
    field.text = &text;
    field.placeholder = std::string(sheet.placeholder);
    field.accessible_label = std::string(sheet.field_label.value_or(sheet.title));
    field.size = ControlSize::Medium;
    field.width = std::max(width, kTextInputMinWidth);
    if (message) field.status = FieldStatus::error(*message);
    const toolkit::Response response = show_text_input(region, field);
    // present_prompt_sheet has already read this flag for the frame, so a fault that depends on it
    // shows from the next call on.
    if (response.changed) ctx.memory().write(touched_key, true);
    // Asking for focus on every frame would pull it back whenever the user moved to a button.
    if (!ctx.memory().read_or_default<bool>(focused_key)) {
        toolkit::request_focus(ctx, response.id);
        ctx.memory().write(focused_key, true);
    }
    // Checked after the field has run, so the result covers an edit made in this frame.
    return {prompt_input_valid(sheet, text), response.lost_focus, response.id};
}

}  // namespace

uint8_t present_prompt_sheet(toolkit::Context& ctx, const PromptSheet& sheet, std::string& text) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    const std::string_view confirm_label = sheet.confirm_label.value_or(texts[DialogText::Confirm]);
    const std::string_view cancel_label = sheet.cancel_label.value_or(texts[DialogText::Cancel]);
    const WidgetId focused_key = sheet.id.child("dk-prompt-focused");
    const WidgetId touched_key = sheet.id.child("dk-prompt-touched");
    // Read before the sheet runs, so that an Enter press that takes the focus from the field still
    // counts below, even when take_plain_enter no longer finds it.
    const bool enter_seen = plain_enter_pressed(ctx);
    bool touched = ctx.memory().read_or_default<bool>(touched_key);
    const std::optional<std::string> message = prompt_field_message(sheet, text, touched, texts);

    SheetSpec spec;
    spec.chrome = kSheetHeaderChrome;
    spec.icon = sheet.header_icon;
    spec.tone_or_corner_close = 1;
    spec.header_close = true;
    spec.title = sheet.title;
    spec.subtitle = sheet.subtitle;
    spec.sheet_id = sheet.id;
    spec.close_label = cancel_label;
    spec.shake_key = sheet.id;
    // The finite test is needed because std::max would return a NaN first argument unchanged and
    // let infinity through.
    spec.width = std::isfinite(sheet.width) ? std::max(sheet.width, 240.0f) : 520.0f;

    // The body runs before the footer: the footer gates confirm on this frame's text.
    bool valid_for_footer = prompt_input_valid(sheet, text);
    const auto body = [&](Ui& region, const SheetEntrance&) {
        const float width = region.available_size().x;
        if (sheet.field_label || sheet.max_chars) {
            show_prompt_caption(region, theme, sheet, text);
            region.add_space(5.0f);
        }
        const PromptBody out = show_prompt_field(region, width, sheet, text, message, focused_key, touched_key);
        valid_for_footer = out.valid;
        return out;
    };
    uint8_t choice = kPromptOpen;
    const auto footer = [&](Ui& row) {
        choice = show_confirm_cancel_footer(row, confirm_label, ControlStyle::Primary, valid_for_footer, cancel_label);
    };
    const SheetOutcome<PromptBody> outcome = present_dialog_sheet(ctx, spec, body, footer);

    const bool submit = take_plain_enter(ctx) || (enter_seen && outcome.value.field_lost_focus);
    uint8_t decision = choice;
    // A footer button comes first, then a close request, then Enter; each later source counts only
    // while the decision is still open.
    if (decision == kPromptOpen && outcome.close_requested) decision = kPromptCancelled;
    if (decision == kPromptOpen && submit) {
        if (outcome.value.valid) {
            decision = kPromptConfirmed;
        } else {
            // A refused Enter counts as touching the field, so a blank prompt now explains itself.
            // Focus is requested again because the Enter press may have taken it from the field.
            ctx.memory().write(touched_key, true);
            start_shake(ctx, sheet.id);
            if (outcome.value.field) toolkit::request_focus(ctx, *outcome.value.field);
        }
    }
    const uint8_t returned = latch_decision(ctx, sheet.id.child("dk-prompt-decision"), kPromptOpen, decision);
    // Tests the latched result, not `decision`, so the flags stay while the prompt is reported as
    // open. Once they are removed, a prompt shown again under the same id takes focus anew and
    // starts without the blank-text message.
    if (returned != kPromptOpen) {
        ctx.memory().remove<bool>(focused_key);
        ctx.memory().remove<bool>(touched_key);
    }
    return returned;
}

}  // namespace veltrane::ui_kit
