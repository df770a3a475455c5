#pragma once
// The kit's glyph-only button of toolbars, the transport, report views, menus and dialogs. Its label is
// not drawn: it is the tooltip and the accessibility label. The caller owns the options and acts on the
// response. Keeps only the hover transition, in context memory under the button's id. UI thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"

namespace veltrane::ui_kit {

// Draws a glyph of the caller's own into the glyph square in the glyph colour.
using GlyphPainter = std::function<void(const toolkit::Painter&, const toolkit::Rect& square, toolkit::Color32 colour)>;
using IconGlyph = std::variant<IconId, GlyphPainter>;

enum class IconButtonSize : uint8_t { Auto = 0, Small = 1, Medium = 2, Wide = 3, Large = 4 };

struct IconButtonOptions {
    std::optional<toolkit::Color32> tint{};         // the sunken look, a larger glyph
    std::optional<toolkit::Color32> fill_override{};// with a tint only: replaces the fill
    std::optional<toolkit::Color32> icon_colour{};  // none: the content colour
    std::string label{};                            // tooltip and accessibility label; empty: no tooltip
    std::string tooltip{};                          // hover text in place of the label; empty: the label
    IconGlyph glyph = IconId::Search;
    float min_width = 0.0f;
    bool selected = false;
    ControlStyle style = ControlStyle::Ghost;
    IconButtonSize size = IconButtonSize::Auto;
    ButtonDot mark = ButtonDot::None;  // status mark at the glyph's top right
};

struct IconButtonMetrics {
    float height = 0.0f;
    float width = 0.0f;
    float glyph = 0.0f;  // side of the glyph square
};

// The size's metrics with the minimum width (ignored when not a number) and, for a tinted button, the
// glyph enlarged by 18 % but kept 3 points under the height.
IconButtonMetrics icon_button_metrics(IconButtonSize size, const KitTheme& theme, float min_width, bool tinted);

toolkit::Response icon_button(toolkit::Ui& region, const IconButtonOptions& options);

}  // namespace veltrane::ui_kit
