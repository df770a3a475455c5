/*
 * Resolves text styles to fonts and builds the default dark and light styles. A widget's font goes
 * through the overrides first and then the table lookup, which falls back to Body. Each visuals
 * builder fills in the widget states and the selection, derives the focus strokes from that
 * selection, then sets the remaining colours and shadows. The default style joins one of these
 * visuals with a shared font table and number formatter.
 */
#include "toolkit/style/style.h"

#include "toolkit/drag_value/number_text.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 gray(uint8_t level) { return Color32::from_rgb(level, level, level); }

WidgetVisuals widget(Color32 bg, Color32 weak_bg, Stroke bg_stroke, Stroke fg_stroke, float expansion) {
    return {bg, weak_bg, bg_stroke, fg_stroke, CornerRadius::same(2), expansion};
}

// The keyboard-focus rings follow the selection: a full stroke and one at half alpha.
void derive_focus_strokes(Visuals& v) {
    // Colours are premultiplied, so half strength means halving the colour channels along with
    // alpha; halving alpha alone would leave the ring too bright. The dark selection stroke 192,
    // 222, 255 becomes 96, 111, 127, as integer division rounds down. Both rings are 2 wide,
    // whatever the selection stroke's width.
    const Color32 c = v.selection.stroke.color;
    v.focus_stroke = {2.0f, c};
    v.weak_focus_stroke = {2.0f, Color32::from_premultiplied(static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                                                             static_cast<uint8_t>(c.b / 2), static_cast<uint8_t>(c.a / 2))};
}

}  // namespace

FontId Style::font_of(const TextStyle& style) const {
    if (const auto it = text_styles.find(style); it != text_styles.end()) return it->second;
    // Asking for Body itself when the table lacks it repeats the failed search and then drops to
    // the default font.
    if (const auto it = text_styles.find(TextStyle::Body); it != text_styles.end()) return it->second;
    return FontId{};
}

// The override font skips the table altogether. An override style replaces the widget's style
// before the lookup, so when the table lacks it the result is the Body font, not the font of
// widget_style.
FontId Style::text_font(const TextStyle& widget_style) const {
    if (override_font_id) return *override_font_id;
    return font_of(override_text_style.value_or(widget_style));
}

Visuals default_dark_visuals() {
    Visuals v;
    v.dark_mode = true;
    v.widgets.noninteractive = widget(gray(27), gray(27), {1.0f, gray(60)}, {1.0f, gray(140)}, 0.0f);
    v.widgets.inactive = widget(gray(60), gray(45), {0.0f, Color32::transparent()}, {1.0f, gray(180)}, 0.0f);
    v.widgets.hovered = widget(gray(70), gray(70), {1.0f, gray(150)}, {1.5f, gray(240)}, 1.0f);
    v.widgets.active = widget(gray(55), gray(55), {1.0f, gray(255)}, {2.0f, gray(255)}, 1.0f);
    v.widgets.open = widget(gray(45), gray(27), {1.0f, gray(60)}, {1.0f, gray(210)}, 0.0f);
    v.selection = {Color32::from_rgb(0, 92, 128), {1.0f, Color32::from_rgb(192, 222, 255)}};
    // Must follow the selection assignment, since the rings copy its stroke colour. They are plain
    // values, so changing the selection later leaves them as they were.
    derive_focus_strokes(v);
    v.hyperlink_color = Color32::from_rgb(90, 170, 255);
    // Zero alpha with non-zero colour is additive under premultiplied blending: the backdrop stays
    // and gains 5 per channel, so a panel of 27 shows as 32.
    v.faint_bg_color = Color32::from_premultiplied(5, 5, 5, 0);
    v.extreme_bg_color = gray(10);
    v.code_bg_color = gray(64);
    v.warn_fg_color = Color32::from_rgb(255, 143, 0);
    v.error_fg_color = Color32::from_rgb(255, 0, 0);
    v.window_corner_radius = CornerRadius::same(6);
    v.window_shadow = {10, 20, 15, 0, Color32::from_premultiplied(0, 0, 0, 96)};
    v.window_fill = gray(27);
    v.window_stroke = {1.0f, gray(60)};
    v.menu_corner_radius = CornerRadius::same(6);
    v.panel_fill = gray(27);
    v.popup_shadow = {6, 10, 8, 0, Color32::from_premultiplied(0, 0, 0, 96)};
    v.text_cursor = {{2.0f, Color32::from_rgb(192, 222, 255)}, true, 0.5f, 0.5f};
    return v;
}

Visuals default_light_visuals() {
    Visuals v;
    v.dark_mode = false;
    v.widgets.noninteractive = widget(gray(248), gray(248), {1.0f, gray(190)}, {1.0f, gray(80)}, 0.0f);
    v.widgets.inactive = widget(gray(230), gray(230), {0.0f, Color32::transparent()}, {1.0f, gray(60)}, 0.0f);
    v.widgets.hovered = widget(gray(220), gray(220), {1.0f, gray(105)}, {1.5f, gray(0)}, 1.0f);
    v.widgets.active = widget(gray(165), gray(165), {1.0f, gray(0)}, {2.0f, gray(0)}, 1.0f);
    v.widgets.open = widget(gray(220), gray(220), {1.0f, gray(160)}, {1.0f, gray(0)}, 0.0f);
    v.selection = {Color32::from_rgb(144, 209, 255), {1.0f, Color32::from_rgb(0, 83, 125)}};
    derive_focus_strokes(v);
    v.hyperlink_color = Color32::from_rgb(0, 155, 255);
    v.faint_bg_color = Color32::from_premultiplied(5, 5, 5, 0);
    v.extreme_bg_color = gray(255);
    v.code_bg_color = gray(230);
    v.warn_fg_color = Color32::from_rgb(255, 100, 0);
    v.error_fg_color = Color32::from_rgb(255, 0, 0);
    v.window_corner_radius = CornerRadius::same(6);
    v.window_shadow = {10, 20, 15, 0, Color32::from_premultiplied(0, 0, 0, 25)};
    v.window_fill = gray(248);
    v.window_stroke = {1.0f, gray(190)};
    v.menu_corner_radius = CornerRadius::same(6);
    v.panel_fill = gray(248);
    v.popup_shadow = {6, 10, 8, 0, Color32::from_premultiplied(0, 0, 0, 25)};
    v.text_cursor = {{2.0f, Color32::from_rgb(0, 83, 125)}, true, 0.5f, 0.5f};
    return v;
}

Style default_style(bool dark) {
    Style style;
    // An empty family means proportional, so only the monospace entry names a kind.
    style.text_styles = {
        {TextStyle::Small, {9.0f, {}}},
        {TextStyle::Body, {12.5f, {}}},
        {TextStyle::Button, {12.5f, {}}},
        {TextStyle::Heading, {18.0f, {}}},
        {TextStyle::Monospace, {12.0f, {FontFamily::Kind::Monospace, {}}}},
    };
    // A Style built directly has an empty formatter, and calling an empty std::function throws;
    // styles made here have one set.
    style.number_formatter = format_number_default;
    style.visuals = dark ? default_dark_visuals() : default_light_visuals();
    return style;
}

}  // namespace veltrane::toolkit
