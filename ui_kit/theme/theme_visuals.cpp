/*
 * Translates between a KitTheme and a toolkit Style in both directions. Writing goes through
 * apply_theme_visuals, which builds fresh visuals and then sets spacing and motion; the menu
 * functions lay their own settings over a style. Reading goes through theme_from_visuals, which
 * takes the tokens from the fields they are written to. rebase_theme compares two styles and moves
 * over what changed between them. The two directions share their field choices, so a token written
 * to another field must also be read from there in both reading functions.
 */
#include "ui_kit/theme/theme_visuals.h"

#include <limits>

#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Stroke;
using toolkit::Style;
using toolkit::Visuals;

// With all colour channels at zero, premultiplying changes nothing, so the alpha alone sets how
// dark the shadow is.
constexpr Color32 black(uint8_t alpha) { return Color32::from_premultiplied(0, 0, 0, alpha); }

// The accent tint of a palette: 14 % of the accent over the surface in dark themes, 8 % in light ones.
float tint_share(bool dark) { return dark ? 0.14f : 0.08f; }

// The override wins over the stroke colour. apply_theme_visuals sets both to the theme's text, so
// either source gives the same answer for a style it wrote.
Color32 text_of(const Visuals& v) { return v.override_text_color.value_or(v.widgets.noninteractive.fg_stroke.color); }

// Without an explicit weak colour the result follows text_of, so a change of body text alone also
// moves the muted token in rebase_theme.
Color32 weak_text_of(const Visuals& v) {
    return v.weak_text_color ? *v.weak_text_color : toolkit::scale_colour(text_of(v), v.weak_text_alpha);
}

// An animation time that is not a number leaves motion on.
bool motion_off(float animation_time) { return animation_time <= 0.0f; }

// Expects visuals that already hold the toolkit defaults, since fields left unwritten keep them;
// the noninteractive corner radius, for one, is touched for square corners but not for rounded
// ones.
void write_widget_states(const KitTheme& t, Visuals& v, bool square) {
    const CornerRadius widget_corners = CornerRadius::same(square ? 0 : 6);
    auto& w = v.widgets;
    w.noninteractive.bg_stroke = {1.0f, t.border};
    w.noninteractive.fg_stroke = {1.0f, t.text};
    if (square) w.noninteractive.corner_radius = {};

    w.inactive.bg_fill = t.surface;
    w.inactive.weak_bg_fill = mix_rgb(t.surface, t.hover_fill, 0.35f);
    w.inactive.bg_stroke = {1.0f, mix_rgb(t.surface, t.border, 0.55f)};
    w.inactive.fg_stroke = {1.25f, t.text};
    w.inactive.corner_radius = widget_corners;

    w.hovered.bg_fill = mix_rgb(t.surface, t.accent, t.dark ? 0.14f : 0.06f);
    // theme_from_visuals reads this field as hover_fill, so a theme derived from a written style
    // carries this mix of raised and accent, not the hover_fill of the theme that was written.
    w.hovered.weak_bg_fill = mix_rgb(t.raised, t.accent, t.dark ? 0.14f : 0.07f);
    w.hovered.bg_stroke = {1.0f, mix_rgb(t.border, t.accent, 0.55f)};
    w.hovered.fg_stroke = {1.5f, t.accent_strong};
    w.hovered.corner_radius = widget_corners;
    w.hovered.expansion = 0.0f;

    // Pressed and open widgets share one look, so a button whose popup is open appears held down.
    for (toolkit::WidgetVisuals* pressed : {&w.active, &w.open}) {
        pressed->bg_fill = t.accent_tint;
        pressed->weak_bg_fill = t.accent_tint;
        pressed->bg_stroke = {1.0f, t.accent};
        pressed->fg_stroke = {1.5f, t.accent_strong};
        pressed->corner_radius = widget_corners;
        pressed->expansion = 0.0f;
    }
}

