/*
 * Lays text out first, allocates exactly the size it came to, then paints it and describes it for
 * accessibility. The separator likewise allocates a strip and draws a line along its middle.
 */
#include "toolkit/ui/label.h"

#include <limits>

#include "toolkit/ui/widget_visuals.h"

namespace veltrane::toolkit {

Response Label::show(Ui& ui) const {
    const Style& style = ui.style();
    FontId font = style.text_font(TextStyle::Body);
    if (size) font.size = *size;
    // An explicit colour wins over strong, which only picks between the style's two text colours.
    const Color32 colour = color.value_or(strong ? strong_text_color(style) : text_color(style));
    // A horizontal layout keeps the text unwrapped even when wrap is set to true.
    const bool wraps = wrap.value_or(style.wrap_text) && !ui.layout().is_horizontal();
    const float wrap_width = wraps ? ui.available_size().x : std::numeric_limits<float>::infinity();
    const Painter painter = ui.painter();
    std::shared_ptr<const Galley> galley = painter.layout(LayoutJob::simple(text, font, colour, wrap_width));
    const Response response = ui.allocate_exact_size(galley->size(), sense);
    // An invisible label still takes its space and is still described below; only the painting is
    // skipped.
    if (ui.is_visible()) painter.galley(response.rect.min, std::move(galley));
    AccessNode node;
    node.id = response.id;
    node.role = AccessRole::Label;
    node.label = text;
    node.enabled = ui.is_enabled();
    ui.ctx().describe(std::move(node));
    return response;
}

Response separator(Ui& ui) {
    const float spacing = 6.0f;
    const bool across_vertical = !ui.layout().is_horizontal();
    // While a region is measured the line claims no length, so it never widens what it separates.
    const Vec2 avail = ui.is_sizing_pass() ? Vec2{} : ui.available_size();
    // The strip keeps its thickness of 6 even in a sizing pass, when its length is zero.
    const Vec2 size = across_vertical ? Vec2{avail.x, spacing} : Vec2{spacing, avail.y};
    const Response response = ui.allocate_exact_size(size, Sense::hover());
    const Rect& r = response.rect;
    const Stroke stroke = ui.style().visuals.widgets.noninteractive.bg_stroke;
    if (across_vertical) {
        // A strip from y 10 to 16 gets its line at 13.
        const float y = (r.min.y + r.max.y) * 0.5f;
        ui.painter().line_segment({r.min.x, y}, {r.max.x, y}, stroke);
    } else {
        const float x = (r.min.x + r.max.x) * 0.5f;
        ui.painter().line_segment({x, r.min.y}, {x, r.max.y}, stroke);
    }
    return response;
}

}  // namespace veltrane::toolkit
