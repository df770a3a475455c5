/*
 * Lays out the library pane's header row and its empty state, both redrawn each frame from values
 * the pane owns. The row runs the pane's buttons first and then looks at the `search_open` flag,
 * so a button that flips the flag changes what appears beside it in the same frame. The query and
 * the flag are used through their pointers while the search is open, and the flag and `button_row`
 * on each call, so these must be set.
 */
#include "app/views/library/library_header.h"

#include <algorithm>
#include <cmath>

#include "app/text/app_catalog.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/components/search_field/search_field.h"

namespace veltrane {

using ui_kit::IconId;

namespace {

constexpr float kMinimumWidth = 72.0f;

// `opened`: the field shows for the first time since the search opened; it takes the keyboard then, so that
// what a person types goes into it rather than to the studio's shortcuts.
toolkit::Response search_field(toolkit::Ui& row, const LibraryHeader& header, bool opened) {
    ui_kit::SearchFieldOptions options;
    const float available = row.available_size().x;
    // A width of 50 becomes 72 and 150 stays 150; a negative width leaves the field's own default.
    if (available >= 0.0f) options.width = std::max(available, kMinimumWidth);
    options.id_source = toolkit::WidgetId::from_text("filter").value();
    options.text = header.query;
    options.placeholder = header.placeholder;
    options.clear_label = header.clear_label;
    options.accessible_label = header.placeholder;
    options.size_class = ui_kit::ControlSize::Medium;
    const ui_kit::SearchFieldOutput field = ui_kit::search_field_input(row, options);
    // The opening frame brings no click on the field itself, so `opened` asks for the focus as
    // well.
    if (field.response.clicked || opened) toolkit::request_focus(row.ctx(), field.response.id);
    // Leaving an empty field closes the search; emptying it with the clear button keeps it open.
    if (header.query->empty() && field.response.lost_focus && !field.cleared) *header.search_open = false;
    return field.response;
}

}  // namespace

ui_kit::SelectOptions group_select_options(float available, bool bordered) {
    ui_kit::SelectOptions options;
    // An infinite width, as in an unbounded layout, keeps the default widths. Otherwise 150 points
    // give a 150-point select with a 184-point popup, and 300 give 300 and 244.
    if (std::isfinite(available)) {
        options.width = std::max(available, kMinimumWidth);
        options.popup_width = std::clamp(available, 184.0f, 244.0f);
    }
    options.id_salt = toolkit::WidgetId::from_text("group").value();
    options.max_popup_height = 452.0f;
    options.keyboard = true;
    options.variant = bordered ? 0 : 1;
    options.size = ui_kit::ControlSize::Medium;
    options.icon = IconId::Filter;
    return options;
}

LibraryHeaderResult library_header_row(toolkit::Ui& region, const LibraryHeader& header) {
    region.set_item_spacing({1.0f, 4.0f});
    // Read before the buttons run, since they may set the flag; the two readings together tell the
    // search field that it has just opened.
    const bool search_was_open = *header.search_open;
    LibraryHeaderResult result;
    result.response = region.scope([&](toolkit::Ui& buttons) {
        header.button_row(buttons);
        // Sensed after the buttons are laid out, so that the rectangle covers the space they took.
        return buttons.interact(buttons.min_rect(), buttons.id(), toolkit::Sense::hover());
    }).second;
    if (*header.search_open) {
        result.response = search_field(region, header, !search_was_open);
    } else if (!header.groups.empty()) {
        // Checked before the index reaches the select; the pane relies on this when it passes the
        // list's size for an unknown section.
        if (*header.group >= header.groups.size()) *header.group = 0;
        std::optional<size_t> selection = *header.group;
        result.response = ui_kit::show_select(region, group_select_options(region.available_size().x, header.bordered),
                                              selection, header.groups);
        if (selection) *header.group = *selection;
        result.group_changed = result.response.changed;
    }
    return result;
}

bool library_empty_state(toolkit::Ui& region, bool save_form, ui_kit::LanguageCode language, UiActions& actions) {
    const std::string_view key = save_form ? "Save preset" : "Clear search";
    ui_kit::IconButtonOptions options;
    options.label = std::string(translate_app_text(language, key));
    options.glyph = save_form ? IconId::FolderPlus : IconId::Search;
    options.style = ui_kit::ControlStyle::Ghost;
    options.size = ui_kit::IconButtonSize::Medium;
    const bool clicked = ui_kit::icon_button(region, options).clicked;
    if (clicked && save_form) actions.push_back(ui_action::OpenPresetSheet{});
    region.add_space(5.0f);
    toolkit::label(region, std::string(translate_app_text(language, save_form ? "Save preset" : "No results")));
    // A save click is already queued as an action and answers false; true is left for the click
    // that should reset the filter.
    return clicked && !save_form;
}

}  // namespace veltrane
