/*
 * Lays out a strip, registers it for the pointer and the accessibility layer, then paints from
 * back to front: centre line, markers, waveform, playhead, hover line. Markers, playhead and
 * seeking share the inset lane as their 0 to 1 scale, so a click asks for the place where the
 * playhead would be drawn. The waveform's mesh stays in the toolkit's memory under the strip's id.
 */
#include "app/views/common/waveform_strip.h"

#include <algorithm>
#include <cmath>

#include "app/views/common/toolkit_adapters.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

namespace {

using toolkit::Color32;
using toolkit::Vec2;

// NaN and both infinities become 0, the start of the track; finite values are limited to 0 to 1.
float clamp_fraction(float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; }

toolkit::Rect lane_rect(const toolkit::Rect& r) {
    // A 100 × 40 strip keeps a lane of 96 × 32. On tiny strips the inset shrinks to 24 % a side,
    // so the lane never turns inside out.
    const float dx = std::min(0.24f * r.width(), 2.0f);
    const float dy = std::min(0.24f * r.height(), 4.0f);
    return {{r.min.x + dx, r.min.y + dy}, {r.max.x - dx, r.max.y - dy}};
}

void paint_marker(const toolkit::Painter& painter, const toolkit::Rect& lane, const StripMarker& marker) {
    // Empty, reversed and non-finite markers are skipped; one from -0.5 to 0.25 is drawn from 0 to
    // 0.25.
    if (!std::isfinite(marker.start) || !std::isfinite(marker.end) || !(marker.start < marker.end)) return;
    const float xs = lane.min.x + clamp_fraction(marker.start) * lane.width();
    const float xe = lane.min.x + clamp_fraction(marker.end) * lane.width();
    toolkit::Stroke stroke{1.0f, toolkit::scale_colour(marker.colour, 0.75f)};
    if (marker.emphasised) {
        painter.rect_filled({{xs, lane.min.y}, {xe, lane.max.y}}, {}, toolkit::scale_colour(marker.colour, 0.15f));
        stroke = {2.0f, marker.colour};
    }
    // The bracket sits in the margin below the lane, outside the area handed to the waveform
    // painter afterwards.
    const float baseline = lane.max.y + 2.0f;
    painter.line_segment({xs, baseline}, {xe, baseline}, stroke);
    painter.line_segment({xs, baseline - 3.0f}, {xs, baseline}, stroke);
    painter.line_segment({xe, baseline - 3.0f}, {xe, baseline}, stroke);
}

}  // namespace

WaveformStripResult show_waveform_strip(toolkit::Ui& region, const WaveformStrip& strip, float width, float height) {
    // std::max would hand a NaN first argument back, so NaN is replaced beforehand.
    const Vec2 size{std::isnan(width) ? 1.0f : std::max(width, 1.0f), std::isnan(height) ? 1.0f : std::max(height, 1.0f)};
    const toolkit::Rect allocated = region.allocate_exact_size(size, toolkit::Sense::hover()).rect;
    const toolkit::Sense sense = strip.interactive ? toolkit::Sense::click_and_drag() : toolkit::Sense::hover();
    WaveformStripResult result;
    // The id comes from the region and the salt, so strips in one region need different salts to
    // keep their drags and meshes apart.
    result.response = region.interact(allocated, region.id().child_number(strip.id_salt), sense);
    const bool enabled = region.is_enabled() && strip.interactive;
    report_slider_access(region, result.response, enabled, strip.playhead, strip.label);

    const toolkit::Painter painter = region.painter().with_clip_rect(allocated);
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(region);
    const toolkit::Rect lane = lane_rect(allocated);
    result.lane = lane;
    const float middle = (lane.min.y + lane.max.y) / 2.0f;
    painter.line_segment({lane.min.x, middle}, {lane.max.x, middle}, {1.0f, theme.border});
    for (const StripMarker& marker : strip.markers) paint_marker(painter, lane, marker);

    const float playhead = clamp_fraction(strip.playhead);
    const auto styles = strip.lane_styles.value_or(std::pair{
        studio_kit::waveform_lane_style(theme.accent),
        studio_kit::waveform_lane_style(toolkit::scale_colour(theme.text_muted, theme.dark ? 0.84f : 0.73f))});
    const studio_kit::WaveformLaneView view{styles.first, styles.second, 0.0, 1.0, playhead};
    // The lane's mesh is kept with the strip: a playing track only moves its split.
    toolkit::Memory& memory = region.ctx().memory();
    const toolkit::WidgetId mesh_id = result.response.id.child("lane mesh");
    // find_mut is dereferenced below, so an entry must exist before the first paint.
    if (memory.find<studio_kit::WaveformLaneMesh>(mesh_id) == nullptr) memory.write(mesh_id, studio_kit::WaveformLaneMesh{});
    studio_kit::paint_waveform_lane(view, painter, lane, strip.overview.peaks.size(), strip.overview,
                                    *memory.find_mut<studio_kit::WaveformLaneMesh>(mesh_id));

    const float x = lane.min.x + playhead * lane.width();
    painter.line_segment({x, allocated.min.y}, {x, allocated.max.y}, {4.0f, toolkit::scale_colour(theme.text, 0.12f)});
    painter.line_segment({x, allocated.min.y}, {x, allocated.max.y}, {1.25f, theme.text});
    painter.rect_filled({{x - 2.5f, allocated.min.y}, {x + 2.5f, allocated.min.y + 2.0f}}, {}, theme.text);

    const toolkit::Response& response = result.response;
    // With the pointer in the margin beside the lane, the hover line stays on the lane's edge.
    if (strip.interactive && response.hovered && response.interact_pointer_pos) {
        const float hx = std::clamp(response.interact_pointer_pos->x, lane.min.x, lane.max.x);
        painter.line_segment({hx, lane.min.y}, {hx, lane.max.y}, {1.0f, toolkit::scale_colour(theme.text, 0.65f)});
        region.ctx().output().cursor = toolkit::CursorIcon::PointingHand;
    }
    // Hovering is not required, so a drag may leave the strip; beyond the lane the fraction stays
    // at 0 or 1. With a lane from 2 to 98, a pointer at 50 gives 48 / 96 = 0.5.
    if (strip.interactive && (response.dragged || response.clicked_by_pointer()) && response.interact_pointer_pos &&
        lane.width() > 0.0f) {
        // Without a request seek_fraction keeps its default of 1, so callers must check this flag
        // first.
        result.seek_requested = true;
        result.seek_fraction = clamp_fraction((response.interact_pointer_pos->x - lane.min.x) / lane.width());
    }
    return result;
}

}  // namespace veltrane
