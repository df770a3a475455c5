#pragma once
// The display text of a keyboard shortcut, as the kit button, menu rows, report views and the shortcuts sheet
// show it: modifiers and key joined by "+", with the key names each language prints on its keys from the kit
// catalogue ("Strg+Umschalt+S", "Strg+Komma", "Leertaste"), the arrow keys drawn as the kit's own glyphs and
// other keys the toolkit writes as a symbol written by name. Keeps no state.
#include <string>

#include "toolkit/input/key.h"
#include "toolkit/input/modifiers.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

struct KeyShortcut {
    toolkit::Modifiers modifiers;
    toolkit::Key key = toolkit::Key::A;
    friend bool operator==(const KeyShortcut&, const KeyShortcut&) = default;
};

// The shortcut's text in the language (none reads as English).
std::string shortcut_label(LanguageCode language, const KeyShortcut& shortcut);

}  // namespace veltrane::ui_kit
