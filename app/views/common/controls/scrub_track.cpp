/*
 * Turns a pointer on a value strip into a new value. scrub_track_geometry places the track,
 * scrub_track_pointer tells whether the pointer concerns it, and scrub_value_strip works out the
 * value. The last does not test for a hit itself, so its caller has to decide that first. What a
 * drag needs from one frame to the next lives in the toolkit's memory under two children of the
 * response id, written at drag start and read on the frames after it, so that id must stay the
 * same through a drag.
 */
#include "app/views/common/controls/scrub_track.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

constexpr float kSideMargin = 5.0f;
constexpr float kEndMargin = 8.0f;
constexpr float kMaxVerticalTrackWidth = 57.0f;
// Shift slows relative scrubbing to this fraction of the pointer's movement.
constexpr float kFineFactor = 0.1f;

// The grab offset and the relative flag of the current drag, each under its own id.
struct GrabOffset {
    // Stays 0 when the press missed the grip; the value then goes straight to the pointer.
    float along = 0.0f;
};
// Once on, it stays on until the next drag start overwrites it, even if Shift is released.
struct RelativeScrub {
    bool on = false;
};

// The track's length and the point's distance along it from its start (the left end, or the bottom end
// of a vertical track).
float track_length(const ScrubTrack& track) {
    // scrub_value_strip divides by this, so a track that takes input must not have zero length.
    return track.orientation == TrackOrientation::Vertical ? track.rect.height() : track.rect.width();
}
float distance_along(const ScrubTrack& track, toolkit::Vec2 point) {
    // Screen y grows downward, so a vertical track measures up from its bottom edge: bottom 80 and
    // point 71 give 9. The result is not clamped and is negative before the start.
    return track.orientation == TrackOrientation::Vertical ? track.rect.max.y - point.y : point.x - track.rect.min.x;
}

std::optional<float> position_at(const ui_kit::ValueScale& range, double fraction) {
    // The clamp holds the end value while a drag runs past the track's end.
    return ui_kit::position_to_value(range, std::clamp(fraction, 0.0, 1.0));
}

ScrubResult changed_to(std::optional<float> value, float unchanged) {
    // A value counts as changed even if it equals the old one, as the two are not compared.
    return value ? ScrubResult{true, *value} : ScrubResult{false, unchanged};
}

}  // namespace

ScrubTrack scrub_track_geometry(const toolkit::Rect& strip, float label_band, float knob_size, const TrackSpec& spec) {
    const float cx = (strip.min.x + strip.max.x) * 0.5f;
    ScrubTrack track;
    // With std::monostate neither branch runs and the orientation stays None, which
    // scrub_track_hit rejects.
    if (const auto* vertical = std::get_if<VerticalTrackSpec>(&spec)) {
        const float half_width = std::min(strip.width(), kMaxVerticalTrackWidth) * 0.5f;
        // The centre lies 2 points below the face's middle: strip top 10, label band 14 and knob
        // 60 give 56, and a length of 48 then spans 32 to 80.
        const float cy = strip.min.y + label_band + knob_size * 0.5f + 2.0f;
        const float half_height = std::min(knob_size, vertical->length) * 0.5f;
        track.orientation = TrackOrientation::Vertical;
        track.grip_width = vertical->grip_width;
        track.grip_height = vertical->grip_height;
        track.rect = {{cx - half_width, cy - half_height}, {cx + half_width, cy + half_height}};
    } else if (const auto* horizontal = std::get_if<HorizontalTrackSpec>(&spec)) {
        // The floor of 8 wins on narrow strips: a strip 10 wide leaves 6, so the track is 8 wide.
        const float half_width = std::max(std::min(horizontal->size, strip.width() - 4.0f), 8.0f) * 0.5f;
        const float line = strip.min.y + label_band + knob_size - 1.5f;
        track.orientation = TrackOrientation::Horizontal;
        track.rect = {{cx - half_width, line - 0.5f}, {cx + half_width, line + 0.5f}};
    }
    return track;
}

bool scrub_track_hit(const ScrubTrack& track, toolkit::Vec2 point) {
    if (track.orientation == TrackOrientation::None) return false;
    // At either end of the track half the grip hangs over, so a grip 24 high needs a margin of 12
    // instead of 8 to be caught there.
    const float end_margin =
        track.orientation == TrackOrientation::Vertical ? std::max(kEndMargin, track.grip_height * 0.5f) : kEndMargin;
    return point.x >= track.rect.min.x - kSideMargin && point.x <= track.rect.max.x + kSideMargin &&
           point.y >= track.rect.min.y - end_margin && point.y <= track.rect.max.y + end_margin;
}

