#pragma once
// The toolkit style: every visual, spacing and interaction setting the toolkit's widgets and the UI kit
// read or write. Styles are shared as handles (StyleHandle) and compared by identity: whoever changes a
// style makes a changed copy and installs the new handle, so "the style object now in force" is a
// pointer comparison.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/paint_style.h"
#include "toolkit/style/text_style.h"
#include "toolkit/viewport/platform_output.h"

namespace veltrane::toolkit {

// The look of a widget in one interaction state.
struct WidgetVisuals {
    Color32 bg_fill;       // fill of buttons, sliders' handles and the like
    Color32 weak_bg_fill;  // fill of widgets that only need a hint of a background
    Stroke bg_stroke;      // outline
    Stroke fg_stroke;      // text and marks
    CornerRadius corner_radius;
    float expansion = 0.0f;  // how far the frame grows beyond the widget's rectangle
    friend bool operator==(const WidgetVisuals&, const WidgetVisuals&) = default;
};

struct WidgetStates {
    WidgetVisuals noninteractive;
    WidgetVisuals inactive;
    WidgetVisuals hovered;
    WidgetVisuals active;
    WidgetVisuals open;
    friend bool operator==(const WidgetStates&, const WidgetStates&) = default;
};

struct Selection {
    Color32 bg_fill;
    Stroke stroke;
    friend bool operator==(const Selection&, const Selection&) = default;
};

struct TextCursorStyle {
    Stroke stroke;
    bool blink = true;
    float on_duration = 0.5f;
    float off_duration = 0.5f;
    friend bool operator==(const TextCursorStyle&, const TextCursorStyle&) = default;
};

// How glyph coverage becomes alpha when text is rasterised.
struct TextAlphaFromCoverage {
    enum class Curve : uint8_t { Linear, Gamma, TwoCoverageMinusCoverageSquared };
    Curve curve = Curve::TwoCoverageMinusCoverageSquared;
    float gamma = 1.0f;  // used by Curve::Gamma
    friend bool operator==(const TextAlphaFromCoverage&, const TextAlphaFromCoverage&) = default;
};

// The text-rendering options a theme change carries over from the style in force.
struct TextRenderingOptions {
    TextAlphaFromCoverage alpha_from_coverage;
    bool round_glyphs_to_pixels = true;
    friend bool operator==(const TextRenderingOptions&, const TextRenderingOptions&) = default;
};

enum class HandleShape : uint8_t { Circle, Rect };

struct Visuals {
    bool dark_mode = true;
    std::optional<Color32> override_text_color;
    std::optional<Color32> weak_text_color;
    float weak_text_alpha = 0.6f;  // scales the text colour into the weak text colour when none is set
    WidgetStates widgets;
    Selection selection;
    // Two further strokes derived from the selection: the keyboard-focus ring and its weaker twin.
    Stroke focus_stroke;
    Stroke weak_focus_stroke;
    Color32 hyperlink_color;
    Color32 faint_bg_color;
    Color32 extreme_bg_color;  // wells of text fields
    std::optional<Color32> text_edit_bg_color;
    Color32 code_bg_color;
    Color32 warn_fg_color;
    Color32 error_fg_color;
    CornerRadius window_corner_radius;
    Shadow window_shadow;
    Color32 window_fill;
    Stroke window_stroke;
    CornerRadius menu_corner_radius;
    Color32 panel_fill;
    Shadow popup_shadow;
    std::optional<CursorIcon> interact_cursor;  // none: the ordinary pointer over interactive widgets
    TextCursorStyle text_cursor;
    float slider_rail_height = 8.0f;
    bool slider_trailing_fill = false;
    HandleShape handle_shape = HandleShape::Circle;
    TextRenderingOptions text_rendering;
    friend bool operator==(const Visuals&, const Visuals&) = default;
};

struct ScrollStyle {
    bool floating = true;
    float bar_width = 6.0f;
    float handle_min_length = 12.0f;
    float bar_inner_margin = 4.0f;
    float bar_outer_margin = 0.0f;
    float floating_width = 2.0f;
    float floating_allocated_width = 0.0f;  // width kept free for a floating bar
    bool foreground_color = true;            // false: bars are painted in the background colour
    float dormant_background_opacity = 0.0f;
    float active_background_opacity = 0.4f;
    float interact_background_opacity = 0.7f;
    float dormant_handle_opacity = 0.0f;
    float active_handle_opacity = 0.6f;
    float interact_handle_opacity = 1.0f;
    friend bool operator==(const ScrollStyle&, const ScrollStyle&) = default;
};

struct Spacing {
    Vec2 item_spacing{8.0f, 3.0f};
    Margin window_margin = Margin::same(6.0f);
    Vec2 button_padding{4.0f, 1.0f};
    Margin menu_margin = Margin::same(6.0f);
    float indent = 18.0f;
    Vec2 interact_size{40.0f, 18.0f};  // y is the minimum interaction height
    float slider_width = 100.0f;
    float text_edit_width = 280.0f;
    float icon_width = 14.0f;
    float icon_width_inner = 8.0f;
    float icon_spacing = 4.0f;
    float menu_width = 400.0f;
    float tooltip_width = 500.0f;
    ScrollStyle scroll;
    friend bool operator==(const Spacing&, const Spacing&) = default;
};

struct Interaction {
    float tooltip_delay = 0.5f;     // seconds the pointer rests before a tooltip shows
    float resize_grab_radius_side = 5.0f;
    float resize_grab_radius_corner = 10.0f;
    bool show_tooltips_only_when_still = true;
    bool selectable_labels = true;
    friend bool operator==(const Interaction&, const Interaction&) = default;
};

struct ScrollAnimation {
    float points_per_second = 1000.0f;
    float min_duration = 0.1f;
    float max_duration = 0.3f;
    friend bool operator==(const ScrollAnimation&, const ScrollAnimation&) = default;
};

struct FontFamily {
    enum class Kind : uint8_t { Proportional, Monospace, Named };
    Kind kind = Kind::Proportional;
    std::string name;  // for Named
    friend bool operator==(const FontFamily&, const FontFamily&) = default;
};

struct FontId {
    float size = 14.0f;
    FontFamily family;
    friend bool operator==(const FontId&, const FontId&) = default;
};

// Formats a number for the numeric drag widget: the value and the allowed decimals.
using NumberFormatter = std::function<std::string(double value, int min_decimals, int max_decimals)>;

struct Style {
    std::optional<FontId> override_font_id;
    std::optional<TextStyle> override_text_style;
    std::map<TextStyle, FontId> text_styles;
    std::optional<TextStyle> drag_value_text_style;
    NumberFormatter number_formatter;
    Spacing spacing;
    Interaction interaction;
    Visuals visuals;
    float animation_time = 1.0f / 12.0f;  // seconds
    ScrollAnimation scroll_animation;
    bool explanation_tooltips = false;
    bool wrap_text = true;

    // The font of a text style. A style the table lacks, built-in or named, gets the Body font, and
    // without a Body entry the default font (proportional, 14 points).
    FontId font_of(const TextStyle& style) const;
    // The font of a widget's text whose own style is widget_style: the override font when set, else the
    // override text style's font, else widget_style's.
    FontId text_font(const TextStyle& widget_style) const;
};

using StyleHandle = std::shared_ptr<const Style>;

// The toolkit's default visuals for dark and light mode.
Visuals default_dark_visuals();
Visuals default_light_visuals();
// The default style in each mode.
Style default_style(bool dark);

}  // namespace veltrane::toolkit
