#include "ui_kit/icons/paint_icon.h"

#include "ui_kit/icons/icon_families.h"

namespace veltrane::ui_kit {

void paint_icon(IconId icon, const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour) {
    const IconPen pen = icon_pen_for_rect(painter, rect, colour);
    if (!pen.painter) return;
    constexpr bool (*kFamilies[])(IconId, const IconPen&) = {
        try_paint_icons_1, try_paint_icons_2, try_paint_icons_3, try_paint_icons_4, try_paint_icons_5,
        try_paint_icons_6, try_paint_icons_7, try_paint_icons_8, try_paint_icons_9, try_paint_icons_10};
    for (const auto family : kFamilies) {
        if (family(icon, pen)) return;
    }
}

}  // namespace veltrane::ui_kit
