#pragma once
// Modifier keys. `command` is the platform's primary modifier: on Linux it is Ctrl, so a held Ctrl sets
// both `ctrl` and `command`. `mac_cmd` (the Mac Command key) is never set on this platform.

#include <string>

#include "toolkit/input/key.h"

namespace veltrane::toolkit {

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;
    bool command = false;

    static constexpr Modifiers none() { return {}; }
    static constexpr Modifiers with_ctrl() { return {false, true, false, false, true}; }
    static constexpr Modifiers with_shift() { return {false, false, true, false, false}; }
    static constexpr Modifiers with_alt() { return {true, false, false, false, false}; }
    constexpr Modifiers plus(Modifiers other) const {
        return {alt || other.alt, ctrl || other.ctrl, shift || other.shift, mac_cmd || other.mac_cmd,
                command || other.command};
    }

    bool is_none() const { return !alt && !ctrl && !shift && !mac_cmd && !command; }
    // Logical matching of a held set against a wanted set: Alt and Shift must agree, and Ctrl and the
    // command modifier count as one key (either held satisfies either wanted).
    bool matches_logically(Modifiers wanted) const;

    friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

// The shortcut text: modifiers as words, then the key's name, joined by "+" ("Ctrl+Shift+O",
// "Ctrl+Down").
std::string format_shortcut(Modifiers modifiers, Key key);

}  // namespace veltrane::toolkit
