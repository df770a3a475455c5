#pragma once
// The toolkit's meaning of X11 key and pointer state: keys by the keysym of the key's unshifted level, and the
// modifiers of an event's state mask. Only numbers go in, so the tables are checked without a display.

#include <cstdint>
#include <optional>

#include "toolkit/input/key.h"
#include "toolkit/input/modifiers.h"

namespace veltrane::plugin {

// The key of a keysym: editing and cursor keys, digits (also on the keypad), letters of either case, the
// punctuation keys and F1 to F20. Every other keysym (also KP_Multiply, KP_Add and F21 to F24) gives none.
std::optional<toolkit::Key> key_for_keysym(std::uint32_t keysym) noexcept;

// Shift, Control (which also sets command) and Mod1 (alt) of a state mask; mac command is never set.
toolkit::Modifiers modifiers_of_state(std::uint16_t state) noexcept;

}  // namespace veltrane::plugin
