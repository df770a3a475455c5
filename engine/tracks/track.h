#pragma once
// A piece of decoded audio that the whole engine shares read-only: interleaved stereo f32 at one rate.
// The loaded mix, the reference, the demo clip and every offline render are Tracks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/result.h"
#include "core/audio/audio_buffer.h"
#include "engine/api/engine_error.h"

namespace veltrane {

inline constexpr uint32_t kMinTrackRate = 8000;
inline constexpr uint32_t kMaxTrackRate = 384000;
inline constexpr std::size_t kMaxTrackSamples = 144'000'000;
inline constexpr std::size_t kMaxTrackFrames = kMaxTrackSamples / 2;

class Track {
public:
    std::span<const float> samples() const { return samples_; }
    uint32_t rate() const { return rate_; }
    std::size_t frames() const { return samples_.size() / 2; }

private:
    friend Result<std::shared_ptr<const Track>, EngineError> track_from_interleaved(uint32_t, std::vector<float>);
    Track(uint32_t rate, std::vector<float> samples) : samples_(std::move(samples)), rate_(rate) {}

    std::vector<float> samples_;
    uint32_t rate_;
};

// Tracks are immutable and shared by reference counting between threads; nobody locks them.
using SharedTrack = std::shared_ptr<const Track>;

// Takes the interleaved stereo samples over without copying. More than kMaxTrackSamples → TooLarge (checked
// first); a rate outside 8,000..384,000, no samples, an odd count or a non-finite sample → Invalid.
Result<SharedTrack, EngineError> track_from_interleaved(uint32_t rate, std::vector<float> samples);

// A decoded or converted buffer as a Track: mono becomes equal left and right, planar stereo is interleaved,
// interleaved stereo is taken over as it is. No channels or a Multi layout → Invalid; more than
// kMaxTrackFrames frames → TooLarge.
Result<SharedTrack, EngineError> track_from_decoded(AudioBuffer buffer);

}  // namespace veltrane
