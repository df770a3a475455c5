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

    // Checks the packet against the limits and the packets before it, then appends its samples.
    Result<void, DecodeError> append(const DecodedPacket& packet);

    // The collected audio at the packets' rate, or 44,100 Hz stereo when no packet came.
    Result<AudioBuffer, DecodeError> finish() &&;

    size_t sample_capacity() const { return samples_.capacity(); }

private:
    Result<void, DecodeError> check_stream(const DecodedPacket& packet);
    Result<void, DecodeError> grow_to(uint64_t needed, uint32_t rate, uint64_t channels);

    DecodeLimits limits_;
    std::optional<uint32_t> rate_;
    std::optional<uint64_t> channels_;
    uint64_t frame_total_ = 0;
    std::vector<float> samples_;
};

}  // namespace veltrane
