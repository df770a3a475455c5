/*
 * Presents a confirmation for one frame, optionally locked behind a word the user has to type, and
 * works out whether it was accepted, cancelled or left open. The body runs first and matches the
 * typed text, the footer then enables its confirm button by that match, and after the sheet
 * returns the buttons, close requests and Enter are weighed in that order. The typed text and the
 * note that the field was focused live in the context's memory under the sheet's id until a
 * decision is returned. Enter is looked at both before and after the widgets run, because they may
 * use it up.
 */
#include "ui_kit/dialogs/confirm_sheet.h"

#include <algorithm>
#include <string>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/widgets/checkbox.h"
#include "ui_kit/components/text_input/text_input.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/dialog_rows.h"
#include "ui_kit/dialogs/entry_sheet_parts.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/prompt_rules.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/dialogs/typed_match.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Color32;
using toolkit::Layout;
using toolkit::Ui;
using toolkit::WidgetId;

// The confirmation's key colour: tones 0 and 1 are the strong accent.
Color32 tone_colour(const KitTheme& theme, uint8_t tone) {
    // Any other number, including one above 4, ends in the default as well.
    switch (tone) {
        case 2: return theme.success;
        case 3: return theme.warning;
        case 4: return theme.danger;
        default: return theme.accent_strong;
    }
}

// The colour of the counter and the meter: success once complete, danger on a mismatch, muted while
// nothing matches, else the tone's.
Color32 match_colour(const KitTheme& theme, const TypedMatch& match, uint8_t tone) {
    if (match.complete) return theme.success;
    if (match.mismatch) return theme.danger;
    if (match.prefix == 0) return theme.text_muted;
    return tone_colour(theme, tone);
}

// The meter's target: the matched share of the word, or on a mismatch the typed share but at least 0.14.
float match_progress(const TypedMatch& match) {
    // Counting an empty word as length 1 keeps the divisions below from dividing by zero.
    const float token = static_cast<float>(std::max<size_t>(match.token, 1));
    // For a word of 8, a matching prefix of 3 gives 0.375. A mismatch after 1 typed character
    // gives max(0.125, 0.14) = 0.14, so the danger colour is visible at once, and one after 12
    // gives 1.5, capped at 1 below.
    const float p = match.mismatch ? std::max(static_cast<float>(match.typed) / token, 0.14f)
                                   : static_cast<float>(match.prefix) / token;
    return std::min(p, 1.0f);
}

void show_match_meter(Ui& region, toolkit::Context& ctx, const KitTheme& theme, WidgetId meter_id,
                      const TypedMatch& match, uint8_t tone) {
    const toolkit::Rect strip = region.allocate_space({std::max(region.available_size().x, 60.0f), 4.0f});
    // The track is inset by half a point above and below, which leaves 3 of the strip's 4 points.
    const toolkit::Rect track{{strip.min.x, strip.min.y + 0.5f}, {strip.max.x, strip.max.y - 0.5f}};
    const Color32 track_colour = mix_colours(theme.surface, theme.border, theme.dark ? 0.42f : 0.54f);
    region.painter().rect_filled(track, toolkit::CornerRadius::same(2), track_colour);
    // The meter glides towards its target over several frames under `meter_id`; the clamp keeps
    // the fill inside the track whatever the smoothing returns.
    const float shown = std::clamp(smooth_value(ctx, meter_id, match_progress(match), 20.0f), 0.0f, 1.0f);
    const float fill = shown * (track.max.x - track.min.x);
    // A fill of up to half a point is left out. At 0.375 of a 200-point track the fill is 75
    // points wide.
    if (fill > 0.5f) {
        region.painter().rect_filled({track.min, {track.min.x + fill, track.max.y}}, toolkit::CornerRadius::same(2),
                                     match_colour(theme, match, tone));
    }
}

// The defaults describe a sheet without a word to type: nothing stands in the way of confirming,
// and no field can lose the focus.
struct ConfirmBody {
    bool matched = true;
    bool field_lost_focus = false;
};

