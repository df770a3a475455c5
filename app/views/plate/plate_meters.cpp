// The plate layers with gain-reduction meters: the Dynamics needle gauge and the Limit LED ladder, each
// with its readout.
#include <algorithm>
#include <cmath>

#include "app/state/stage_tab_state.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_names.h"
#include "app/views/common/controls/tab_strip.h"
#include "app/views/common/plate_painters.h"
#include "app/views/plate/plate_layers.h"
#include "engine/analysis/live_view_state.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "studio_kit/components/instrument/rack_material.h"

namespace veltrane {
namespace {

using studio_kit::rgb;
using toolkit::Color32;
using toolkit::FontId;
using toolkit::Rect;
using toolkit::Stroke;

constexpr size_t kDynamicsShadedColumn = 5;  // the sixth column and those right of it
constexpr float kLadderFullScale = 12.0f;    // dB of gain reduction that light the whole ladder
// Share of the ladder above which lit segments turn orange: 0.7 of 12 dB is 8.4 dB.
constexpr float kLadderHotFrom = 0.7f;
constexpr Color32 kWindowInk = rgb(0x161C1E);  // the Limit window's texts

// Without a live view the reduction reads 0, so the gauge and its readout are still painted, at
// rest.
float compressor_reduction(const StudioView& view) {
    return view.live_view != nullptr ? view.live_view->current_meters.compressor_reduction : 0.0f;
}

float limiter_reduction(const StudioView& view) {
    return view.live_view != nullptr ? view.live_view->current_meters.limiter_reduction : 0.0f;
}

FontId proportional(float size) { return FontId{size, {}}; }

// Lights segments from the left in proportion to the reduction. A panel 112 wide gets (112 - 12) /
// 5 = 20 segments, and 6 dB is half the scale, so segments 0 to 9 light up.
void paint_ladder(const toolkit::Painter& painter, const Rect& panel, float gain_reduction_db, Color32 accent) {
    const int n = std::clamp(static_cast<int>(std::floor((panel.width() - 12.0f) / 5.0f)), 8, 29);
    // The pitch is recomputed from the clamped count, so the segments fill the panel between its
    // 6-point margins even when 8 or 29 was forced.
    const float pitch = (panel.width() - 12.0f) / static_cast<float>(n);
    // One point of the pitch is the gap; the floor keeps segments visible in a very narrow panel.
    const float width = std::max(pitch - 1.0f, 1.0f);
    const float bottom = panel.max.y - 6.0f;
    for (int i = 0; i < n; ++i) {
        const float step = static_cast<float>(i) / static_cast<float>(n);
        const float x = panel.min.x + 6.0f + static_cast<float>(i) * pitch;
        Color32 colour = rgb(0x30362C);
        // The strict comparison keeps the first segment dark at a reduction of 0. The hot colour
        // applies to lit segments only: with 20 of them at 12 dB, 15 to 19 are orange.
        if (step < gain_reduction_db / kLadderFullScale) colour = step > kLadderHotFrom ? rgb(0xFF8E39) : accent;
        painter.rect_filled({{x, bottom - 9.0f}, {x + width, bottom}}, {}, colour);
    }
}

}  // namespace

// Drops parts as the window narrows: the title needs more than 82 points of inner width, the gauge
// and readout more than 34. The texture and the column shading do not depend on the window.
void paint_dynamics_layer(const PlateCanvas& canvas) {
    const Rect& plate = canvas.layout.page;
    const Rect& window = canvas.layout.feature;
    const toolkit::Painter& painter = canvas.painter;
    studio_kit::rack_material_texture(canvas.ctx, painter, 1, plate);
    if (studio_kit::drawable_rect(window)) {
        const Rect inner{{window.min.x + 7.0f, window.min.y + 5.0f}, {window.max.x - 7.0f, window.max.y - 5.0f}};
        if (inner.width() > 34.0f && inner.height() > 0.0f) {
            // The title's band is reserved even when the title is left out, so the gauge keeps its
            // vertical place.
            const float title_bottom = inner.min.y + 0.24f * inner.height();
            if (inner.width() > 82.0f) {
                const std::string title{stage_name(canvas.view.language, ParamSection::Dynamics)};
                paint_plate_title(canvas.ctx, painter, canvas.style.face_name, canvas.style.ink,
                                  {inner.min, {inner.max.x, title_bottom}}, title, true);
            }
            // Read once, so the needle and the number below it show the same value.
            const float reduction = compressor_reduction(canvas.view);
            paint_gain_reduction_gauge(
                painter, {{inner.min.x + 3.0f, title_bottom + 2.0f}, {inner.max.x - 3.0f, inner.max.y - 18.0f}},
                reduction, tab_stage_on(canvas.view, kDynamicsTab));
            const float middle = (inner.min.x + inner.max.x) / 2.0f;
            const Rect readout{{middle - inner.width() / 2.0f, inner.max.y - 12.5f},
                               {middle + inner.width() / 2.0f, inner.max.y + 0.5f}};
            studio_kit::paint_text_in_rect(painter, readout, plate_reduction_text(canvas.view.language, reduction),
                                           proportional(10.5f), canvas.style.ink);
        }
    }
    // The size check guards the index below. The shade is painted last and therefore also darkens
    // whatever the window drew to the right of that column's edge.
    if (canvas.layout.dials.size() > kDynamicsShadedColumn) {
        const float left = canvas.layout.dials[kDynamicsShadedColumn].rect.min.x;
        painter.rect_filled({{left, plate.min.y}, plate.max}, {}, Color32::from_premultiplied(0, 0, 0, 58));
        painter.line_segment({left, plate.min.y}, {left, plate.max.y},
                             Stroke{1.0f, toolkit::scale_colour(canvas.style.glow, 0.66f)});
    }
}

// Stacks title, panel and caption around the window's vertical middle. The texture goes down
// before the early return, so a plate without a drawable window still gets it.
void paint_limit_layer(const PlateCanvas& canvas) {
    const Rect& window = canvas.layout.feature;
    studio_kit::rack_material_texture(canvas.ctx, canvas.painter, 1, canvas.layout.page);
    if (!studio_kit::drawable_rect(window)) return;
    const toolkit::Painter painter = canvas.painter.with_clip_rect(window);
    const ui_kit::LanguageCode language = canvas.view.language;
    painter.rect_filled(window, {}, canvas.style.glow);

    const float middle_y = (window.min.y + window.max.y) / 2.0f;
    // Half the panel's height, which is 40% of the window's but at most 68: a window 100 high gets
    // a panel of 40, and the cap takes over from 170.
    const float half = std::min(0.4f * window.height(), 68.0f) / 2.0f;
    // The window is lit in the glow, so the title takes the caption's dark ink: the page's light ink would
    // vanish on it.
    const std::string title{translate_app_text(language, "Limit")};
    paint_plate_title(canvas.ctx, painter, canvas.style.face_name, kWindowInk,
                      {{window.min.x, window.min.y + 2.0f}, {window.max.x, middle_y - half - 2.0f}}, title,
                      window.width() < 105.0f);

    const float middle_x = (window.min.x + window.max.x) / 2.0f;
    const float panel_half = (window.width() - 20.0f) / 2.0f;
    const Rect panel{{middle_x - panel_half, middle_y - half}, {middle_x + panel_half, middle_y + half}};
    paint_raised_panel(painter, panel, rgb(0x131812));
    const float reduction = limiter_reduction(canvas.view);
    // The ladder takes the lowest 15 points of the panel, 9 for the segments and 6 below them, so
    // the number's area ends 16 above the bottom. Its size follows the panel's width and reaches
    // the limit of 20 at 116 points.
    studio_kit::paint_text_in_rect(painter, {panel.min, {panel.max.x, panel.max.y - 16.0f}},
                                   plate_reduction_text(language, reduction),
                                   proportional(std::clamp(panel.width() / 5.8f, 9.0f, 20.0f)), canvas.style.accent);
    // Has to follow the raised panel, whose fill would otherwise cover the segments.
    paint_ladder(painter, panel, reduction, canvas.style.accent);
    studio_kit::paint_text_in_rect(
        painter, {{window.min.x + 5.0f, middle_y + half + 6.0f}, {window.max.x - 5.0f, window.max.y - 2.0f}},
        std::string(translate_app_text(language, "Gain reduction")), proportional(11.0f), kWindowInk);
}

}  // namespace veltrane
