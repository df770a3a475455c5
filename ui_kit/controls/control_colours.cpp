/*
 * Works out a control's colours from the theme by blending, and removes the keys that activated a
 * focused control. The colour choice runs from special to general: a tinted neutral style returns
 * first, then a selected neutral one, and the rest goes through the per-style switch.
 */
#include "ui_kit/controls/control_colours.h"

#include "toolkit/ui/focus.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

using toolkit::Color32;

ControlColours control_colours(const KitTheme& t, ControlStyle style, bool selected, std::optional<Color32> tint) {
    const bool dark = t.dark;
    const auto by_mode = [dark](float in_dark, float in_light) { return dark ? in_dark : in_light; };
    ControlColours c;
    const bool neutral = style == ControlStyle::Secondary || style == ControlStyle::Ghost;
    // Tested before the selected case, so a selected control with a tint shows the tint and not
    // the accent.
    if (neutral && tint) {
        Color32 m = mix_colours(t.raised, t.text, by_mode(0.045f, 0.012f));
        if (selected) m = mix_colours(m, *tint, by_mode(0.14f, 0.09f));
        c.fill = m;
        // Blends on top of m, which already holds the tint when selected, so hovering deepens a
        // selected control further.
        c.hover_fill = mix_colours(m, *tint, by_mode(0.125f, 0.065f));
        c.show_border = true;
        c.border = toolkit::scale_colour(t.border, 0.69f);
        c.content = selected ? *tint : t.text;
        return c;
    }
    if (neutral && selected) {
        c.fill = mix_colours(t.accent_tint, t.accent_strong, by_mode(0.09f, 0.05f));
        c.hover_fill = mix_colours(c.fill, t.accent_strong, 0.065f);
        c.content = t.accent_strong;
        return c;
    }
    switch (style) {
        case ControlStyle::Secondary:
            c.fill = dark ? mix_colours(t.raised, t.text, 0.048f) : t.raised;
            // The dark theme sets the control off by a lightly blended fill instead of a border.
            c.show_border = !dark;
            c.hover_fill = mix_colours(t.hover_fill, t.text, 0.055f);
            c.border = t.border;
            c.content = t.text;
            break;
        case ControlStyle::Ghost:
            c.fill = Color32::transparent();
            c.hover_fill = t.hover_fill;
            c.content = t.text;
            break;
        case ControlStyle::DangerSoft:
            c.fill = mix_colours(t.raised, t.danger, by_mode(0.14f, 0.08f));
            c.hover_fill = mix_colours(t.raised, t.danger, by_mode(0.22f, 0.14f));
            c.content = t.danger;
            break;
        case ControlStyle::Danger: {
            // The dark theme uses a fixed red here, so changing the theme's danger colour affects
            // this style only in light mode.
            const Color32 base = dark ? Color32::from_rgb(0xC4, 0x26, 0x22) : t.danger;
            c.fill = base;
            c.hover_fill = shade_colour(base, true, 0.08f);
            c.content = Color32::from_rgb(255, 255, 255);
            break;
        }
        case ControlStyle::Primary:
            c.fill = t.accent;
            c.hover_fill = shade_colour(t.accent, true, by_mode(0.10f, 0.08f));
            c.content = t.on_accent;
            break;
    }
    return c;
}

void consume_activation_keys(toolkit::Ui& region, const toolkit::Response& response) {
    toolkit::Context& ctx = region.ctx();
    // Without focus the keys stay: a pointer click on this control must not swallow a Space typed
    // in the same frame for the widget that has focus.
    if (!response.clicked || !toolkit::has_focus(ctx, response.id)) return;
    ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Space);
    ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Enter);
}

}  // namespace veltrane::ui_kit
