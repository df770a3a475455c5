#include "ui_kit/dialogs/unsaved_changes_sheet.h"

#include <algorithm>
#include <optional>
#include <string>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/widgets/spinner.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/badge.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/dialog_rows.h"
#include "ui_kit/dialogs/entry_sheet_parts.h"
#include "ui_kit/dialogs/file_name_chip.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/dialogs/prompt_rules.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Key;
using toolkit::Layout;
using toolkit::Ui;

constexpr IconId kUnsavedSaveIcon = IconId::Save;
constexpr IconId kQuestionIcon = IconId::Warning;
constexpr float kUnsavedButtonGap = 8.0f;

bool take_save_shortcut(toolkit::Context& ctx) {
    return ctx.input().consume_key(toolkit::Modifiers::with_ctrl(), Key::S) > 0;
}

// The sheet's keys of this pass: Ctrl+S (only with a direct save) and a plain Enter.
struct UnsavedKeys {
    bool save = false;
    bool enter = false;
};

UnsavedKeys take_unsaved_keys(toolkit::Context& ctx, const UnsavedChangesSheet& sheet) {
    UnsavedKeys keys;
    keys.save = sheet.can_save && take_save_shortcut(ctx);
    keys.enter = take_plain_enter(ctx);
    return keys;
}

// The footer's three buttons, discarding in the danger style: soft beside a save, strong when it is the
// only way on.
struct UnsavedButtons {
    ButtonSpec discard;
    ButtonSpec keep;
    ButtonSpec save;
};

UnsavedButtons unsaved_buttons(const UnsavedChangesSheet& sheet, const DialogTexts& texts) {
    const std::string_view default_save = sheet.save_as                            ? texts[DialogText::SaveAs]
                                          : sheet.kind == UnsavedQuestion::Closing ? texts[DialogText::SaveAndClose]
                                                                                   : texts[DialogText::SaveAndContinue];
    UnsavedButtons buttons;
    buttons.discard.label = std::string(sheet.discard_label.value_or(texts[DialogText::DiscardChanges]));
    buttons.discard.style = sheet.can_save ? ControlStyle::DangerSoft : ControlStyle::Danger;
    buttons.keep.label = std::string(sheet.keep_label.value_or(texts[DialogText::KeepEditing]));
    buttons.save.label = std::string(sheet.save_label.value_or(default_save));
    buttons.save.style = ControlStyle::Primary;
    buttons.save.leading_icon = kUnsavedSaveIcon;
    return buttons;
}

// What the footer's buttons did this pass: the button clicked (keep editing aside), and the keep button's
// response, which the sheet focuses when it opens.
struct UnsavedFooterClicks {
    uint8_t choice = kUnsavedOpen;
    std::optional<toolkit::Response> keep;
};

// The question beside its icon, and under it what happens to the edits.
void show_unsaved_question(Ui& region, const KitTheme& theme, const UnsavedChangesSheet& sheet,
                           const DialogTexts& texts) {
    top_aligned_row(region, [&](Ui& row) {
        set_horizontal_spacing(row, 14.0f);
        IconTileSpec tile;
        tile.side = 42.0f;
        tile.tone = kToneWarning;
        show_icon_tile(row, theme, kQuestionIcon, tile);
        const float text_width = std::max(row.available_size().x - 32.0f, 160.0f);
        row.allocate_ui_with_layout({text_width, 0.0f}, Layout::top_down(Align::Min), [&](Ui& column) {
            column.set_min_width(text_width);
            toolkit::Label(unsaved_changes_question(sheet, texts)).sized(16.5f).coloured(theme.text).made_strong().wrapped(true).show(column);
            column.add_space(5.0f);
            const DialogText detail = sheet.can_save ? DialogText::EditsWillBeLost : DialogText::WorkspaceHasUnsavedEdits;
            toolkit::Label(std::string(texts[detail])).sized(12.5f).coloured(theme.text_muted).wrapped(true).show(column);
        });
    });
}

// The document in a framed panel: its file name chip with the badge, or the badge alone.
void show_unsaved_document(Ui& region, const KitTheme& theme, std::string_view document,
                           std::optional<std::string_view> file_name) {
    show_detail_panel(region, theme, [&](Ui& panel) {
        centred_row(panel, [&](Ui& row) {
            const std::string badge(document);
            if (file_name) {
                const toolkit::FontId badge_font{11.0f, {}};
                const float badge_width = measure_text(row.painter(), badge, badge_font);
                const float max_name = std::max(row.available_size().x - (badge_width + 32.0f) - 26.0f, 80.0f);
                file_name_chip(row, std::string(*file_name), theme.text, theme.text_muted, max_name, badge);
            } else {
                show_badge(row, BadgeSpec{badge, BadgeKind::Neutral});
            }
        });
    });
}

