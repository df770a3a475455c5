#pragma once
// The colours of a push-style control per style and state, computed from the theme, and the one
// keyboard rule all activatable kit controls share.

#include <cstdint>
#include <optional>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class ControlStyle : uint8_t { Primary = 0, Secondary = 1, Ghost = 2, DangerSoft = 3, Danger = 4 };

struct ControlColours {
    bool show_border = false;
    toolkit::Color32 border;
    toolkit::Color32 fill;
    toolkit::Color32 hover_fill;
    toolkit::Color32 content;  // label and icon
    friend bool operator==(const ControlColours&, const ControlColours&) = default;
};

// A tint applies to Secondary and Ghost only; the selected flag means nothing to Primary, DangerSoft
// and Danger.
ControlColours control_colours(const KitTheme& theme, ControlStyle style, bool selected,
                               std::optional<toolkit::Color32> tint);

// After a control handled its response: when it has keyboard focus and was clicked this frame (by the
// pointer or by the keyboard), this frame's Space and Enter presses without modifiers leave the input, so
// no other widget or shortcut sees the key that activated it.
void consume_activation_keys(toolkit::Ui& region, const toolkit::Response& response);

}  // namespace veltrane::ui_kit
