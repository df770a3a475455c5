/*
 * Builds the option lists of the language, buffer and device selects and turns the picked position
 * back into a value. The order of each list is therefore a contract: a change in a list builder
 * must be matched in the select that reads its index. All three go through show_select_clamped and
 * act only when its response is marked changed. The language select queues an action, while the
 * other two write through a reference and leave it to the caller to notice the difference.
 */
#include "app/views/preferences/preference_selects.h"

#include <algorithm>
#include <iterator>

#include "app/text/app_catalog.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "studio_kit/components/analysis/option_words.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/i18n/plural_forms.h"

namespace veltrane {
namespace {

constexpr auto kUnavailableIcon = ui_kit::IconId::Warning;

// The salt is derived from the parent id, so the two device selects, which share one id text, stay
// apart as long as their row ids differ.
ui_kit::SelectOptions preference_description(std::string_view id_text, toolkit::WidgetId parent, float width) {
    ui_kit::SelectOptions description;
    description.width = width;
    description.id_salt = parent.child(id_text).value();
    description.max_popup_height = kPreferencePopupLimit;
    description.size = ui_kit::SelectSize::Medium;
    return description;
}

ui_kit::SelectOption labelled_select(std::string label, ui_kit::IconId icon = ui_kit::kNoIconId) {
    ui_kit::SelectOption option;
    option.label = std::move(label);
    option.icon = icon;
    return option;
}

}  // namespace

toolkit::Response show_select_clamped(toolkit::Ui& region, const ui_kit::SelectOptions& description, size_t& index,
                                      std::span<const ui_kit::SelectOption> options) {
    // Clamps only what is displayed: index 9 with three options shows option 2, while the caller's
    // index stays 9 until a pick is accepted.
    const size_t shown = options.empty() ? 0 : std::min(index, options.size() - 1);
    std::optional<size_t> selection = shown;
    toolkit::Response response = ui_kit::show_select(region, description, selection, options);
    const bool picked = response.changed;
    // The kit's flag is replaced by a stricter one. It is set again only when the pick lies inside
    // the list and differs from the caller's index, so callers can test it alone and then use the
    // index without a range check. With no options, no pick can pass.
    response.changed = false;
    if (picked && selection && *selection < options.size() && *selection != index) {
        index = *selection;
        response.changed = true;
    }
    return response;
}

std::vector<ui_kit::SelectOption> language_options() {
    std::vector<ui_kit::SelectOption> options;
    // Each language by its own name, never translated.
    for (const ui_kit::Language& language : ui_kit::LANGUAGES) {
        options.push_back(labelled_select(std::string(language.own_name)));
    }
    return options;
}

std::string buffer_size_label(ui_kit::LanguageCode language, uint32_t frames) {
    // The whole singular and plural pattern is translated first; format_count then chooses the
    // form for the number and fills it in.
    return ui_kit::format_count(language, frames, translate_app_text(language, "{count} sample|{count} samples"));
}

std::vector<ui_kit::SelectOption> buffer_options(ui_kit::LanguageCode language) {
    std::vector<ui_kit::SelectOption> options;
    for (const uint32_t frames : kBufferSizes) options.push_back(labelled_select(buffer_size_label(language, frames)));
    return options;
}

std::vector<ui_kit::SelectOption> device_options(ui_kit::LanguageCode language, const std::optional<std::string>& device,
                                                 std::span<const std::string> names) {
    // Positions matter to device_select: 0 is the default, 1 to n are the names in their given
    // order, and n + 1, if present, is the unavailable device. With two names and an unlisted
    // device the list has four options, the last at 3.
    std::vector<ui_kit::SelectOption> options{labelled_select(app_text(language, "System default"))};
    std::ranges::move(studio_kit::select_options_from_names(names), std::back_inserter(options));
    // Appended last so the listed names keep their positions. While names is still empty, a device
    // that is set also lands here.
    if (device && std::ranges::find(names, *device) == names.end())
        options.push_back(labelled_select(app_text(language, "Device unavailable") + " \u00B7 " + *device, kUnavailableIcon));
    return options;
}

void language_select(ui_kit::LanguageCode language, UiActions& actions, toolkit::Ui& region) {
    const std::vector<ui_kit::SelectOption> options = language_options();
    // The language code doubles as the option index, which is why the list must stay in code order
    // and why the index can be cast straight back below.
    size_t index = language < options.size() ? language : 0;
    const auto description = preference_description("vlt.language", region.id(), kPreferenceSelectWidth);
    if (veltrane::show_select_clamped(region, description, index, options).changed)
        actions.push_back(ui_action::SetLanguage{static_cast<ui_kit::LanguageCode>(index)});
}

void buffer_select(toolkit::Ui& region, ui_kit::LanguageCode language, uint32_t& frames) {
    const std::vector<ui_kit::SelectOption> options = buffer_options(language);
    const auto* found = std::ranges::find(kBufferSizes, frames);
    // A count of 512 gives position 3. A count of 500 is not in the list and gives 0, but frames
    // keeps 500 until a different entry is picked.
    size_t index = found == std::end(kBufferSizes) ? 0 : static_cast<size_t>(found - std::begin(kBufferSizes));
    const auto description = preference_description("vlt.buffer", region.id(), kPreferenceSelectWidth);
    const toolkit::Response response = veltrane::show_select_clamped(region, description, index, options);
    toolkit::show_hover_text(region, response,
                             app_text(language, "Increase for smoother playback. Decrease for less input delay."));
    if (response.changed) frames = kBufferSizes[index];
}

void device_select(toolkit::Ui& region, toolkit::WidgetId row_id, ui_kit::LanguageCode language,
                   std::optional<std::string>& device, std::span<const std::string> names) {
    const std::vector<ui_kit::SelectOption> options = device_options(language, device, names);
    size_t index = 0;
    if (device) {
        const auto found = std::ranges::find(names, *device);
        // The default entry shifts the names by one: the second name is option 2 and is read back
        // below as names[1]. An unlisted device takes the last option, which device_options added
        // for exactly this case.
        index = found == names.end() ? options.size() - 1 : 1 + static_cast<size_t>(found - names.begin());
    }
    // Follows the available room up to 248 but never goes below 72: room for 200 gives 200, room
    // for 50 still gives 72.
    const float width = std::max(std::min(kPreferenceSelectWidth, region.available_size().x), 72.0f);
    if (!veltrane::show_select_clamped(region, preference_description("vlt.devices", row_id, width), index, options).changed)
        return;
    // The unavailable entry's index is names.size() + 1, so it passes neither test and the stored
    // device is kept.
    if (index == 0)
        device.reset();
    else if (index <= names.size())
        device = names[index - 1];
}

void use_preference_selects(SettingsSheetRows& rows) {
    rows.language_row = [](toolkit::Ui& region, const StudioView& view, UiActions& actions) {
        language_select(view.language, actions, region);
    };
    rows.device_row = [](toolkit::Ui& region, const DeviceRowContext& context) {
        // The untranslated row key feeds the id, so the output and input selects differ and a
        // language change does not alter their ids.
        device_select(region, region.id().child(context.key), context.language, *context.selection, context.devices);
    };
    rows.buffer_row = [](toolkit::Ui& region, const StudioView& view, uint32_t& frames) {
        buffer_select(region, view.language, frames);
    };
}

}  // namespace veltrane
