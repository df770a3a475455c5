#pragma once
// The host's buffers of one block, checked before anything touches them: one stereo output bus of 32-bit
// samples whose two channels do not overlap, and an optional input bus (stereo, or mono read as both sides).

#include <cstdint>
#include <optional>

#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

struct ProcessBuses {
    bool has_input = false;
    const float* input_left = nullptr;
    const float* input_right = nullptr;
    vst3::AudioBusBuffers* output_bus = nullptr;  // for its silence flags
    float* output_left = nullptr;
    float* output_right = nullptr;
    std::int32_t frame_count = 0;
};

// Nothing when the block's buffers fail a check (kInvalidArgument for the host). Input channels beyond the
// second are ignored, and a mono input (one channel, or a mono arrangement) feeds both sides; an inactive
// input bus, or one without channels, gives a block without input. Input and output may be the same memory.
std::optional<ProcessBuses> read_process_buses(const vst3::ProcessData& data, bool input_bus_active,
                                               bool mono_input);

// Silence in both output channels for the block, silence flags 3.
void release_process_buses(const ProcessBuses& buses);

}  // namespace veltrane::plugin