void write_spacing(const KitTheme& t, Style& style) {
    auto& s = style.spacing;
    const bool roomy = t.comfortable;
    s.item_spacing = roomy ? toolkit::Vec2{8.0f, 8.0f} : toolkit::Vec2{6.0f, 4.0f};
    s.button_padding = roomy ? toolkit::Vec2{10.0f, 5.0f} : toolkit::Vec2{8.0f, 3.0f};
    // theme_from_visuals recovers the comfortable flag from this height with a threshold of 28, so
    // the two values must stay on either side of it.
    s.interact_size.y = roomy ? 28.0f : 24.0f;
    s.icon_width = roomy ? 16.0f : 14.0f;
    s.icon_width_inner = roomy ? 10.0f : 8.0f;
    s.icon_spacing = roomy ? 8.0f : 6.0f;
    s.menu_margin = toolkit::Margin::same(5.0f);

    auto& bars = s.scroll;
    bars.floating = true;
    bars.bar_width = 10.0f;
    bars.handle_min_length = 12.0f;
    bars.bar_inner_margin = 4.0f;
    bars.bar_outer_margin = 0.0f;
    bars.floating_width = 2.0f;
    bars.floating_allocated_width = 6.0f;
    bars.foreground_color = false;
    bars.dormant_background_opacity = 1.0f;
    bars.active_background_opacity = 1.0f;
    bars.interact_background_opacity = 0.6f;
    bars.dormant_handle_opacity = 1.0f;
    bars.active_handle_opacity = 1.0f;
    bars.interact_handle_opacity = 0.6f;
}

void write_motion(const KitTheme& t, Style& style) {
    style.interaction.tooltip_delay = 0.45f;
    // Zero is what motion_off reads back as reduced motion, while 0.14 reads back as motion on.
    style.animation_time = t.reduce_motion ? 0.0f : 0.14f;
    style.scroll_animation = t.reduce_motion
                                 ? toolkit::ScrollAnimation{std::numeric_limits<float>::infinity(), 0.0f, 0.0f}
                                 : toolkit::ScrollAnimation{1000.0f, 0.1f, 0.3f};
}

// Leaves the noninteractive state alone, because its background stroke is where the reading
// functions find the border colour.
void clear_background_strokes(toolkit::WidgetStates& w) {
    for (toolkit::WidgetVisuals* state : {&w.inactive, &w.hovered, &w.active, &w.open}) {
        state->bg_stroke = {0.0f, Color32::transparent()};
    }
}

}  // namespace

// The window radius stands for the whole corner choice: apply_theme_visuals writes it as 0 or 10,
// so the choice can be read back from a written style.
bool has_square_corners(const Style& style) { return style.visuals.window_corner_radius.all_zero(); }

// The old visuals are replaced as a whole, so apart from text rendering nothing set on them
// earlier survives. Spacing and motion are written field by field instead, and their other fields
// keep their values.
void apply_theme_visuals(const KitTheme& t, Style& style, bool square_corners) {
    Visuals v = t.dark ? toolkit::default_dark_visuals() : toolkit::default_light_visuals();
    // Must be read before the new visuals are moved into the style below.
    v.text_rendering = style.visuals.text_rendering;

    v.panel_fill = t.background;
    v.window_fill = t.raised;
    v.extreme_bg_color = t.raised;
    v.text_edit_bg_color = t.raised;
    v.faint_bg_color = t.surface;
    v.override_text_color = t.text;
    v.weak_text_color = t.text_muted;
    v.selection = {t.accent, {1.0f, t.on_accent}};
    v.hyperlink_color = t.accent_strong;
    v.error_fg_color = t.danger;
    v.warn_fg_color = t.warning;
    v.window_stroke = {1.0f, t.border};
    v.window_corner_radius = CornerRadius::same(square_corners ? 0 : 10);
    // Menus follow the window's corners here; apply_menu_settings later puts its own radius in
    // place.
    v.menu_corner_radius = v.window_corner_radius;
    const Color32 shadow = black(t.dark ? 150 : 38);
    const uint8_t blur = t.dark ? 36 : 30;
    v.window_shadow = {0, 10, blur, 0, shadow};
    v.popup_shadow = {0, static_cast<int8_t>(t.dark ? 14 : 10), blur, 0, shadow};
    v.interact_cursor.reset();
    write_widget_states(t, v, square_corners);
    v.text_cursor.stroke = {1.5f, t.accent_strong};
    v.focus_stroke = {1.5f, t.accent_strong};
    v.weak_focus_stroke = {1.0f, t.text_muted};
    v.slider_rail_height = 3.0f;
    v.slider_trailing_fill = true;
    v.handle_shape = toolkit::HandleShape::Circle;

    style.visuals = std::move(v);
    write_spacing(t, style);
    write_motion(t, style);
}

