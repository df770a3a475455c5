#include "ui_kit/button/shortcut_label.h"

#include <string_view>

namespace veltrane::ui_kit {
namespace {

// The kit's arrow glyphs; every other key is shown by its name.
std::string_view kit_key_glyph(toolkit::Key key) {
    switch (key) {
        case toolkit::Key::ArrowDown: return "\u2193";
        case toolkit::Key::ArrowLeft: return "\u2190";
        case toolkit::Key::ArrowRight: return "\u2192";
        case toolkit::Key::ArrowUp: return "\u2191";
        default: return toolkit::key_name(key);
    }
}

bool replace_ending(std::string& text, std::string_view ending, std::string_view replacement) {
    if (ending.empty() || !std::string_view(text).ends_with(ending)) return false;
    text.replace(text.size() - ending.size(), ending.size(), replacement);
    return true;
}

}  // namespace

std::string shortcut_label(const toolkit::Context&, const KeyShortcut& shortcut) {
    const std::string_view glyph = kit_key_glyph(shortcut.key);
    std::string text = toolkit::format_shortcut(shortcut.modifiers, shortcut.key);
    const std::string_view symbol = toolkit::key_symbol_or_name(shortcut.key);
    if (symbol == glyph) return text;
    if (!replace_ending(text, symbol, glyph)) replace_ending(text, toolkit::key_name(shortcut.key), glyph);
    return text;
}

}  // namespace veltrane::ui_kit
