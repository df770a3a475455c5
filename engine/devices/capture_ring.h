#pragma once
// Live input on its way from the capture device's callback to the renderer: a lock-free ring of stereo
// frames, the size of the latest capture block, and the counters the audio I/O worker watches.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "core/channel/spsc_ring.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

inline constexpr uint64_t kCaptureRingFrames = 65536;
inline constexpr uint32_t kCaptureChunkFrames = 256;  // the capture callback's stack buffer

// Shared by the capture callback (producer), the live-input reader (consumer) and the audio I/O worker.
struct CaptureRing {
    SpscRing<StereoFrame> frames{kCaptureRingFrames};
    std::atomic<uint64_t> last_capture_block{256};  // frames in the most recent capture callback
    std::atomic<uint64_t> glitches{0};              // capture overruns, reader underruns and backlog cuts
    std::atomic<bool> failed{false};                // set when the capture stream reports an error
};

std::shared_ptr<CaptureRing> create_capture_ring();

// The data callback of a capture stream, for i16, i32, u16 and f32 devices: converts the interleaved block
// to stereo (a mono device feeds both sides; channels past the second are ignored, and so is a trailing
// partial frame) and pushes it; frames that do not fit are lost and count one glitch per chunk.
template <typename Sample>
void capture_callback(CaptureRing& ring, uint32_t channels, std::span<const Sample> samples);

// The error callback of a capture stream: only marks the ring failed; the worker closes the route.
void mark_capture_failed(CaptureRing& ring);

}  // namespace veltrane
