#pragma once
// The seekable overview of the whole track: a waveform lane with the passage markers under it, a playhead,
// a hover line and click-or-drag seeking. UI thread; keeps nothing (the toolkit keeps the interaction).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "studio_kit/components/readout/waveform_lane.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

struct StripMarker {
    float start = 0.0f;  // fractions of the track
    float end = 0.0f;
    toolkit::Color32 colour;
    bool emphasised = false;
};

struct WaveformStrip {
    std::string label;  // for accessibility
    studio_kit::WaveformOverview overview;
    std::vector<StripMarker> markers;
    uint64_t id_salt = 0;
    float playhead = 0.0f;  // fraction of the track
    // Before and after the playhead; none: the accent and the muted text in the theme's shades.
    std::optional<std::pair<studio_kit::WaveformLaneStyle, studio_kit::WaveformLaneStyle>> lane_styles;
    bool interactive = false;
};

struct WaveformStripResult {
    bool seek_requested = false;
    float seek_fraction = 1.0f;
    toolkit::Response response;
    toolkit::Rect lane;
};

// Allocates width × height (each at least 1 point), paints the strip and reads the pointer. Clicking or
// dragging an interactive strip asks to seek to the pointer's fraction of the lane.
WaveformStripResult show_waveform_strip(toolkit::Ui& region, const WaveformStrip& strip, float width, float height);

}  // namespace veltrane