// The title beside the kind's icon tile.
void show_confirm_title(Ui& region, const KitTheme& theme, const ConfirmKindLook& look, std::string_view title) {
    top_aligned_row(region, [&](Ui& row) {
        set_horizontal_spacing(row, 14.0f);
        IconTileSpec tile;
        tile.side = 42.0f;
        tile.tone = look.tone;
        show_icon_tile(row, theme, look.title_icon, tile);
        row.with_layout(Layout::top_down(Align::Min), [&](Ui& column) {
            // The text column asks for 80 points so that the title does not wrap into a sliver,
            // but never for more than there is.
            column.set_min_width(std::min(80.0f, column.available_size().x));
            toolkit::Label(std::string(title)).sized(16.0f).coloured(theme.text).made_strong().wrapped(true).show(column);
        });
    });
}

// The field the token is typed into, with its caption and count above and the match meter below. The
// typed text lives under `typed_key`; the field takes the focus once, which `focused_key` remembers.
ConfirmBody show_token_entry(Ui& region, toolkit::Context& ctx, const KitTheme& theme, const DialogTexts& texts,
                             const ConfirmSheet& sheet, uint8_t tone, WidgetId typed_key, WidgetId focused_key) {
    // Requires that the sheet has a token; the body closure returns before this call when it has
    // none.
    const std::string_view token = *sheet.token;
    // The field edits this local copy, which goes back to memory only when the text has changed.
    std::string typed = ctx.memory().read_or_default<std::string>(typed_key);
    TypedMatch match = match_typed_text(token, typed);
    // The caption sits above the field and is laid out before it, so count and colour come from
    // the text as it was before this frame's typing.
    const std::string count = std::to_string(match.prefix) + " / " + std::to_string(match.token);
    show_field_caption(region, fill_placeholder(texts[DialogText::TypeToConfirm], "token", token),
                       mix_colours(theme.text, theme.text_muted, 0.14f), count, match_colour(theme, match, tone));
    region.add_space(5.0f);
    TextInputOptions field;
    field.id_source = sheet.id.child("confirm-typed").value();
    field.text = &typed;
    field.placeholder = std::string(token);
    field.size = ControlSize::Medium;
    field.width = std::max(region.available_size().x, kTextInputMinWidth);
    if (match.complete) field.status = FieldStatus::valid();
    if (match.mismatch) field.status = FieldStatus::error({});
    const toolkit::Response response = show_text_input(region, field);
    if (response.changed) ctx.memory().write(typed_key, typed);
    // The focus is requested a single time. Asking again in every frame would pull it back to the
    // field and keep the user from tabbing to the buttons.
    if (!ctx.memory().read_or_default<bool>(focused_key)) {
        toolkit::request_focus(ctx, response.id);
        ctx.memory().write(focused_key, true);
    }
    // Matched again after the edit, so the meter and the confirm button follow the character typed
    // in this very frame.
    match = match_typed_text(token, typed);
    region.add_space(5.0f);
    show_match_meter(region, ctx, theme, sheet.id.child("dk-confirm-match"), match, tone);
    return {match.complete, response.lost_focus};
}

// The footer: the "Don't ask again" checkbox bound to `remember` when there is one, then confirm and
// cancel. Returns the button clicked, as the sheet's decision.
uint8_t show_confirm_footer(Ui& footer_region, const KitTheme& theme, const DialogTexts& texts,
                            const ConfirmSheet& sheet, const ConfirmKindLook& look, bool matched, bool* remember) {
    // Stays open unless a button in the row is clicked.
    uint8_t choice = kConfirmOpen;
    centred_row(footer_region, [&](Ui& row) {
        // A null `remember` means that the caller offers no such choice, and the checkbox is left
        // out.
        if (remember) {
            toolkit::Checkbox(*remember, std::string(texts[DialogText::DontAskAgain]))
                .id(sheet.id.child("dk-confirm-remember"))
                .font({12.0f, toolkit::proportional_family()})
                .text_colour(theme.text)
                .ticked_colours(theme.accent, theme.on_accent)
                .show(row);
        }
        // Destructive kinds confirm with the Danger style. In `show_confirm_cancel_footer`,
        // `matched` controls whether the confirm button can be used, and the sheet's own labels go
        // before those of the kind.
        const ControlStyle style = look.destructive ? ControlStyle::Danger : ControlStyle::Primary;
        choice = show_confirm_cancel_footer(row, sheet.confirm_label.value_or(look.confirm_label), style, matched,
                                            sheet.cancel_label.value_or(texts[DialogText::Cancel]));
    });
    return choice;
}

}  // namespace

