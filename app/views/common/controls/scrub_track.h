#pragma once
// The scrub track of a value strip: the 1-px line under a response face (horizontal) or a fader's track
// (vertical), where a click jumps the value, a drag follows the pointer and Shift switches to slow
// relative movement. Keeps the grab offset and the relative flag in the toolkit's temporary memory under
// the strip id with the salts "scrub.grip" and "scrub.relative", replaced at each drag start.

#include <cstdint>
#include <optional>
#include <variant>

#include "toolkit/geometry.h"
#include "ui_kit/number_entry/value_scale.h"

namespace veltrane::toolkit {
class Context;
class Ui;
struct Response;
}  // namespace veltrane::toolkit

namespace veltrane {

// A horizontal track `size` points wide at most.
struct HorizontalTrackSpec {
    float size = 0.0f;
};

// A fader: a track `length` points high at most with a grip of the given size.
struct VerticalTrackSpec {
    float length = 0.0f;
    float grip_width = 0.0f;
    float grip_height = 0.0f;
};

using TrackSpec = std::variant<std::monostate, HorizontalTrackSpec, VerticalTrackSpec>;

enum class TrackOrientation : uint8_t { Horizontal = 0, Vertical = 1, None = 2 };

struct ScrubTrack {
    TrackOrientation orientation = TrackOrientation::None;
    float grip_width = 0.0f;
    float grip_height = 0.0f;
    toolkit::Rect rect;
};

// Places the track in a strip whose label band is `label_band` high over a face of `knob_size`: a vertical
// track centred at the face's middle, min(strip width, 57) wide and min(knob size, length) high; a
// horizontal track as a 1-px line at the face's bottom, max(min(size, strip width − 4), 8) wide, centred.
ScrubTrack scrub_track_geometry(const toolkit::Rect& strip, float label_band, float knob_size, const TrackSpec& spec);

// Whether a point is on the track: within 5 points sideways and, vertically, max(8, grip height / 2) of a
// vertical track or 8 of a horizontal one.
bool scrub_track_hit(const ScrubTrack& track, toolkit::Vec2 point);

// For a vertical track with the value at `position` (0 bottom … 1 top): when the point is on the grip, the
// grip centre's distance from the track's bottom minus the point's, which keeps the grip under the pointer
// through a drag. None off the grip and for other tracks.
std::optional<float> scrub_grip_hit(const ScrubTrack& track, float position, toolkit::Vec2 point);

// Whether the strip's pointer concerns the track: while dragged, the press origin must hit it; otherwise
// the interaction pointer, or the hovering pointer. Sets the resize cursor of the track's direction on a
// hit while dragged or hovered.
bool scrub_track_pointer(const ScrubTrack& track, toolkit::Ui& ui, const toolkit::Response& response);

// The response's drag delta of this frame in its layer's points (screen points over the layer's zoom).
toolkit::Vec2 layer_drag_delta(toolkit::Context& ctx, const toolkit::Response& response);

struct ScrubResult {
    bool changed = false;
    float value = 0.0f;
};

// A primary click jumps to the pointer (not on the grip); a primary drag follows the pointer keeping the
// grab offset, or with Shift moves relatively at a tenth of the speed until the drag ends. A pointer that
// is not a number changes nothing.
ScrubResult scrub_value_strip(const ScrubTrack& track, toolkit::Ui& ui, const toolkit::Response& response,
                              const ui_kit::ValueScale& range, float value);

}  // namespace veltrane
