/*
 * Gives dialog pieces their child regions by handing the content to the enclosing region with a
 * size and a layout. The rows take their direction from the parent, and sized_region additionally
 * enforces the size as a minimum.
 */
#include "ui_kit/dialogs/dialog_layout.h"

namespace veltrane::ui_kit {

using toolkit::Align;
using toolkit::Layout;

Layout dialog_row_layout(const toolkit::Ui& region, Align cross) {
    const Layout& outer = region.layout();
    // Cross alignment counts only in a vertical layout, where Max is the right edge; in a
    // horizontal one it is a vertical alignment and says nothing about direction.
    const bool right_to_left =
        outer.prefers_right_to_left() || (!outer.is_horizontal() && outer.cross_align == Align::Max);
    return right_to_left ? Layout::right_to_left(cross) : Layout::left_to_right(cross);
}

void top_aligned_row(toolkit::Ui& region, RegionContent content) {
    // No minimum is set here as sized_region does, because that would make the row claim all the
    // remaining height and push down whatever follows it.
    region.allocate_ui_with_layout(region.available_size(), dialog_row_layout(region, Align::Min), content);
}

void centred_row(toolkit::Ui& region, RegionContent content) {
    const toolkit::Vec2 size{region.available_size().x, region.style().spacing.interact_size.y};
    sized_region(region, size, dialog_row_layout(region, Align::Center), content);
}

void sized_region(toolkit::Ui& region, toolkit::Vec2 size, Layout layout, RegionContent content) {
    region.allocate_ui_with_layout(size, layout, [&](toolkit::Ui& inner) {
        content(inner);
        inner.set_min_width(size.x);
        inner.set_min_height(size.y);
    });
}

void set_horizontal_spacing(toolkit::Ui& region, float spacing) {
    region.set_item_spacing({spacing, region.item_spacing().y});
}

}  // namespace veltrane::ui_kit
