/*
 * Converts blocks from a capture device into stereo float frames and pushes them into the shared
 * ring in chunks, using a fixed stack buffer so that the conversion itself allocates nothing.
 */
#include "engine/devices/capture_ring.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace veltrane {
namespace {

// Scales integers to -1.0 up to about 1.0: int16 16384 gives 0.5, and uint16 is first centred, so
// 32768 gives 0.
template <typename Sample>
float captured_value(Sample s) {
    if constexpr (std::is_same_v<Sample, int16_t>) return static_cast<float>(s) * 0x1p-15f;
    if constexpr (std::is_same_v<Sample, int32_t>) return static_cast<float>(s) * 0x1p-31f;
    if constexpr (std::is_same_v<Sample, uint16_t>) return static_cast<float>(static_cast<int32_t>(s) - 32768) * 0x1p-15f;
    if constexpr (std::is_same_v<Sample, float>) return s;
}

}  // namespace

std::shared_ptr<CaptureRing> create_capture_ring() { return std::make_shared<CaptureRing>(); }

template <typename Sample>
void capture_callback(CaptureRing& ring, uint32_t channels, std::span<const Sample> samples) {
    // A channel count of 0 is treated as mono, which keeps the divisions below valid.
    const std::size_t c = std::max<uint32_t>(channels, 1);
    ring.last_capture_block.store(samples.size() / c);

    std::array<StereoFrame, kCaptureChunkFrames> chunk;
    const std::size_t chunk_samples = kCaptureChunkFrames * c;
    for (std::size_t offset = 0; offset < samples.size(); offset += chunk_samples) {
        // Whole frames only: 513 stereo samples give chunks of 256 and 0 frames, and the empty one
        // counts no glitch.
        const std::size_t k = std::min(chunk_samples, samples.size() - offset) / c;
        for (std::size_t i = 0; i < k; ++i) {
            const Sample* frame = samples.data() + offset + i * c;
            const float left = captured_value(frame[0]);
            chunk[i] = {left, c == 1 ? left : captured_value(frame[1])};
        }
        if (ring.frames.push(chunk.data(), k) < k) ring.glitches.fetch_add(1);
    }
}

void mark_capture_failed(CaptureRing& ring) { ring.failed.store(true); }

// The template's body is visible only here, so each supported sample type must be instantiated for
// other files to link.
template void capture_callback<int16_t>(CaptureRing&, uint32_t, std::span<const int16_t>);
template void capture_callback<int32_t>(CaptureRing&, uint32_t, std::span<const int32_t>);
template void capture_callback<uint16_t>(CaptureRing&, uint32_t, std::span<const uint16_t>);
template void capture_callback<float>(CaptureRing&, uint32_t, std::span<const float>);

}  // namespace veltrane