// Supplies the defaults for each kind; the sheet's own title and confirm label replace them when
// given. Only Delete and Custom4 are destructive, and they are also the only ones with tone 4.
ConfirmKindLook confirm_kind_look(ConfirmKind kind, const DialogTexts& texts) {
    const std::string_view confirm = texts[DialogText::Confirm];
    switch (kind) {
        case ConfirmKind::Delete:
            return {texts[DialogText::DeletePermanently], texts[DialogText::Delete], 4, IconId::Trash, IconId::Trash, true};
        case ConfirmKind::Replace:
            return {texts[DialogText::ReplaceExisting], texts[DialogText::Replace], 3, IconId::Warning, IconId::FileText, false};
        case ConfirmKind::Reset:
            return {texts[DialogText::ResetToDefaults], texts[DialogText::Reset], 3, IconId::RotateClockwise, IconId::SlidersVertical, false};
        case ConfirmKind::Clear:
            return {texts[DialogText::ClearCurrentContent], texts[DialogText::ClearContent], 3, IconId::Eraser, IconId::Eraser, false};
        // The custom kinds have no wording of their own, so the plain confirm text serves as both
        // title and button label.
        case ConfirmKind::Custom0: return {confirm, confirm, 0, IconId::Info, IconId::Tag, false};
        case ConfirmKind::Custom2: return {confirm, confirm, 2, IconId::CheckCircle, IconId::Tag, false};
        case ConfirmKind::Custom3: return {confirm, confirm, 3, IconId::Warning, IconId::Warning, false};
        case ConfirmKind::Custom4: return {confirm, confirm, 4, IconId::Alert, IconId::Alert, true};
        // A kind not listed above is shown with tone 1, which is the strong accent.
        default: return {confirm, confirm, 1, IconId::Info, IconId::Tag, false};
    }
}

void show_tone_callout(Ui& region, const KitTheme& theme, IconId glyph, Color32 icon_colour, std::string_view text) {
    show_detail_panel(region, theme, [&](Ui& panel) {
        panel.set_min_width(panel.available_size().x);
        top_aligned_row(panel, [&](Ui& row) {
            set_horizontal_spacing(row, 9.0f);
            const toolkit::Rect square = row.allocate_space({17.0f, 17.0f});
            // Centres the 14.5-point icon in its 17-point square: (17 − 14.5) ÷ 2 = 1.25 on each
            // side.
            const float inset = (17.0f - 14.5f) / 2.0f;
            paint_icon(glyph, row.painter(), {{square.min.x + inset, square.min.y + inset},
                                              {square.max.x - inset, square.max.y - inset}}, icon_colour);
            row.with_layout(Layout::top_down(Align::Min), [&](Ui& column) {
                column.set_min_width(std::min(80.0f, column.available_size().x));
                toolkit::Label(std::string(text)).sized(13.0f).coloured(theme.text).wrapped(true).show(column);
            });
        });
    });
}

