#pragma once
// Collects decoded packets into one interleaved float array, checking every limit before memory is spent.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/audio/decode/decode_error.h"
#include "core/audio/decode/sample_conversion.h"
#include "base/result.h"
#include "core/audio/audio_buffer.h"

namespace veltrane {

// One decoded packet as the decoder hands it over.
struct DecodedPacket {
    uint32_t sample_rate = 0;
    uint64_t channels = 0;
    uint64_t frame_capacity = 0;  // frames the packet's buffer can hold
    uint64_t frames = 0;          // frames it holds
    DecodedSampleFormat format = DecodedSampleFormat::F32;
    bool planar = false;
    const uint8_t* const* planes = nullptr;  // one per channel when planar, else one
};

class SampleAccumulator {
public:
    explicit SampleAccumulator(const DecodeLimits& limits) : limits_(limits) {}

    // The frame count the container declares, already within the limits. The first packet then sizes the array
    // for it (and a margin for the delay and padding some decoders add) in one step instead of by doubling. The
    // array is reserved, never filled ahead: a file that declares more than it holds costs address space only,
    // and one that holds more grows by doubling from there.
    void expect_frames(uint64_t frames) { declared_frames_ = frames; }

    // Checks the packet against the limits and the packets before it, then appends its samples.
    Result<void, DecodeError> append(const DecodedPacket& packet);

    // The collected audio at the packets' rate, or 44,100 Hz stereo when no packet came.
    Result<AudioBuffer, DecodeError> finish() &&;

    size_t sample_capacity() const { return samples_.capacity(); }

private:
    Result<void, DecodeError> check_stream(const DecodedPacket& packet);
    Result<void, DecodeError> grow_to(uint64_t needed, uint32_t rate, uint64_t channels);
    // Moves the samples into an array with room for `capacity`; false when that memory cannot be had.
    bool reserve(uint64_t capacity);

    DecodeLimits limits_;
    std::optional<uint64_t> declared_frames_;
    std::optional<uint32_t> rate_;
    std::optional<uint64_t> channels_;
    uint64_t frame_total_ = 0;
    std::vector<float> samples_;
    std::vector<float> packet_samples_;  // one packet converted, then appended: the array is never zero-filled
};

}  // namespace veltrane