void apply_theme_visuals(const KitTheme& theme, Style& style) {
    // The corner choice is taken from the style before the call overwrites it, so repeated writes
    // keep it.
    apply_theme_visuals(theme, style, has_square_corners(style));
}

KitTheme theme_from_visuals(const Style& style) {
    const Visuals& v = style.visuals;
    KitTheme t = v.dark_mode ? dark_theme() : light_theme();
    t.background = v.panel_fill;
    // The faint fill may be translucent, so it is composited over the panel to get the colour that
    // is seen.
    t.surface = toolkit::blend_over(v.panel_fill, v.faint_bg_color);
    t.raised = v.window_fill;
    t.text = text_of(v);
    t.text_muted = weak_text_of(v);
    t.border = v.widgets.noninteractive.bg_stroke.color;
    t.accent = v.selection.bg_fill;
    t.accent_strong = v.hyperlink_color;
    t.on_accent = v.selection.stroke.color;
    // The scaled accent is translucent, so the tint is a composite, not a mix (it may differ from the
    // palette's mixed tint by a unit).
    t.accent_tint = toolkit::blend_over(t.surface, toolkit::scale_colour(t.accent, tint_share(t.dark)));
    t.hover_fill = v.widgets.hovered.weak_bg_fill;
    t.danger = v.error_fg_color;
    t.warning = v.warn_fg_color;
    t.reduce_motion = motion_off(style.animation_time);
    // A height of 28 counts as comfortable, while 24 and the menu bar's 26 do not. The negated
    // test also makes a height that is not a number comfortable.
    t.comfortable = !(style.spacing.interact_size.y < 28.0f);
    return t;
}

// Comparing the two styles, not the theme with a style, preserves tokens that a style holds in
// altered form. For example, the hovered fill is written as a mix; when it is equal in both
// styles, the theme's own hover_fill stays. The comfortable flag is not rebased and stays as the
// theme has it.
KitTheme rebase_theme(const KitTheme& theme, const Style& source, const Style& current) {
    // The same object cannot differ from itself, so the comparisons are skipped.
    if (&source == &current) return theme;
    const Visuals& s = source.visuals;
    const Visuals& c = current.visuals;
    if (s.dark_mode != c.dark_mode) return theme_from_visuals(current);

    KitTheme t = theme;
    bool rework_accent = false;
    const bool panels_differ = s.panel_fill != c.panel_fill;
    const bool faint_differs = s.faint_bg_color != c.faint_bg_color;
    const bool current_faint_translucent = c.faint_bg_color.a < 255;
    if (panels_differ) t.background = c.panel_fill;
    if (faint_differs) {
        t.surface = toolkit::blend_over(c.panel_fill, c.faint_bg_color);
        rework_accent = true;
    } else if (panels_differ && current_faint_translucent) {
        // The faint fill is unchanged but lets the new panel show through, so the surface has to
        // be composited again. An opaque faint fill would hide the panel, and the surface would
        // stay.
        t.surface = toolkit::blend_over(c.panel_fill, c.faint_bg_color);
    }
    if (s.window_fill != c.window_fill) t.raised = c.window_fill;
    if (text_of(s) != text_of(c)) t.text = text_of(c);
    if (weak_text_of(s) != weak_text_of(c)) t.text_muted = weak_text_of(c);
    if (s.widgets.noninteractive.bg_stroke.color != c.widgets.noninteractive.bg_stroke.color) {
        t.border = c.widgets.noninteractive.bg_stroke.color;
    }
    // The tint is made from surface and accent, so it is mixed again when either one's source
    // moved; the last condition matches the translucent case above. Otherwise the theme keeps its
    // own tint.
    if (rework_accent || s.selection.bg_fill != c.selection.bg_fill || (panels_differ && current_faint_translucent)) {
        t.accent = c.selection.bg_fill;
        t.accent_tint = mix_rgb(t.surface, t.accent, tint_share(t.dark));
    }
    if (s.hyperlink_color != c.hyperlink_color) t.accent_strong = c.hyperlink_color;
    if (s.selection.stroke.color != c.selection.stroke.color) t.on_accent = c.selection.stroke.color;
    if (s.widgets.hovered.weak_bg_fill != c.widgets.hovered.weak_bg_fill) t.hover_fill = c.widgets.hovered.weak_bg_fill;
    if (s.error_fg_color != c.error_fg_color) t.danger = c.error_fg_color;
    if (s.warn_fg_color != c.warn_fg_color) t.warning = c.warn_fg_color;
    // Written as a negated equality so that a time that is not a number counts as changed, even
    // when both styles hold one; motion_off then leaves motion on.
    if (!(source.animation_time == current.animation_time)) t.reduce_motion = motion_off(current.animation_time);
    return t;
}

