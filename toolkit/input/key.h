#pragma once
// Logical keys (what the key means in the current keyboard layout), their names and their display
// symbols.

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrane::toolkit {

enum class Key : uint8_t {
    ArrowDown, ArrowLeft, ArrowRight, ArrowUp,
    Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End, PageUp, PageDown,
    Copy, Cut, Paste,
    Colon, Comma, Backslash, Slash, Pipe, Questionmark, Exclamationmark, OpenBracket, CloseBracket,
    OpenCurlyBracket, CloseCurlyBracket, Backtick, Minus, Period, Plus, Equals, Semicolon, Quote,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20,
};

inline constexpr int kKeyCount = static_cast<int>(Key::F20) + 1;

// The key's name: "Down", "Comma", "PageUp", "A", "1", "F5".
std::string_view key_name(Key key);
// A symbol where the key has one ("⏷" for the down arrow, "," for Comma, "+" for Plus), else its name.
// The arrow symbols are the toolkit's own; the UI kit shows arrows with glyphs of its own.
std::string_view key_symbol_or_name(Key key);
// The key of a name as key_name writes it; none for an unknown name.
std::optional<Key> key_from_name(std::string_view name);

}  // namespace veltrane::toolkit