// Runs in a fixed order: note Enter, present the sheet, weigh the outcomes, then clear the memory
// once a decision goes out.
uint8_t present_confirm_sheet(toolkit::Context& ctx, const ConfirmSheet& sheet, bool* remember) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    const ConfirmKindLook look = confirm_kind_look(sheet.kind, texts);
    // Both keys derive from the sheet's id, so sheets with different ids keep separate typed texts
    // and focus notes.
    const WidgetId typed_key = sheet.id.child("dk-confirm-typed");
    const WidgetId focused_key = sheet.id.child("dk-confirm-focused");
    // Noted before any widget runs, because the text field may use up the press and give up its
    // focus; the submit test below needs to know that it happened.
    const bool enter_seen = plain_enter_pressed(ctx);
    // When Enter cancels, no focused button may turn the press into a confirmation: it is taken first.
    const bool enter_cancelled = sheet.enter_cancels && take_plain_enter(ctx);

    SheetSpec spec;
    spec.tone_or_corner_close = 1;
    spec.sheet_id = sheet.id;
    spec.close_label = sheet.cancel_label.value_or(texts[DialogText::Cancel]);
    // Must be the same id that `start_shake` is given below, so that a refused Enter shakes this
    // sheet.
    spec.shake_key = sheet.id;
    spec.width = 472.0f;

    // The body runs before the footer: the footer gates confirm on this frame's match.
    bool matched = !sheet.token.has_value();
    const auto body = [&](Ui& region, const SheetEntrance&) {
        show_confirm_title(region, theme, look, sheet.title.value_or(look.title));
        region.add_space(12.0f);
        // An empty detail is treated like a missing one, so neither the callout nor its gap
        // appears.
        if (sheet.detail && !sheet.detail->empty()) {
            // Tone 0 is shown with a muted icon here, although `tone_colour` would give it the
            // strong accent.
            const Color32 icon_colour = look.tone == 0 ? theme.text_muted : tone_colour(theme, look.tone);
            show_tone_callout(region, theme, look.detail_icon, icon_colour, *sheet.detail);
            region.add_space(12.0f);
        }
        toolkit::Label(std::string(sheet.message))
            .sized(13.0f)
            .coloured(mix_colours(theme.text, theme.text_muted, 0.25f))
            .wrapped(true)
            .show(region);
        if (!sheet.token) return ConfirmBody{};
        region.add_space(14.0f);
        const ConfirmBody out = show_token_entry(region, ctx, theme, texts, sheet, look.tone, typed_key, focused_key);
        // Copied to the outer local because the footer closure cannot see the body's return value.
        matched = out.matched;
        return out;
    };
    uint8_t choice = kConfirmOpen;
    const auto footer = [&](Ui& footer_region) {
        choice = show_confirm_footer(footer_region, theme, texts, sheet, look, matched, remember);
    };
    const SheetOutcome<ConfirmBody> outcome = present_dialog_sheet(ctx, spec, body, footer);

    // Enter submits in three ways: it was taken up front to cancel, it is still unused after the
    // sheet has run, or it was seen at the start and the text field lost its focus in this frame.
    // Taking it only after the sheet gives a focused button the first chance at it.
    const bool submit = enter_cancelled || take_plain_enter(ctx) || (enter_seen && outcome.value.field_lost_focus);
    uint8_t decision = choice;
    // A clicked button outranks a close request, which in turn outranks Enter.
    if (decision == kConfirmOpen && outcome.close_requested) decision = kConfirmCancelled;
    if (decision == kConfirmOpen && submit) {
        // With the word "DELETE" and only "DEL" typed, Enter neither accepts nor cancels: the
        // match is incomplete, so the sheet shakes and stays open.
        if (sheet.enter_cancels) decision = kConfirmCancelled;
        else if (outcome.value.matched) decision = kConfirmAccepted;
        else start_shake(ctx, sheet.id);
    }
    const uint8_t returned = latch_decision(ctx, sheet.id.child("dk-confirm-decision"), kConfirmOpen, decision);
    // Clearing depends on the value actually returned. The next opening then starts with an empty
    // field that takes the focus again, while an undecided frame keeps the typed text.
    if (returned != kConfirmOpen) {
        ctx.memory().remove<std::string>(typed_key);
        ctx.memory().remove<bool>(focused_key);
    }
    return returned;
}

}  // namespace veltrane::ui_kit
