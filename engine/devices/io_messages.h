#pragma once
// What the application and the audio I/O worker say to each other: commands in, events out, each event
// tagged with the session generation it concerns (0: none).

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/analysis/analysis_taps.h"
#include "engine/devices/route.h"
#include "engine/playback/render_link.h"
#include "engine/tracks/track.h"

namespace veltrane {

// Everything a playback session hands to the worker.
struct PlaybackRequest {
    Route route;
    RenderLinkReader link;
    std::shared_ptr<AnalysisTaps> taps;
    uint64_t generation = 0;
    SharedTrack track;  // none: the session plays live input
};

struct IoCommand {
    enum class Kind : uint8_t { ListDevices = 0, StopPlayback = 1, StartPlayback = 2 };

    Kind kind = Kind::ListDevices;
    std::unique_ptr<PlaybackRequest> request;  // StartPlayback only

    static IoCommand list_devices() { return {Kind::ListDevices, nullptr}; }
    static IoCommand stop_playback() { return {Kind::StopPlayback, nullptr}; }
    static IoCommand start_playback(std::unique_ptr<PlaybackRequest> request) {
        return {Kind::StartPlayback, std::move(request)};
    }
};

namespace io_event {
struct DeviceList {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};
struct StreamStarted {
    uint32_t sample_rate = 0;
};
struct StreamFailed {
    uint8_t code = 0;    // an EngineError code
    std::string device;  // the device that failed, as the route names it
    std::string cause;   // the host's or the engine's words, for the technical details
};
struct CaptureGlitches {
    uint64_t count = 0;
};
}  // namespace io_event

struct IoEvent {
    uint64_t generation = 0;
    std::variant<io_event::DeviceList, io_event::StreamStarted, io_event::StreamFailed, io_event::CaptureGlitches>
        content;
};

}  // namespace veltrane
