#pragma once
// The studio toolbar's Reference, Match tone and Undo/Redo buttons and the report's apply button. Each runs
// in a scope region of its own that it disables when the button is not available (greyed, no clicks). The
// toolbar acts on the returned responses; the apply button queues its action itself. UI thread.
#include <string>
#include <string_view>

#include "app/state/ui_action.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {

// A ghost, medium text button with the icon before the translated label.
ui_kit::ButtonSpec toolbar_spec(ui_kit::LanguageCode language, std::string_view key, ui_kit::IconId icon,
                                bool selected);
// The toolbar's glyph-only form: ghost, 28 × 28 in every theme, no mark; `label` is its tooltip and
// accessible name. `toolbar_icon` labels it with the translated catalogue key.
ui_kit::IconButtonOptions toolbar_icon_options(std::string label, ui_kit::IconId icon, bool selected);
toolkit::Response toolbar_icon(toolkit::Ui& scope, ui_kit::LanguageCode language, std::string_view key,
                               ui_kit::IconId icon, bool selected);

// The toolbar's text-mode specs: ghost, medium, with the icon before the translated label.
ui_kit::ButtonSpec reference_button_spec(ui_kit::LanguageCode language, bool selected);
ui_kit::ButtonSpec match_tone_button_spec(ui_kit::LanguageCode language);

// Text mode: the toolbar's `spec`; icon mode: a 28-point icon button labelled "Reference", selected with
// `selected` (also while disabled).
toolkit::Response toolbar_reference_button(toolkit::Ui& scope, const ui_kit::ButtonSpec& spec, bool text_mode,
                                           ui_kit::LanguageCode language, bool selected, bool enabled);

// As the Reference button, labelled "Match tone", and never selected.
toolkit::Response toolbar_match_tone_button(toolkit::Ui& scope, const ui_kit::ButtonSpec& spec, bool text_mode,
                                            ui_kit::LanguageCode language, bool enabled);

// Undo or Redo: an icon button with the icon, labelled by the catalogue key ("Undo", "Redo").
toolkit::Response toolbar_history_button(toolkit::Ui& scope, bool enabled, ui_kit::IconId icon,
                                         ui_kit::LanguageCode language, std::string_view key);

// The report's apply button: `spec` with `hover_text` as its tooltip; a click (pointer or keyboard) queues
// one `KeepProposal`.
toolkit::Response assist_apply_button(toolkit::Ui& scope, const ui_kit::ButtonSpec& spec, const std::string& hover_text,
                                      UiActions& actions, bool enabled);

}  // namespace veltrane
