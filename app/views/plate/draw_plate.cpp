#include "app/views/plate/draw_plate.h"

#include "app/views/controls/stage_layout.h"
#include "app/views/controls/stage_style.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

void draw_plate(toolkit::Ui& ui, const StudioView&, const StageLayout& layout, const StageStyle& style) {
    if (!(layout.feature.min.x < layout.feature.max.x)) return;
    ui.painter().rect_filled(layout.feature, {}, style.body);
}

}  // namespace veltrane
