#pragma once
// Everything an output device's data callback works with. The output stream builds it once per stream and
// hands it to the callback thread, which then has it to itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/devices/live_input_reader.h"
#include "engine/playback/renderer.h"

namespace veltrane {

// The period the callback thread must meet, for its one-time promotion.
struct PriorityRequest {
    uint32_t buffer_frames = 0;
    uint32_t sample_rate = 0;
};

struct OutputCallbackState {
    std::unique_ptr<Renderer> renderer;
    std::optional<LiveInputReader> live_input;  // fills the renderer's slices first when live input plays
    std::vector<float> left;   // planar scratch of buffer_frames frames each; sized before the stream starts
    std::vector<float> right;
    uint32_t channels = 2;     // of the device; 0 counts as 1
    uint32_t buffer_frames = 0;
    std::optional<PriorityRequest> priority_request;  // taken by the first callback
};

}  // namespace veltrane
