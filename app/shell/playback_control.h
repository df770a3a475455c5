#pragma once
// The application's side of the device worker: the current route, the device lists, the taps and live
// view, the transport fields and the meter reset. The transport actions themselves are in
// transport_actions.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/io_worker.h"
#include "app/state/persisted_memory.h"
#include "engine/analysis/analysis_taps.h"
#include "engine/analysis/live_view_state.h"
#include "engine/devices/route.h"
#include "engine/playback/render_link.h"
#include "engine/tracks/track.h"

namespace veltrane {

inline constexpr std::string_view kStatusReady = "Ready";
inline constexpr std::string_view kStatusLiveInput = "Live input";
inline constexpr std::string_view kStatusPreparing = "Preparing audio";
inline constexpr std::string_view kStatusDeviceUnavailable = "Device unavailable";
inline constexpr std::string_view kStatusBusy = "Finish the current task first";

struct PlaybackControl {
    IoWorker worker;
    Route route;                                              // normalised
    std::shared_ptr<AnalysisTaps> taps = create_analysis_taps();
    LiveViewState live_view = create_live_view_state();
    SharedTrack track;                                        // the loaded source, if any
    bool keep_live_for_analysis = false;                      // live input kept for analysis without a session

    bool playing = false;
    float position = 0.0f;        // play position, a fraction of the track
    uint32_t device_rate = 48'000;  // of the running output stream; the axes' rate until one runs
    uint64_t capture_glitches = 0;

    std::vector<std::string> input_devices;
    std::vector<std::string> output_devices;
    bool device_lists_pending = false;
    bool device_lists_received = false;
};

// A buffer size that is a power of two from 64 to 2,048 stays; any other becomes 512. Names stay.
Route normalize_route(Route route);

// The route read at start-up, normalised; the default route when none is stored.
Route startup_route(PersistedMemory& memory);

// Whether the current session's output stream runs (also while paused: it plays silence then).
bool stream_runs(const PlaybackControl& control);

// Empties the meters and the trace history, and asks the renderer to restart its loudness measurement.
void reset_meters(PlaybackControl& control);

}  // namespace veltrane