std::optional<float> scrub_grip_hit(const ScrubTrack& track, float position, toolkit::Vec2 point) {
    if (track.orientation != TrackOrientation::Vertical) return std::nullopt;
    const float grip_y = track.rect.max.y - position * track.rect.height();
    const float grip_x = (track.rect.min.x + track.rect.max.x) * 0.5f;
    if (std::abs(point.x - grip_x) > track.grip_width * 0.5f || std::abs(point.y - grip_y) > track.grip_height * 0.5f) {
        return std::nullopt;
    }
    return point.y - grip_y;  // (bottom − grip) − (bottom − point)
}

toolkit::Vec2 layer_drag_delta(toolkit::Context& ctx, const toolkit::Response& response) {
    // A layer without a transform counts as unscaled; at zoom 2 a drag of 10 screen points is 5
    // layer points.
    const std::optional<toolkit::LayerTransform> transform = toolkit::layer_transform(ctx, response.layer);
    return response.drag_delta * (1.0f / (transform ? transform->scaling : 1.0f));
}

bool scrub_track_pointer(const ScrubTrack& track, toolkit::Ui& ui, const toolkit::Response& response) {
    toolkit::Context& ctx = ui.ctx();
    const toolkit::PointerState& pointer = ctx.input().pointer();
    std::optional<toolkit::Vec2> at;
    // The press origin decides during a drag, so the drag still belongs to the track after the
    // pointer has left it.
    if (response.dragged) {
        if (pointer.press_origin) at = toolkit::screen_to_layer(ctx, response.layer, *pointer.press_origin);
    } else if (response.interact_pointer_pos) {
        at = response.interact_pointer_pos;
    } else if (response.hovered && pointer.latest_pos) {
        at = toolkit::screen_to_layer(ctx, response.layer, *pointer.latest_pos);
    }
    const bool hit = at && scrub_track_hit(track, *at);
    if (hit && (response.dragged || response.hovered)) {
        ctx.output().cursor = track.orientation == TrackOrientation::Vertical ? toolkit::CursorIcon::ResizeVertical
                                                                               : toolkit::CursorIcon::ResizeHorizontal;
    }
    return hit;
}

ScrubResult scrub_value_strip(const ScrubTrack& track, toolkit::Ui& ui, const toolkit::Response& response,
                              const ui_kit::ValueScale& range, float value) {
    const std::optional<toolkit::Vec2> pointer = response.interact_pointer_pos;
    // NaN fails each ordered comparison, so the clamp in position_at could not bring it into
    // range.
    if (!pointer || std::isnan(pointer->x) || std::isnan(pointer->y)) return {false, value};
    const float length = track_length(track);
    const float along = distance_along(track, *pointer);
    const float position = ui_kit::value_to_position(range, value);

    if (response.clicked_by_pointer()) {
        // A click slightly off the grip's centre would otherwise nudge the value. Horizontal
        // tracks have no grip hit, so there a click jumps.
        if (scrub_grip_hit(track, position, *pointer)) return {false, value};
        return changed_to(position_at(range, along / length), value);
    }
    if (!response.dragged) return {false, value};

    toolkit::Context& ctx = ui.ctx();
    toolkit::Memory& memory = ctx.memory();
    const toolkit::WidgetId grip_id = response.id.child("scrub.grip");
    const toolkit::WidgetId relative_id = response.id.child("scrub.relative");
    const bool fine = ctx.input().modifiers().shift;
    // The offset is taken from where the button went down, since the pointer may have moved by
    // this frame. Both entries are written here whatever the case, which clears what the previous
    // drag left.
    if (response.drag_started) {
        const std::optional<toolkit::Vec2>& origin = ctx.input().pointer().press_origin;
        const std::optional<float> offset =
            origin ? scrub_grip_hit(track, position, toolkit::screen_to_layer(ctx, response.layer, *origin)) : std::nullopt;
        memory.write(grip_id, GrabOffset{offset.value_or(0.0f)});
        memory.write(relative_id, RelativeScrub{fine});
    } else if (fine) {
        memory.write(relative_id, RelativeScrub{true});
    }

    if (memory.read_or_default<RelativeScrub>(relative_id).on) {
        const toolkit::Vec2 delta = layer_drag_delta(ctx, response);
        float movement = 0.0f;
        if (track.orientation == TrackOrientation::Vertical) {
            movement = fine ? -kFineFactor * delta.y : -delta.y;
        } else {
            // Fine movement on a horizontal track also counts upward motion: a delta of (10, -5)
            // gives 0.1 * 15 = 1.5, against 10 without Shift.
            movement = fine ? kFineFactor * (delta.x - delta.y) : delta.x;
        }
        // The step starts from the value passed in, so the caller must pass back the last result
        // or the movement does not add up.
        return changed_to(ui_kit::step_value(range, value, movement / length), value);
    }
    const float offset = memory.read_or_default<GrabOffset>(grip_id).along;
    // With 48 points of track, a pointer 9 up and an offset of 3 give 12 / 48 = 0.25, the grip's
    // own position, so the value holds as the drag begins.
    return changed_to(position_at(range, (offset + along) / length), value);
}

}  // namespace veltrane
