/*
 * Translates keys to names and display symbols, and names back to keys, through one table indexed
 * by the key's numeric value. Lookup by key is a direct index, while lookup by name scans the
 * rows.
 */
#include "toolkit/input/key.h"

#include <array>

namespace veltrane::toolkit {
namespace {

struct KeyText {
    std::string_view name;
    std::string_view symbol;  // empty: the key is shown by its name
};

// Rows must follow the order of the Key enum, since a row's position is its key: ArrowDown is 0
// and finds "Down", Escape is 4. Too many rows fail to compile, but a missing one leaves an empty
// name at the end and shifts the keys after the gap.
constexpr std::array<KeyText, kKeyCount> kKeyTexts = {{
    {"Down", "\u23F7"}, {"Left", "\u23F4"}, {"Right", "\u23F5"}, {"Up", "\u23F6"},
    {"Escape", ""}, {"Tab", ""}, {"Backspace", ""}, {"Enter", ""}, {"Space", ""}, {"Insert", ""},
    {"Delete", ""}, {"Home", ""}, {"End", ""}, {"PageUp", ""}, {"PageDown", ""},
    {"Copy", ""}, {"Cut", ""}, {"Paste", ""},
    {"Colon", ":"}, {"Comma", ","}, {"Backslash", "\\"}, {"Slash", "/"}, {"Pipe", "|"},
    {"Questionmark", "?"}, {"Exclamationmark", "!"}, {"OpenBracket", "["}, {"CloseBracket", "]"},
    {"OpenCurlyBracket", "{"}, {"CloseCurlyBracket", "}"}, {"Backtick", "`"}, {"Minus", "-"},
    {"Period", "."}, {"Plus", "+"}, {"Equals", "="}, {"Semicolon", ";"}, {"Quote", "'"},
    {"0", ""}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""},
    {"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}, {"G", ""}, {"H", ""}, {"I", ""},
    {"J", ""}, {"K", ""}, {"L", ""}, {"M", ""}, {"N", ""}, {"O", ""}, {"P", ""}, {"Q", ""}, {"R", ""},
    {"S", ""}, {"T", ""}, {"U", ""}, {"V", ""}, {"W", ""}, {"X", ""}, {"Y", ""}, {"Z", ""},
    {"F1", ""}, {"F2", ""}, {"F3", ""}, {"F4", ""}, {"F5", ""}, {"F6", ""}, {"F7", ""}, {"F8", ""},
    {"F9", ""}, {"F10", ""}, {"F11", ""}, {"F12", ""}, {"F13", ""}, {"F14", ""}, {"F15", ""},
    {"F16", ""}, {"F17", ""}, {"F18", ""}, {"F19", ""}, {"F20", ""},
}};

}  // namespace

std::string_view key_name(Key key) { return kKeyTexts[static_cast<size_t>(key)].name; }

std::string_view key_symbol_or_name(Key key) {
    const KeyText& text = kKeyTexts[static_cast<size_t>(key)];
    // Comma gives ",", while Escape has no symbol and gives "Escape".
    return text.symbol.empty() ? text.name : text.symbol;
}

std::optional<Key> key_from_name(std::string_view name) {
    for (size_t i = 0; i < kKeyTexts.size(); ++i) {
        // The match is exact, case included, and uses the table's names: "Down" finds ArrowDown,
        // but "down" and "ArrowDown" find nothing.
        if (kKeyTexts[i].name == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace veltrane::toolkit