void show_saving_note(Ui& region, const KitTheme& theme, const DialogTexts& texts) {
    centred_row(region, [&](Ui& row) {
        set_horizontal_spacing(row, 8.0f);
        toolkit::Spinner{toolkit::kSpinnerSize, theme.text_muted}.show(row);
        toolkit::Label(std::string(texts[DialogText::SavingChanges])).sized(12.5f).coloured(theme.text_muted).show(row);
    });
}

// Whether the footer's buttons fit one row, 8 points apart (the save button only with a direct save).
bool unsaved_buttons_fit_row(Ui& footer_region, const KitTheme& theme, const UnsavedButtons& buttons, bool can_save) {
    const auto width_of = [&](const ButtonSpec& button) {
        return button_layout(button, footer_region, theme, theme.text).widths.width;
    };
    const float one_row = can_save ? width_of(buttons.discard) + width_of(buttons.keep) + width_of(buttons.save) +
                                         2.0f * kUnsavedButtonGap
                                   : width_of(buttons.discard) + width_of(buttons.keep) + kUnsavedButtonGap;
    return one_row <= footer_region.available_size().x;
}

// Long translations: one column of full-width buttons, the way on first, discarding last; a row with one
// button left over would read as a separate choice.
void show_unsaved_button_column(Ui& footer_region, UnsavedButtons buttons, bool can_save, UnsavedFooterClicks& clicks) {
    footer_region.with_layout(Layout::top_down(Align::Min), [&](Ui& column) {
        column.set_item_spacing({column.item_spacing().x, kUnsavedButtonGap});
        for (ButtonSpec* button : {&buttons.save, &buttons.keep, &buttons.discard}) button->fill_width = true;
        if (can_save && show_button(column, buttons.save).clicked) clicks.choice = kUnsavedSave;
        clicks.keep = show_button(column, buttons.keep);
        if (show_button(column, buttons.discard).clicked) clicks.choice = kUnsavedDiscard;
    });
}

// Without a direct save: keep editing and discarding together at the right.
void show_unsaved_buttons_without_save(Ui& footer_region, const UnsavedButtons& buttons, UnsavedFooterClicks& clicks) {
    centred_row(footer_region, [&](Ui& row) {
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            set_horizontal_spacing(end, kUnsavedButtonGap);
            clicks.keep = show_button(end, buttons.keep);
            if (show_button(end, buttons.discard).clicked) clicks.choice = kUnsavedDiscard;
        });
    });
}

// Discarding at the left, apart from keep editing and saving at the right.
void show_unsaved_buttons_apart(Ui& footer_region, const UnsavedButtons& buttons, UnsavedFooterClicks& clicks) {
    centred_row(footer_region, [&](Ui& row) {
        set_horizontal_spacing(row, kUnsavedButtonGap);
        if (show_button(row, buttons.discard).clicked) clicks.choice = kUnsavedDiscard;
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            set_horizontal_spacing(end, kUnsavedButtonGap);
            if (show_button(end, buttons.save).clicked) clicks.choice = kUnsavedSave;
            clicks.keep = show_button(end, buttons.keep);
        });
    });
}

// The sheet gives its focus to keep editing the first time its button shows, and remembers the button's
// id, so that a focus elsewhere reads as the user's own.
void focus_keep_editing_once(toolkit::Context& ctx, const toolkit::Response& keep, toolkit::WidgetId keep_key,
                             toolkit::WidgetId opened_key) {
    ctx.memory().write(keep_key, keep.id.value());
    if (!ctx.memory().read_or_default<bool>(opened_key)) {
        toolkit::request_focus(ctx, keep.id);
        ctx.memory().write(opened_key, true);
    }
}

