/*
 * Shows a button in one call: it lays out the texts, derives the size from them, allocates the
 * rectangle and paints from the response. Allocation must come before painting, because the
 * rectangle and the hover, press and focus states come from it. The accessibility node, and the
 * event of a click, are recorded even when nothing is painted.
 */
#include "toolkit/ui/button.h"

#include <algorithm>

#include "toolkit/ui/widget_visuals.h"

namespace veltrane::toolkit {

Response Button::show(Ui& ui) const {
    const Style& style = ui.style();
    const Vec2 padding = style.spacing.button_padding;
    const FontId font = style.text_font(TextStyle::Button);
    const Painter painter = ui.painter();
    const auto label = painter.layout_no_wrap(text, font, text_color(style));
    const auto right = right_text.empty() ? nullptr : painter.layout_no_wrap(right_text, font, text_color(style));

    float width = padding.x * 2.0f + label->size().x;
    // With padding 4, a label 50 wide, spacing 8 and a right text 20 wide, the width is 4 * 2 + 50
    // + 8 + 20 = 86.
    if (right) width += style.spacing.item_spacing.x + right->size().x;
    // Rows of a menu take its width, except while the menu is being measured.
    const bool in_menu = ui.is_inside_menu() && !ui.layout().is_horizontal();
    if (in_menu && !ui.is_sizing_pass()) width = std::max(width, ui.available_size().x);
    const float height = std::max(style.spacing.interact_size.y, label->size().y + padding.y * 2.0f);
    const Vec2 size{std::max(width, min_size.x), std::max(height, min_size.y)};
    Response response = ui.allocate_exact_size(size, Sense::clicks());

    if (ui.is_visible()) {
        const WidgetVisuals& visuals = widget_visuals(style, response);
        const Rect& r = response.rect;
        // Selection wins over the other looks: its fill and stroke replace a custom fill as well
        // as the hover colours.
        if (selected) {
            painter.add(RectShape{r, visuals.corner_radius, style.visuals.selection.bg_fill, style.visuals.selection.stroke,
                                  StrokeKind::Inside});
        } else if (frame || response.hovered || response.is_pointer_button_down_on || response.has_focus) {
            painter.add(RectShape{r, visuals.corner_radius, fill.value_or(visuals.weak_bg_fill), visuals.bg_stroke,
                                  StrokeKind::Inside});
        }
        const Color32 text_colour = selected ? style.visuals.selection.stroke.color : visuals.fg_stroke.color;
        const float text_y = (r.min.y + r.max.y - label->size().y) * 0.5f;
        // Left-aligned in menu rows and beside a right text, otherwise centred: in a button from 0
        // to 100, a label 40 wide starts at (0 + 100 - 40) * 0.5 = 30.
        const float text_x = in_menu || right ? r.min.x + padding.x : (r.min.x + r.max.x - label->size().x) * 0.5f;
        painter.galley({text_x, text_y}, label, text_colour);
        if (right) painter.galley({r.max.x - padding.x - right->size().x, (r.min.y + r.max.y - right->size().y) * 0.5f}, right, text_colour);
    }

    AccessNode node;
    node.id = response.id;
    node.role = AccessRole::Button;
    node.label = text;
    node.enabled = ui.is_enabled();
    ui.ctx().describe(std::move(node));
    if (response.clicked) {
        AccessEvent event;
        event.id = response.id;
        event.role = AccessRole::Button;
        event.label = text;
        ui.ctx().report(std::move(event));
    }
    return response;
}

}  // namespace veltrane::toolkit
