/*
 * Turns the host's raw block description into a ProcessBuses that later code can use without
 * testing pointers again. Scalar fields are checked first, then the input, then the output, and
 * each pointer is tested before it is followed. Reading changes none of the host's memory; only
 * release_process_buses writes to it, through the pointers that passed.
 */
#include "plugin/audio/process_buses.h"

#include <algorithm>
#include <limits>

namespace veltrane::plugin {
namespace {

// Address 0 counts as aligned, so callers test for null separately.
bool aligned(const void* pointer, std::uintptr_t alignment) {
    return reinterpret_cast<std::uintptr_t>(pointer) % alignment == 0;
}

// A channel of `frames` f32 samples: non-null, aligned, and not running past the end of the address space.
bool valid_channel(const float* channel, std::int32_t frames) {
    if (channel == nullptr || !aligned(channel, alignof(float))) return false;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(channel);
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(frames) * sizeof(float);
    // Subtracting from the maximum avoids the wrap that start + bytes could have. `frames` must be
    // positive, as a negative count would convert to a huge size.
    return start <= std::numeric_limits<std::uintptr_t>::max() - bytes;
}

bool channels_apart(const float* a, const float* b, std::int32_t frames) {
    const std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t y = reinterpret_cast<std::uintptr_t>(b);
    // Taking the smaller address from the larger keeps the unsigned result from wrapping. 64
    // frames need 256 bytes, so channels exactly 256 bytes apart pass.
    const std::uintptr_t distance = x > y ? x - y : y - x;
    return distance >= static_cast<std::uintptr_t>(frames) * sizeof(float);
}

// The input of the block: false when the bus fails its checks; `buses` keeps no input when there is none.
bool read_input(const vst3::ProcessData& data, bool input_bus_active, bool mono_input, ProcessBuses& buses) {
    if (!input_bus_active || data.numInputs <= 0) return true;
    if (data.inputs == nullptr || !aligned(data.inputs, 8)) return false;
    const vst3::AudioBusBuffers& bus = data.inputs[0];
    if (bus.numChannels <= 0 || bus.channelBuffers32 == nullptr) return true;
    if (!aligned(bus.channelBuffers32, 8)) return false;
    const float* left = bus.channelBuffers32[0];
    // The second pointer is not read for a one-channel bus, whose pointer array may hold a single
    // entry.
    const float* right = bus.numChannels == 1 || mono_input ? left : bus.channelBuffers32[1];
    if (!valid_channel(left, buses.frame_count) || !valid_channel(right, buses.frame_count)) return false;
    buses.has_input = true;
    buses.input_left = left;
    buses.input_right = right;
    return true;
}

}  // namespace

std::optional<ProcessBuses> read_process_buses(const vst3::ProcessData& data, bool input_bus_active,
                                               bool mono_input) {
    ProcessBuses buses;
    buses.frame_count = data.numSamples;
    // The frame count is tested here before the channel checks use it as a size; a block of zero
    // frames is refused too.
    if (data.numSamples <= 0 || data.symbolicSampleSize != vst3::kSample32 || data.numOutputs != 1 ||
        data.outputs == nullptr || !aligned(data.outputs, 8)) {
        return std::nullopt;
    }
    if (!read_input(data, input_bus_active, mono_input, buses)) return std::nullopt;

    vst3::AudioBusBuffers& output = data.outputs[0];
    if (output.numChannels != 2 || output.channelBuffers32 == nullptr || !aligned(output.channelBuffers32, 8)) {
        return std::nullopt;
    }
    float* left = output.channelBuffers32[0];
    float* right = output.channelBuffers32[1];
    if (!valid_channel(left, buses.frame_count) || !valid_channel(right, buses.frame_count) ||
        !channels_apart(left, right, buses.frame_count)) {
        return std::nullopt;
    }
    buses.output_bus = &output;
    buses.output_left = left;
    buses.output_right = right;
    return buses;
}

// Needs buses from a successful read_process_buses, as the default output pointers are null. The 3
// sets one silence bit for each of the two channels.
void release_process_buses(const ProcessBuses& buses) {
    std::fill_n(buses.output_left, buses.frame_count, 0.0f);
    std::fill_n(buses.output_right, buses.frame_count, 0.0f);
    buses.output_bus->silenceFlags = 3;
}

}  // namespace veltrane::plugin
