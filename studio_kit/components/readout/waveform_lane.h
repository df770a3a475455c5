#pragma once
// A waveform overview of a time range of the track: a symmetric envelope built one column per physical
// pixel (at most 8,192), an outer peak band, a brighter RMS body and a centre line, each column's peak
// tinted toward the accent by how peaky it is. Columns left of the split use the first colour set.

#include <cstddef>
#include <span>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

struct WaveformLaneStyle {
    toolkit::Color32 peak;      // the peak band's base
    toolkit::Color32 shoulder;  // the rim between peak band and body on a tall lane
    toolkit::Color32 centre;    // the centre line and the body's bright end
    toolkit::Color32 accent;    // the peak colour of a peaky column
};

// peak = base at half, shoulder = base at 0.76 (byte scaling), centre and accent = base.
WaveformLaneStyle waveform_lane_style(toolkit::Color32 base);

struct WaveformLaneView {
    WaveformLaneStyle before_split;
    WaveformLaneStyle after_split;
    double start = 0.0;  // fractions of the track
    double end = 1.0;
    float split = 0.0f;  // fraction of the lane width
};

// Peak magnitudes and RMS values over the same overview frames; a frame beyond the RMS slice uses its peak.
struct WaveformOverview {
    std::span<const float> peaks;
    std::span<const float> rms;
};

inline constexpr size_t kMaxLaneColumns = 8192;
inline constexpr float kTallLaneHeight = 52.0f;  // from here up the lane draws shoulder rows

// Adds the lane as one mesh. `frame_count` is the number of overview frames the view's fractions refer to;
// it must not exceed the peak slice (checked always). Draws nothing without frames, for an empty, non-finite
// or clipped-away rect, a negative start or an empty view.
void paint_waveform_lane(const WaveformLaneView& view, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         size_t frame_count, const WaveformOverview& overview);

}  // namespace veltrane::studio_kit
