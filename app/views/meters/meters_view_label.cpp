/*
 * Lays out the label in a nested scope, so the cleared text style and the width limit do not reach
 * the caller's region.
 */
#include "app/views/meters/meters_view_label.h"

#include "toolkit/ui/label.h"

namespace veltrane {

toolkit::Response meters_view_label(toolkit::Ui& region, std::string text) {
    return region.scope([&](toolkit::Ui& area) {
        area.style_mut().override_text_style.reset();
        area.set_max_width(area.style().spacing.text_edit_width);
        return toolkit::label(area, std::move(text));
    }).second;
}

}  // namespace veltrane
