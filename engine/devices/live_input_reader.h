#pragma once
// The output side of live input: hands the renderer captured frames at a steady latency. It waits for a
// margin before it starts, waits again after an underrun (the signal decays meanwhile), cuts a backlog that
// has grown too large, and covers every such jump with a short fade. Runs on the output callback thread.

#include <cstdint>
#include <memory>
#include <span>

#include "core/mixbus/stereo_frame.h"
#include "engine/devices/capture_ring.h"

namespace veltrane {

inline constexpr uint64_t kMinLiveLatency = 128;
inline constexpr uint64_t kMaxLiveLatency = 16384;
inline constexpr uint64_t kLiveFadeFrames = 64;
inline constexpr uint32_t kLiveReadFrames = 512;  // the reader's stack buffer

struct LiveInputReader {
    std::shared_ptr<CaptureRing> ring;
    uint64_t requested_latency = 256;  // the output callback's frame count, stored by the output adaptor
    StereoFrame previous;              // the last frame handed out
    uint64_t fade_counter = 0;         // frames left of the fade from the previous output
    bool primed = false;               // the ring has held the margin since the last underrun
};

LiveInputReader create_live_input_reader(std::shared_ptr<CaptureRing> ring);

// The latency the reader keeps: the larger of the output and the capture block, within 128..16,384.
uint64_t live_input_target(const LiveInputReader& reader);

// Fills min(len(left), len(right)) frames with live input. Allocates nothing and never waits.
void read_capture_block(LiveInputReader& reader, std::span<float> left, std::span<float> right);

}  // namespace veltrane