// The pass's decision: a click decides first (and alone while saving); over a popup only closing keeps
// editing; with a direct save Ctrl+S and Enter save; without one Enter keeps editing; closing keeps editing.
uint8_t unsaved_decision(const UnsavedChangesSheet& sheet, uint8_t choice, bool popup_open, bool close_requested,
                         UnsavedKeys keys) {
    if (choice != kUnsavedOpen || sheet.saving) return choice;
    if (popup_open) return close_requested ? kUnsavedKeepEditing : kUnsavedOpen;
    if (sheet.can_save) {
        if (keys.save || keys.enter) return kUnsavedSave;
        return close_requested ? kUnsavedKeepEditing : kUnsavedOpen;
    }
    return keys.enter || close_requested ? kUnsavedKeepEditing : kUnsavedOpen;
}

}  // namespace

std::string unsaved_changes_question(const UnsavedChangesSheet& sheet, const DialogTexts& texts) {
    switch (sheet.kind) {
        case UnsavedQuestion::Closing:
            return fill_placeholder(texts[DialogText::SaveBeforeClosing], "product", sheet.name);
        case UnsavedQuestion::Opening: return std::string(texts[DialogText::SaveBeforeOpening]);
        case UnsavedQuestion::NewDocument: return std::string(texts[DialogText::SaveBeforeNew]);
        case UnsavedQuestion::Switching:
            return fill_placeholder(texts[DialogText::SaveBeforeSwitching], "target", sheet.name);
        case UnsavedQuestion::Custom: break;
    }
    return std::string(sheet.custom_title.value_or(std::string_view()));
}

uint8_t present_unsaved_changes_sheet(toolkit::Context& ctx, const UnsavedChangesSheet& sheet) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    const bool popup_open = toolkit::any_popup_open(ctx);
    // The toolkit hands an opening modal's focus to its first button, here the discard button, at the
    // first key press: a stray Enter must never throw the edits away, so the sheet gives its focus to keep
    // editing, and reads the sheet's keys before any button unless the user moved the focus on.
    const toolkit::WidgetId opened_key = sheet.id.child("dk-unsaved-opened");
    const toolkit::WidgetId keep_key = sheet.id.child("dk-unsaved-keep");
    const auto keep_id = ctx.memory().read<uint64_t>(keep_key);
    const auto focused_before = toolkit::focused_id_last_pass(ctx);
    const bool user_focus = focused_before && (!keep_id || focused_before->value() != *keep_id);
    const bool keys_apply = !popup_open && !sheet.saving;
    UnsavedKeys keys;
    if (keys_apply && !user_focus) keys = take_unsaved_keys(ctx, sheet);
    const UnsavedButtons buttons = unsaved_buttons(sheet, texts);

    SheetSpec spec;
    spec.tone_or_corner_close = sheet.saving ? 0 : 1;
    spec.sheet_id = sheet.id;
    spec.close_label = buttons.keep.label;
    spec.width = 496.0f;
    spec.close_on_backdrop = !sheet.saving;
    spec.close_on_escape = !sheet.saving;

    const auto body = [&](Ui& region, const SheetEntrance&) {
        show_unsaved_question(region, theme, sheet, texts);
        if (sheet.document) {
            region.add_space(14.0f);
            show_unsaved_document(region, theme, *sheet.document, sheet.file_name);
        }
        if (sheet.saving) {
            region.add_space(12.0f);
            show_saving_note(region, theme, texts);
        }
    };
    UnsavedFooterClicks clicks;
    const auto footer = [&](Ui& footer_region) {
        if (!unsaved_buttons_fit_row(footer_region, theme, buttons, sheet.can_save)) {
            show_unsaved_button_column(footer_region, buttons, sheet.can_save, clicks);
        } else if (!sheet.can_save) {
            show_unsaved_buttons_without_save(footer_region, buttons, clicks);
        } else {
            show_unsaved_buttons_apart(footer_region, buttons, clicks);
        }
    };
    const SheetOutcome<std::monostate> outcome = present_dialog_sheet(ctx, spec, body, footer);
    if (clicks.keep) {
        if (clicks.keep->clicked) clicks.choice = kUnsavedKeepEditing;
        focus_keep_editing_once(ctx, *clicks.keep, keep_key, opened_key);
    }
    if (keys_apply && user_focus) keys = take_unsaved_keys(ctx, sheet);

    const uint8_t decision = unsaved_decision(sheet, clicks.choice, popup_open, outcome.close_requested, keys);
    const uint8_t returned = latch_decision(ctx, sheet.id.child("decision"), kUnsavedOpen, decision);
    if (returned != kUnsavedOpen) {
        ctx.memory().remove<bool>(opened_key);
        ctx.memory().remove<uint64_t>(keep_key);
    }
    return returned;
}

}  // namespace veltrane::ui_kit
