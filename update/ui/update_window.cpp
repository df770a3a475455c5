/*
 * Draws one frame of the update window from the status and texts passed in, and returns what the
 * user did. The status picks the header from a table and the footer's main button through one
 * function; the body draws the status part and the switch. Clicks are appended as actions to lists
 * the caller owns and closing is a flag, so nothing here is carried over to the next frame.
 */
#include "update/ui/update_window.h"

#include <array>
#include <string>

#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/modal/modal.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/toggle.h"
#include "update/ui/square_icon.h"
#include "update/ui/update_status_box.h"

namespace veltrane::update {

using toolkit::Ui;
using ui_kit::HeaderTone;
using ui_kit::IconId;

namespace {

// The table below is indexed by the variant's index, so its rows must stay in the order of
// `UpdateStatus`. Its size follows the variant, but a row left out would leave zero values at the
// end without a compile error.
struct StatusHeader {
    IconId icon;
    HeaderTone tone;
};

// By status number, Idle to Incomplete.
constexpr std::array<StatusHeader, std::variant_size_v<UpdateStatus>> kHeaders{{
    {IconId::CloudDownload, HeaderTone::Accent},
    {IconId::CloudDownload, HeaderTone::Accent},
    {IconId::CheckCircle, HeaderTone::Success},
    {IconId::Download, HeaderTone::Accent},
    {IconId::Download, HeaderTone::Accent},
    {IconId::Download, HeaderTone::Accent},
    {IconId::Download, HeaderTone::Accent},
    {IconId::CheckCircle, HeaderTone::Success},
    {IconId::Alert, HeaderTone::Danger},
    {IconId::Alert, HeaderTone::Warning},
}};

struct MainButton {
    UpdateText text;
    IconId icon;
    DialogAction action;
};

// `Checking`, `Downloading`, `Installing` and `Done` end in nullopt, so the footer then holds just
// the close button. A kind added to `UpdateStatus` would land there too until it is listed here.
std::optional<MainButton> main_button(const UpdateStatus& status) {
    if (const auto* available = std::get_if<Available>(&status))
        return MainButton{UpdateText::DownloadUpdate, IconId::Download, DownloadUpdate{available->record}};
    if (const auto* ready = std::get_if<Ready>(&status))
        return MainButton{UpdateText::InstallUpdate, IconId::Download, InstallUpdate{ready->record, ready->installer_path}};
    if (std::holds_alternative<Idle>(status) || std::holds_alternative<UpToDate>(status) ||
        std::holds_alternative<Failed>(status) || std::holds_alternative<Incomplete>(status))
        return MainButton{UpdateText::CheckForUpdates, IconId::RotateClockwise, CheckNow{}};
    return std::nullopt;
}

}  // namespace

void draw_automatic_row(Ui& region, bool automatic, const UpdateTexts& texts, UpdateDialogEvents& actions) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(region);
    const toolkit::Vec2 size{region.available_size().x, 28.0f};
    region.allocate_ui_with_layout(size, toolkit::Layout::left_to_right(toolkit::Align::Center), [&](Ui& row) {
        ui_kit::set_horizontal_spacing(row, 10.0f);
        draw_square_icon(row, IconId::Clock, 15.0f, theme.text_muted);
        const std::string label(texts[UpdateText::Automatic]);
        toolkit::Label(label).sized(13.0f).coloured(theme.text).show(row);
        row.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& right) {
            // A local variable: a flip is reported as 1 or 0 and the caller's setting stays as it
            // was, to be passed in anew on a later frame.
            bool value = automatic;
            if (ui_kit::show_toggle(right, {label, value, ui_kit::ControlSize::Auto, false}).changed)
                actions.push_back(SetAutomatic{static_cast<uint8_t>(value ? 1 : 0)});
        });
        row.set_min_width(size.x);
    });
}

void draw_update_footer(Ui& region, const UpdateStatus& status, std::string_view close_label, const UpdateTexts& texts,
                        UpdateDialogEvents& actions, bool& close_requested) {
    // One row of medium buttons at the right, the main button outermost.
    const toolkit::Vec2 size{region.available_size().x, 28.0f};
    // Right to left, the first button drawn lies furthest right. With no main button, the close
    // button takes that place.
    region.allocate_ui_with_layout(size, toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& row) {
        ui_kit::set_horizontal_spacing(row, 8.0f);
        if (const std::optional<MainButton> main = main_button(status)) {
            ui_kit::ButtonSpec spec;
            spec.label = std::string(texts[main->text]);
            spec.size = ui_kit::ControlSize::Medium;
            spec.style = ui_kit::ControlStyle::Primary;
            spec.leading_icon = main->icon;
            if (ui_kit::show_button(row, spec).clicked) actions.push_back(main->action);
        }
        ui_kit::ButtonSpec close;
        close.label = std::string(close_label);
        close.size = ui_kit::ControlSize::Medium;
        close.style = ui_kit::ControlStyle::Secondary;
        // Set to true but never reset here, so the caller has to start it at false.
        if (ui_kit::show_button(row, close).clicked) close_requested = true;
    });
}

ui_kit::DialogHeader update_window_header(const UpdateStatus& status, std::string_view running_version,
                                          const UpdateTexts& texts, std::string_view close_label) {
    // Example: `Failed` is alternative 8, which gives the alert icon in the danger tone.
    const StatusHeader header = kHeaders[status.index()];
    return {std::string(texts[UpdateText::Title]), std::string(close_label), version_tag(running_version), header.icon,
            header.tone, true};
}

void draw_update_body(Ui& region, std::string_view running_version, bool automatic, const UpdateStatus& status,
                      const UpdateTexts& texts, UpdateDialogEvents& actions) {
    region.set_item_spacing({region.item_spacing().x, 14.0f});
    // Without this test, `Idle` would leave a divider with nothing above it.
    if (!std::holds_alternative<Idle>(status)) {
        draw_update_status(region, status, running_version, texts, actions);
        ui_kit::show_divider(region, ui_kit::theme_for_ui(region));
    }
    draw_automatic_row(region, automatic, texts, actions);
}

UpdateWindowResult show_update_window(toolkit::Context& ctx, toolkit::WidgetId id, std::string_view running_version,
                                      bool automatic, const UpdateStatus& status, const UpdateTexts& texts) {
    // Comes from the kit's catalogue in the context's active language, while `texts` is whatever
    // record the caller chose; the record of another language would give a window in two
    // languages.
    const std::string close_label(ui_kit::translate_kit_key(ui_kit::active_language(ctx), "window.close"));
    ui_kit::ModalOptions options;
    options.id = id;
    options.header = update_window_header(status, running_version, texts, close_label);
    options.width = 420.0f;
    options.close_on_escape = true;
    options.close_on_scrim = true;

    UpdateWindowResult result;
    UpdateDialogEvents footer_actions;
    bool close_pressed = false;
    // Both callbacks capture locals by reference and their results are read right after the call,
    // so this relies on the modal running them before it returns.
    const ui_kit::ModalResult modal = ui_kit::show_modal(
        ctx, options, [&](Ui& body) { draw_update_body(body, running_version, automatic, status, texts, result.actions); },
        [&](Ui& footer) { draw_update_footer(footer, status, close_label, texts, footer_actions, close_pressed); });
    // The footer's actions are collected apart and appended here, which keeps the body's first
    // even if the modal were to run the footer's callback earlier.
    result.actions.insert(result.actions.end(), footer_actions.begin(), footer_actions.end());
    result.close_requested = modal.close_requested || close_pressed;
    return result;
}

}  // namespace veltrane::update
