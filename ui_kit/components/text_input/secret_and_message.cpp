// The text input's eye button and its message line.

#include <algorithm>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/components/text_input/text_input.h"
#include "ui_kit/components/text_input/text_input_frame.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane::ui_kit {

using toolkit::Rect;
using toolkit::Vec2;

// Places the eye over the field's right end and flips the reveal flag on a click. The 22-point
// square is centred 14 points from the right edge, so it reaches from 25 to 3 points before it.
// Button and flag ids both derive from `field_id`, which keeps the state of different fields
// apart.
void reveal_secret_button(toolkit::Ui& region, const Rect& field, toolkit::WidgetId field_id, const KitTheme& theme,
                          const std::string& show_label, const std::string& hide_label, bool& revealed) {
    toolkit::Context& ctx = region.ctx();
    const Rect rect = centred_rect({field.max.x - 14.0f, (field.min.y + field.max.y) * 0.5f}, {22.0f, 22.0f});
    const toolkit::Response response = region.interact(rect, field_id.child("eye"), toolkit::Sense::clicks());
    // Bound before the click is handled, so in the frame of a click the accessibility node and the
    // tooltip keep the old label while the icon already shows the new state.
    const std::string& label = revealed ? hide_label : show_label;
    toolkit::AccessNode node;
    node.id = response.id;
    node.role = toolkit::AccessRole::Button;
    node.label = label;
    node.enabled = region.is_enabled();
    ctx.describe(std::move(node));
    if (response.clicked && region.is_enabled()) {
        revealed = !revealed;
        // Kept in the context's memory as well, so that a later frame can read the choice back.
        ctx.memory().write<bool>(reveal_flag_id(field_id), revealed);
    }
    // Visibility affects the painting alone; the interaction and the accessibility node are
    // already done by now.
    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        const toolkit::Painter painter = region.painter();
        if (response.hovered || response.has_focus) {
            painter.rect_filled(rect, toolkit::CornerRadius::same(4), theme.hover_fill);
        }
        paint_icon(revealed ? IconId::EyeOff : IconId::Eye, painter, centred_rect((rect.min + rect.max) * 0.5f, {14.5f, 14.5f}),
                   response.hovered ? theme.text : theme.text_muted);
    }
    toolkit::show_tooltip_ui(region, response, [&](toolkit::Ui& tip) { toolkit::Label(label).show(tip); });
}

// Takes no space at all unless there is a warning or an error with text, so a field without a
// message keeps its height.
void show_field_message(toolkit::Ui& region, float width, const KitTheme& theme, const FieldStatus& status) {
    const bool warning = status.kind == FieldStatusKind::Warning;
    if ((!warning && status.kind != FieldStatusKind::Error) || status.message.empty()) return;
    const toolkit::Color32 colour = warning ? theme.warning : theme.danger;
    const IconId icon = warning ? IconId::Warning : IconId::Alert;
    // The row must hold the 14-point mark even if the style's interact height is smaller.
    const float row_height = std::max(14.0f, region.style().spacing.interact_size.y);
    region.allocate_ui_with_layout({width, row_height}, toolkit::Layout::left_to_right(toolkit::Align::Min), [&](toolkit::Ui& row) {
        row.set_item_spacing({5.0f, row.item_spacing().y});
        const Rect mark = row.allocate_space({14.0f, 14.0f});
        if (row.is_visible()) {
            // Half a point comes off each side, so the icon is 13 points wide in its 14-point
            // slot.
            paint_icon(icon, row.painter(), {mark.min + Vec2{0.5f, 0.5f}, mark.max - Vec2{0.5f, 0.5f}}, colour);
        }
        toolkit::Label(status.message).sized(11.0f).coloured(colour).wrapped(true).show(row);
    });
}

}  // namespace veltrane::ui_kit
