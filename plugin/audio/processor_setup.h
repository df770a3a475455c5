#pragma once
// The set-up fields of a component that the audio thread reads without the processor lock. The UI thread
// writes them; relaxed atomics make a host that calls process during set-up a clean race rather than
// undefined behaviour (the block is then checked against the old or the new value).

#include <atomic>
#include <cstdint>

namespace veltrane::plugin {

struct ProcessorSetup {
    std::atomic<std::int64_t> max_block_size{8192};
    std::atomic<std::uint32_t> sample_rate{48000};
    std::atomic<std::uint8_t> input_channels{2};  // 2 stereo, 1 mono
    std::atomic<bool> input_bus_active{true};
    std::atomic<bool> output_bus_active{true};
};

}  // namespace veltrane::plugin
