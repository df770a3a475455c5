#pragma once
// The display text of a keyboard shortcut, as the kit button, menu rows and report views show it: the
// toolkit's shortcut text with the arrow keys drawn as the kit's own glyphs and keys the toolkit writes as
// a symbol written by name. Keeps no state.
#include <string>

#include "toolkit/context.h"
#include "toolkit/input/key.h"
#include "toolkit/input/modifiers.h"

namespace veltrane::ui_kit {

struct KeyShortcut {
    toolkit::Modifiers modifiers;
    toolkit::Key key = toolkit::Key::A;
    friend bool operator==(const KeyShortcut&, const KeyShortcut&) = default;
};

// `ctx` is the context the text is shown in (the toolkit's shortcut text takes the platform from it).
std::string shortcut_label(const toolkit::Context& ctx, const KeyShortcut& shortcut);

}  // namespace veltrane::ui_kit
