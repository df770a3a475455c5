#include "ui_kit/dialogs/unsaved_changes_sheet.h"

#include <algorithm>
#include <optional>
#include <string>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/widgets/spinner.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/badge/badge.h"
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

bool take_save_shortcut(toolkit::Context& ctx) {
    return ctx.input().consume_key(toolkit::Modifiers::with_ctrl(), Key::S) > 0;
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
    bool save_keys = false;
    bool enter = false;
    const auto take_keys = [&] {
        save_keys = sheet.can_save && take_save_shortcut(ctx);
        enter = take_plain_enter(ctx);
    };
    if (keys_apply && !user_focus) take_keys();
    const std::string_view default_save = sheet.save_as                            ? texts[DialogText::SaveAs]
                                          : sheet.kind == UnsavedQuestion::Closing ? texts[DialogText::SaveAndClose]
                                                                                   : texts[DialogText::SaveAndContinue];
    const std::string_view save_label = sheet.save_label.value_or(default_save);
    const std::string_view discard_label = sheet.discard_label.value_or(texts[DialogText::DiscardChanges]);
    const std::string_view keep_label = sheet.keep_label.value_or(texts[DialogText::KeepEditing]);

    SheetSpec spec;
    spec.tone_or_corner_close = sheet.saving ? 0 : 1;
    spec.sheet_id = sheet.id;
    spec.close_label = keep_label;
    spec.width = 496.0f;
    spec.close_on_backdrop = !sheet.saving;
    spec.close_on_escape = !sheet.saving;

    const auto body = [&](Ui& region, const SheetEntrance&) {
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
        if (sheet.document) {
            region.add_space(14.0f);
            show_detail_panel(region, theme, [&](Ui& panel) {
                centred_row(panel, [&](Ui& row) {
                    const std::string badge(*sheet.document);
                    if (sheet.file_name) {
                        const toolkit::FontId badge_font{11.0f, {}};
                        const float badge_width = measure_text(row.painter(), badge, badge_font);
                        const float max_name = std::max(row.available_size().x - (badge_width + 32.0f) - 26.0f, 80.0f);
                        file_name_chip(row, std::string(*sheet.file_name), theme.text, theme.text_muted, max_name, badge);
                    } else {
                        show_badge(row, BadgeSpec{badge, BadgeKind::Neutral});
                    }
                });
            });
        }
        if (sheet.saving) {
            region.add_space(12.0f);
            centred_row(region, [&](Ui& row) {
                set_horizontal_spacing(row, 8.0f);
                toolkit::Spinner{toolkit::kSpinnerSize, theme.text_muted}.show(row);
                toolkit::Label(std::string(texts[DialogText::SavingChanges])).sized(12.5f).coloured(theme.text_muted).show(row);
            });
        }
    };
    uint8_t choice = kUnsavedOpen;
    std::optional<toolkit::Response> keep_response;
    ButtonSpec discard;
    discard.label = std::string(discard_label);
    discard.style = sheet.can_save ? ControlStyle::DangerSoft : ControlStyle::Danger;
    ButtonSpec keep;
    keep.label = std::string(keep_label);
    ButtonSpec save;
    save.label = std::string(save_label);
    save.style = ControlStyle::Primary;
    save.leading_icon = kUnsavedSaveIcon;
    constexpr float kButtonGap = 8.0f;
    const auto save_and_keep = [&](Ui& row) {
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            set_horizontal_spacing(end, kButtonGap);
            if (show_button(end, save).clicked) choice = kUnsavedSave;
            keep_response = show_button(end, keep);
        });
    };
    const auto footer = [&](Ui& footer_region) {
        const auto width_of = [&](const ButtonSpec& button) {
            return button_layout(button, footer_region, theme, theme.text).widths.width;
        };
        const float one_row = sheet.can_save ? width_of(discard) + width_of(keep) + width_of(save) + 2.0f * kButtonGap
                                             : width_of(discard) + width_of(keep) + kButtonGap;
        if (one_row > footer_region.available_size().x) {
            // Long translations: one column of full-width buttons, the way on first, discarding last; a row
            // with one button left over would read as a separate choice.
            footer_region.with_layout(Layout::top_down(Align::Min), [&](Ui& column) {
                column.set_item_spacing({column.item_spacing().x, kButtonGap});
                for (ButtonSpec* button : {&save, &keep, &discard}) button->fill_width = true;
                if (sheet.can_save && show_button(column, save).clicked) choice = kUnsavedSave;
                keep_response = show_button(column, keep);
                if (show_button(column, discard).clicked) choice = kUnsavedDiscard;
            });
            return;
        }
        if (!sheet.can_save) {
            centred_row(footer_region, [&](Ui& row) {
                row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
                    set_horizontal_spacing(end, kButtonGap);
                    keep_response = show_button(end, keep);
                    if (show_button(end, discard).clicked) choice = kUnsavedDiscard;
                });
            });
            return;
        }
        centred_row(footer_region, [&](Ui& row) {
            set_horizontal_spacing(row, kButtonGap);
            if (show_button(row, discard).clicked) choice = kUnsavedDiscard;
            save_and_keep(row);
        });
    };
    const SheetOutcome<std::monostate> outcome = present_dialog_sheet(ctx, spec, body, footer);
    if (keep_response) {
        if (keep_response->clicked) choice = kUnsavedKeepEditing;
        ctx.memory().write(keep_key, keep_response->id.value());
        if (!ctx.memory().read_or_default<bool>(opened_key)) {
            toolkit::request_focus(ctx, keep_response->id);
            ctx.memory().write(opened_key, true);
        }
    }
    if (keys_apply && user_focus) take_keys();

    uint8_t decision = kUnsavedOpen;
    if (choice != kUnsavedOpen || sheet.saving) {
        decision = choice;
    } else if (popup_open) {
        decision = outcome.close_requested ? kUnsavedKeepEditing : kUnsavedOpen;
    } else if (sheet.can_save) {
        if (save_keys || enter) decision = kUnsavedSave;
        else if (outcome.close_requested) decision = kUnsavedKeepEditing;
    } else if (enter || outcome.close_requested) {
        decision = kUnsavedKeepEditing;
    }
    const uint8_t returned = latch_decision(ctx, sheet.id.child("decision"), kUnsavedOpen, decision);
    if (returned != kUnsavedOpen) {
        ctx.memory().remove<bool>(opened_key);
        ctx.memory().remove<uint64_t>(keep_key);
    }
    return returned;
}

}  // namespace veltrane::ui_kit
