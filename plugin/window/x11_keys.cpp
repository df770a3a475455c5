/*
 * Maps keysyms and event state masks to the toolkit's keys and modifiers, keeping no state between
 * calls. Runs of consecutive keysyms are converted by their offset from the first one; the rest
 * are searched for in a table.
 */
#include "plugin/window/x11_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <utility>

namespace veltrane::plugin {

namespace {

using toolkit::Key;

// The size must match the number of entries: a larger one would add zero-filled pairs, and keysym
// 0 would then find a key.
constexpr std::array<std::pair<std::uint32_t, Key>, 37> kKeysyms{{
    {XKB_KEY_BackSpace, Key::Backspace},  {XKB_KEY_Tab, Key::Tab},
    {XKB_KEY_Return, Key::Enter},         {XKB_KEY_KP_Enter, Key::Enter},
    {XKB_KEY_Escape, Key::Escape},        {XKB_KEY_space, Key::Space},
    {XKB_KEY_Prior, Key::PageUp},         {XKB_KEY_Next, Key::PageDown},
    {XKB_KEY_End, Key::End},              {XKB_KEY_Home, Key::Home},
    {XKB_KEY_Left, Key::ArrowLeft},       {XKB_KEY_Up, Key::ArrowUp},
    {XKB_KEY_Right, Key::ArrowRight},     {XKB_KEY_Down, Key::ArrowDown},
    {XKB_KEY_Insert, Key::Insert},        {XKB_KEY_Delete, Key::Delete},
    {XKB_KEY_minus, Key::Minus},          {XKB_KEY_KP_Subtract, Key::Minus},
    {XKB_KEY_period, Key::Period},        {XKB_KEY_KP_Decimal, Key::Period},
    {XKB_KEY_slash, Key::Slash},          {XKB_KEY_KP_Divide, Key::Slash},
    {XKB_KEY_semicolon, Key::Semicolon},  {XKB_KEY_equal, Key::Equals},
    {XKB_KEY_comma, Key::Comma},          {XKB_KEY_grave, Key::Backtick},
    {XKB_KEY_bracketleft, Key::OpenBracket}, {XKB_KEY_bracketright, Key::CloseBracket},
    {XKB_KEY_backslash, Key::Backslash},  {XKB_KEY_apostrophe, Key::Quote},
    // The keypad's keys without Num Lock.
    {XKB_KEY_KP_Prior, Key::PageUp},      {XKB_KEY_KP_Next, Key::PageDown},
    {XKB_KEY_KP_Home, Key::Home},         {XKB_KEY_KP_End, Key::End},
    {XKB_KEY_KP_Insert, Key::Insert},     {XKB_KEY_KP_Delete, Key::Delete},
    {XKB_KEY_KP_Space, Key::Space},
}};

// Relies on the toolkit's enumerators being consecutive from `first`. XKB_KEY_c is 2 past
// XKB_KEY_a, so it gives the key two after Key::A. The range checks in key_for_keysym keep the
// offset within its run.
Key offset_key(Key first, std::uint32_t offset) {
    return static_cast<Key>(static_cast<std::uint32_t>(first) + offset);
}

}  // namespace

std::optional<toolkit::Key> key_for_keysym(std::uint32_t keysym) noexcept {
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return offset_key(Key::Num0, keysym - XKB_KEY_0);
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) return offset_key(Key::Num0, keysym - XKB_KEY_KP_0);
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return offset_key(Key::A, keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return offset_key(Key::A, keysym - XKB_KEY_A);
    // The toolkit's keys end at F20.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F20) return offset_key(Key::F1, keysym - XKB_KEY_F1);
    for (const auto& [sym, key] : kKeysyms) {
        if (sym == keysym) return key;
    }
    return std::nullopt;
}

// Reads just three bits; Caps Lock, Num Lock, the pointer buttons and the group have no effect.
// For example, 0x14 (Control and Mod2) sets ctrl and command and leaves shift and alt false.
toolkit::Modifiers modifiers_of_state(std::uint16_t state) noexcept {
    constexpr std::uint16_t kShift = 1u << 0;
    constexpr std::uint16_t kControl = 1u << 2;
    constexpr std::uint16_t kMod1 = 1u << 3;
    toolkit::Modifiers modifiers;
    modifiers.shift = (state & kShift) != 0;
    modifiers.ctrl = (state & kControl) != 0;
    modifiers.command = modifiers.ctrl;
    modifiers.alt = (state & kMod1) != 0;
    return modifiers;
}

}  // namespace veltrane::plugin
