#include "app/views/plate/draw_plate.h"

#include "app/views/controls/stage_layout.h"
#include "app/views/controls/stage_style.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

constexpr uint8_t kToneTab = 0;
constexpr uint8_t kOverviewTab = 6;

}  // namespace

void draw_plate(toolkit::Ui& ui, const StudioView&, const StageLayout& layout, const StageStyle& style) {
    const toolkit::Painter painter = ui.painter();
    painter.rect_filled(layout.page, {}, style.body);
    // The Tone page draws Input and Low cut in the Overview look: they sit on a panel of that body.
    if (layout.tab == kToneTab && layout.dials.size() >= 2) {
        const toolkit::Rect input_and_low_cut{layout.page.min, layout.dials[1].rect.max};
        painter.rect_filled(input_and_low_cut, {}, stage_style(kOverviewTab).body);
    }
    if (!(layout.feature.min.x < layout.feature.max.x)) return;
    painter.rect_filled(layout.feature, {}, ui_kit::lerp_colour(style.body, style.ink, 0.06f));
}

}  // namespace veltrane