void apply_menu_settings(const KitTheme& theme, Style& style) {
    auto& v = style.visuals;
    clear_background_strokes(v.widgets);
    // Idle rows let the raised menu fill show through.
    v.widgets.inactive.weak_bg_fill = Color32::transparent();
    v.widgets.hovered.weak_bg_fill = theme.accent_tint;
    v.widgets.open.weak_bg_fill = theme.accent_tint;
    v.widgets.hovered.corner_radius = CornerRadius::same(3);
    // A theme derived from a menu's style therefore reads as comfortable, whatever the theme that
    // wrote it said.
    style.spacing.interact_size.y = 28.0f;
    style.spacing.button_padding = {8.0f, 4.0f};
    style.spacing.item_spacing.y = 2.0f;
    style.spacing.menu_margin = toolkit::Margin::same(6.0f);
    style.spacing.menu_width = 232.0f;
    // Replaces the radius taken from the window corners, so menus have 6 points even with square
    // corners.
    v.menu_corner_radius = CornerRadius::same(6);
    v.window_fill = theme.raised;
    v.window_stroke = {1.0f, theme.border};
    v.popup_shadow = kit_menu_shadow(theme);
}

std::function<void(Style&)> menu_style_from_theme(const KitTheme& theme) {
    return [theme](Style& style) {
        // The visuals must come first, as they replace the widget fills, strokes, spacing and
        // shadow that the menu settings then adjust.
        apply_theme_visuals(theme, style);
        apply_menu_settings(theme, style);
    };
}

toolkit::Shadow kit_menu_shadow(const KitTheme& theme) {
    return theme.dark ? toolkit::Shadow{0, 18, 44, 0, black(168)} : toolkit::Shadow{0, 14, 36, 0, black(36)};
}

// Unlike the menu style, this edits the region's visuals without resetting them, so whatever is
// not written here stays as the region had it, including the fills of the pressed state.
std::function<void(Style&)> menu_bar_style_from_theme(const KitTheme& theme) {
    return [theme](Style& style) {
        auto& w = style.visuals.widgets;
        clear_background_strokes(w);
        w.inactive.weak_bg_fill = Color32::transparent();
        w.hovered.weak_bg_fill = theme.hover_fill;
        w.open.weak_bg_fill = theme.accent_tint;
        // Muted text 56 % of the way to the body text, per stored channel.
        const auto toward_text = [](uint8_t muted, uint8_t text) {
            // Adding 0.5 before the cut to an integer rounds to nearest: muted 100 and text 201
            // give 44 + 112.56 + 0.5 = 157.06, stored as 157. Two channels of 255 give about
            // 255.5, which still fits the byte.
            return static_cast<uint8_t>(static_cast<float>(muted) * 0.44f + static_cast<float>(text) * 0.56f + 0.5f);
        };
        const Color32 m = theme.text_muted, x = theme.text;
        w.inactive.fg_stroke.color = {toward_text(m.r, x.r), toward_text(m.g, x.g), toward_text(m.b, x.b),
                                      toward_text(m.a, x.a)};
        w.hovered.fg_stroke.color = theme.text;
        w.open.fg_stroke.color = theme.accent_strong;
        for (toolkit::WidgetVisuals* state : {&w.inactive, &w.hovered, &w.active, &w.open}) {
            state->corner_radius = CornerRadius::same(4);
        }
        style.spacing.button_padding = {7.0f, 3.0f};
        style.spacing.item_spacing.x = 1.0f;
        style.spacing.interact_size.y = 26.0f;
    };
}

}  // namespace veltrane::ui_kit
