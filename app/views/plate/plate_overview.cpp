// The overview plate: a blue gradient, the tape transport in the display window, and the stripes and
// zones under the dial columns.
#include "app/views/plate/plate_overview.h"

#include <algorithm>
#include <iterator>

#include "app/state/studio_view.h"
#include "app/views/common/plate_painters.h"
#include "app/views/plate/plate_layers.h"
#include "engine/analysis/live_view_state.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/rack_material.h"

namespace veltrane {
namespace {

using studio_kit::GradientStop;
using studio_kit::rgb;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

// Works out what the tape transport shows and paints the overview plate around it.
// paint_overview_layer lays the gradient, passes a drawable feature rect to paint_window, then
// places zone, divider and stripes from the dial columns. paint_window asks overview_reels for
// time and levels. Nothing is kept between calls, so each paint reads the view afresh, and later
// calls paint over earlier ones.
constexpr float kReelsAspect = 1.57f;

// The largest rect of the reels' aspect centred in the box.
Rect reels_box(const Rect& box) {
    // The tighter side decides: a 314 by 100 box gives 157 by 100, a 100 by 100 box about 100 by
    // 63.7.
    const float width = std::min(box.width(), box.height() * kReelsAspect);
    const float height = width / kReelsAspect;
    const Vec2 centre{(box.min.x + box.max.x) / 2.0f, (box.min.y + box.max.y) / 2.0f};
    return {centre - Vec2{width / 2.0f, height / 2.0f}, centre + Vec2{width / 2.0f, height / 2.0f}};
}

void paint_window(const PlateCanvas& canvas, const Rect& window) {
    const Rect& plate = canvas.layout.page;
    canvas.painter.rect_filled(window, {}, rgb(0x143248));
    studio_kit::rack_material_texture(canvas.ctx, canvas.painter, 0, window);
    const Rect inner{{window.min.x + 6.0f, window.min.y + 4.0f}, {window.max.x - 6.0f, window.max.y - 4.0f}};
    const OverviewReels reels = overview_reels(canvas.view);
    studio_kit::paint_tape_reels(canvas.ctx, canvas.painter, reels.state, reels_box(inner), rgb(0xFF9D36),
                                 reels.levels);
    canvas.painter.line_segment({window.max.x, plate.min.y}, {window.max.x, plate.max.y}, Stroke{1.0f, rgb(0x74848C)});
}

}  // namespace

OverviewReels overview_reels(const StudioView& view) {
    OverviewReels reels;
    const bool track_mode = view.duration > 0.0f && !view.hosted && !view.live;
    if (track_mode) {
        // The position is a fraction of the track: 0.25 of 120 s reads 30 s.
        reels.state = {true, view.duration, static_cast<double>(view.position) * view.duration};
    } else {
        // Hosted, the reels turn only while the host's transport plays.
        const LiveViewState* live = view.live_view;
        // Without a live view the count is 0. Otherwise 96000 frames at a rate of 48000 read 2 s,
        // and a rate of 0 counts as 1 to avoid dividing by zero.
        const uint64_t frames = live == nullptr ? 0 : view.hosted ? live->frames_played : live->frames_received;
        reels.state = {false, 0.0, static_cast<double>(frames) / std::max<uint32_t>(view.device_rate, 1)};
    }
    // A stopped track keeps both levels at 0, even if the snapshot still holds older peaks.
    if (view.live_view != nullptr && (!track_mode || view.playing)) {
        const MeterSnapshot& meters = view.live_view->current_meters;
        const auto [upper, lower] = level_pair_fractions(meters.output_peak_left, meters.output_peak_right);
        reels.levels = {upper, lower};
    }
    return reels;
}

void paint_overview_layer(const PlateCanvas& canvas) {
    const Rect& plate = canvas.layout.page;
    const auto& columns = canvas.layout.dials;
    const GradientStop stops[] = {{0.0f, rgb(0x275D78)}, {0.6f, rgb(0x194663)}, {1.0f, rgb(0x102F48)}};
    studio_kit::paint_gradient_rect(canvas.painter, plate, false, stops);
    if (studio_kit::drawable_rect(canvas.layout.feature)) paint_window(canvas, canvas.layout.feature);
    // front() and back() below need at least one column.
    if (columns.empty()) return;

    const float first = columns.front().rect.min.x;
    // The left edge of the last column: the stripes end where its darker zone begins.
    const float last = columns.back().rect.min.x;
    canvas.painter.rect_filled({{last, plate.min.y}, plate.max}, {}, rgb(0x142C3B));
    const float divider = columns.front().rect.max.x;
    canvas.painter.line_segment({divider, plate.min.y + 13.0f}, {divider, plate.max.y - 14.0f},
                                Stroke{1.0f, Color32::from_unmultiplied(0x53, 0x65, 0x70, 173)});
    static constexpr Color32 kStripes[] = {rgb(0x0F263A), rgb(0xF4AB3E), rgb(0xFFECCA)};
    for (size_t i = 0; i < std::size(kStripes); ++i) {
        // Centres 2 points apart with strokes 2 wide make the stripes touch: 258.5, 256.5 and
        // 254.5 on a plate ending at 260.
        const float y = plate.max.y - 1.5f - 2.0f * static_cast<float>(i);
        canvas.painter.line_segment({first, y}, {last, y}, Stroke{2.0f, kStripes[i]});
    }
    // Painted last so that the grain also covers the zone and stripes.
    studio_kit::rack_material_texture(canvas.ctx, canvas.painter, 0, {{first, plate.min.y}, plate.max});
}

}  // namespace veltrane
