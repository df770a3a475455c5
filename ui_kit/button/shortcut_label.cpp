/*
 * Builds the readable form of a key combination, with the held modifiers in a fixed order and the
 * key last. shortcut_label takes the catalogue of the language once, appends each modifier with
 * its plus sign, and lets key_text choose between a glyph, a translated name and the toolkit's own
 * name.
 */
#include "ui_kit/button/shortcut_label.h"

#include <string_view>

#include "ui_kit/i18n/kit_catalog.h"

namespace veltrane::ui_kit {
namespace {

// The key's own text: the kit's arrow glyphs, the language's name for the keys whose name it translates,
// the toolkit's name for every other key.
std::string_view key_text(const TextCatalog& kit, toolkit::Key key) {
    switch (key) {
        case toolkit::Key::ArrowDown: return "\u2193";
        case toolkit::Key::ArrowLeft: return "\u2190";
        case toolkit::Key::ArrowRight: return "\u2192";
        case toolkit::Key::ArrowUp: return "\u2191";
        case toolkit::Key::Space: return translate_text(kit, "keyboard.space");
        case toolkit::Key::Enter: return translate_text(kit, "keyboard.enter");
        case toolkit::Key::Comma: return translate_text(kit, "keyboard.comma");
        default: return toolkit::key_name(key);
    }
}

}  // namespace

std::string shortcut_label(LanguageCode language, const KeyShortcut& shortcut) {
    const TextCatalog kit = kit_catalog(language);
    const toolkit::Modifiers& held = shortcut.modifiers;
    std::string text;
    // Each modifier brings its own trailing plus, so a shortcut without modifiers is just the
    // key's name.
    const auto add_modifier = [&](std::string_view name) { text.append(name).push_back('+'); };
    // Both flags share one label, so a shortcut with ctrl and command set shows it once.
    if (held.ctrl || held.command) add_modifier(translate_text(kit, "keyboard.ctrl"));
    if (held.mac_cmd) add_modifier("Cmd");
    if (held.alt) add_modifier(translate_text(kit, "keyboard.alt"));
    if (held.shift) add_modifier(translate_text(kit, "keyboard.shift"));
    text.append(key_text(kit, shortcut.key));
    return text;
}

}  // namespace veltrane::ui_kit
