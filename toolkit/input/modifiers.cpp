/*
 * Compares held modifiers with wanted ones and writes shortcuts as text in a fixed order: Ctrl,
 * Cmd, Alt, Shift, key.
 */
#include "toolkit/input/modifiers.h"

namespace veltrane::toolkit {

bool Modifiers::matches_logically(Modifiers wanted) const {
    return alt == wanted.alt && shift == wanted.shift &&
           (ctrl || command || mac_cmd) == (wanted.ctrl || wanted.command || wanted.mac_cmd);
}

std::string format_shortcut(Modifiers modifiers, Key key) {
    std::string text;
    // Either flag gives one "Ctrl+", since a held Ctrl sets both.
    if (modifiers.ctrl || modifiers.command) text += "Ctrl+";
    if (modifiers.mac_cmd) text += "Cmd+";
    if (modifiers.alt) text += "Alt+";
    if (modifiers.shift) text += "Shift+";
    text += key_name(key);
    return text;
}

}  // namespace veltrane::toolkit
