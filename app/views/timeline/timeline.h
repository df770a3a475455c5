#pragma once
// The middle of the transport bar: the position readout in segment digits over the track length, the
// seekable waveform strip of the whole track with the softer and louder passages marked on it, and the
// chips that loop those passages. Seeking and looping leave as `Seek` and `SetSelection`. UI thread; keeps
// nothing (the strip's focus and interaction belong to the toolkit under the strip's id).

#include <cstdint>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/waveform_strip.h"

namespace veltrane::toolkit {
class Ui;
}

namespace veltrane::app {

inline constexpr toolkit::Vec2 kReadoutSize{79.0f, 32.0f};
inline constexpr float kTimelineStripHeight = 34.0f;

// What the strip shows: the analysis's overview (none without one), both passage marks (0 to 0 for an
// absent passage, emphasised while it is the selection), the playhead clamped to 0..1 (0 when not finite),
// the two lane styles before and after it, interactive only with a track.
WaveformStrip timeline_strip(const StudioView& view);

// The track in whole milliseconds, for stepping the strip with the keys: the duration rounded, saturating,
// and the playhead's share of it, rounded.
struct TimelineMilliseconds {
    uint64_t total = 0;
    uint64_t position = 0;
};
TimelineMilliseconds timeline_milliseconds(const StudioView& view);

// Draws readout, strip and chips left to right in `row`. `width` is the strip's width (the transport bar
// gives at least 88); `icon_chips` draws the chips as glyph buttons.
void draw_timeline(toolkit::Ui& row, const StudioView& view, UiActions& actions, float width, bool icon_chips);

}  // namespace veltrane::app
