#pragma once
// The hardware look of each controls page: a face name (the decorative family of its plate and faces),
// body, ink, accent and glow colours and two style numbers; the kit theme a page's widgets draw with; and
// the scope that makes that theme current for everything drawn inside it. UI thread.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "studio_kit/components/instrument/hardware_skin.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

struct StageStyle {
    std::string_view face_name;  // "digital", "serif", "script" or "barlow"
    toolkit::Color32 body;
    toolkit::Color32 ink;
    toolkit::Color32 accent;
    toolkit::Color32 glow;
    uint8_t style_number_1 = 0;
    uint8_t style_number_2 = 0;
};

// The style of a stage tab: 0 Tone, 1 Contour, 2 Dynamics, 3 Colour, 4 Image, 5 Limit, 6 Overview; a
// higher tab fails a check.
StageStyle stage_style(uint8_t tab);

// The studio theme (dark when the ink's red is at least 126) with surface = body, text = ink, muted text
// and border the ink 13 % and 73 % toward the body, subtle fill the body 12 % toward the ink, and the
// strong accent the glow (dark) or the accent (light).
ui_kit::KitTheme stage_theme(const StageStyle& style);

// What the kit's hardware painters read of a style: ticks in the ink, pointer, marker, arc and lamp in the
// glow, and the second style number as the switch model.
studio_kit::HardwareSkin stage_hardware_skin(const StageStyle& style);

// A copy of the region's style with the theme's visuals, for the scope below.
toolkit::StyleHandle stage_theme_style(const toolkit::Ui& region, const ui_kit::KitTheme& theme);

// Runs the body in a child region that draws with the theme: its style is a copy of the region's with the
// theme's visuals, and it carries the theme as its scoped theme, so `theme_for_ui` inside finds it first.
// Scopes nest: the innermost theme holds. Returns what the body returned (std::monostate for none).
template <typename F>
auto with_scoped_stage_theme(toolkit::Ui& region, const ui_kit::KitTheme& theme, F&& body) {
    toolkit::StyleHandle style = stage_theme_style(region, theme);
    return ui_kit::with_scoped_theme(region, theme, style, [&](toolkit::Ui& child) {
        child.set_style(style);
        return toolkit::run_content(body, child);
    });
}

}  // namespace veltrane
