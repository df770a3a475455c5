/*
 * Builds the toolbar's buttons and shows them either as labelled buttons or as icons alone. The
 * spec functions prepare a labelled button ahead of time; the show functions receive that spec and
 * use it in text mode, or build an icon button from the same catalogue key and icon. Each show
 * function that takes an enabled flag sets it on the scope before drawing and does not set it
 * back, so the scope passed in should be the button's own.
 */
#include "app/views/common/toolbar_buttons.h"

#include "app/text/app_catalog.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"

namespace veltrane {

using ui_kit::IconId;

ui_kit::ButtonSpec toolbar_spec(ui_kit::LanguageCode language, std::string_view key, IconId icon, bool selected) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(translate_app_text(language, key));
    spec.selected = selected;
    spec.size = ui_kit::ControlSize::Medium;
    spec.style = ui_kit::ControlStyle::Ghost;
    spec.leading_icon = icon;
    return spec;
}

// Takes a label that is already translated, unlike toolbar_spec, which looks its key up itself.
ui_kit::IconButtonOptions toolbar_icon_options(std::string label, IconId icon, bool selected) {
    ui_kit::IconButtonOptions options;
    options.label = std::move(label);
    options.glyph = icon;
    options.selected = selected;
    options.style = ui_kit::ControlStyle::Ghost;
    options.size = ui_kit::IconButtonSize::Medium;
    return options;
}

toolkit::Response toolbar_icon(toolkit::Ui& scope, ui_kit::LanguageCode language, std::string_view key, IconId icon,
                               bool selected) {
    return ui_kit::icon_button(scope,
                               toolbar_icon_options(std::string(translate_app_text(language, key)), icon, selected));
}

ui_kit::ButtonSpec reference_button_spec(ui_kit::LanguageCode language, bool selected) {
    return toolbar_spec(language, "Reference", IconId::FileAudio, selected);
}

ui_kit::ButtonSpec match_tone_button_spec(ui_kit::LanguageCode language) {
    return toolbar_spec(language, "Match tone", IconId::LevelBars, false);
}

toolkit::Response toolbar_reference_button(toolkit::Ui& scope, const ui_kit::ButtonSpec& spec, bool text_mode,
                                           ui_kit::LanguageCode language, bool selected, bool enabled) {
    scope.set_enabled(enabled);
    // In text mode label and selection come from the spec, and the language and selected arguments
    // go unused. The icon below uses those two and ignores the spec.
    if (text_mode) return ui_kit::show_button(scope, spec);
    return toolbar_icon(scope, language, "Reference", IconId::FileAudio, selected);
}

toolkit::Response toolbar_match_tone_button(toolkit::Ui& scope, const ui_kit::ButtonSpec& spec, bool text_mode,
                                            ui_kit::LanguageCode language, bool enabled) {
    scope.set_enabled(enabled);
    if (!text_mode) return toolbar_icon(scope, language, "Match tone", IconId::LevelBars, false);
    // The spec is const, so a copy is changed. The button then shows unselected whatever the
    // caller's spec says, matching the icon form.
    ui_kit::ButtonSpec unselected = spec;
    unselected.selected = false;
    return ui_kit::show_button(scope, unselected);
}

toolkit::Response toolbar_history_button(toolkit::Ui& scope, bool enabled, IconId icon, ui_kit::LanguageCode language,
                                         std::string_view key) {
    scope.set_enabled(enabled);
    // The caller supplies icon and key, so one function can serve several history buttons. None of
    // them shows as selected.
    return toolbar_icon(scope, language, key, icon, false);
}

toolkit::Response assist_apply_button(toolkit::Ui& scope, const ui_kit::ButtonSpec& spec, const std::string& hover_text,
                                      UiActions& actions, bool enabled) {
    scope.set_enabled(enabled);
    const toolkit::Response response = ui_kit::show_button(scope, spec);
    toolkit::show_hover_text(scope, response, hover_text);
    // The click only queues the action; carrying it out is left to whoever reads the list.
    if (response.clicked) actions.push_back(ui_action::KeepProposal{});
    return response;
}

}  // namespace veltrane
