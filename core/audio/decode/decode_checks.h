#pragma once
// The limit checks that run before any decoding work and again on every decoded packet.

#include <cstdint>
#include <optional>

#include "core/audio/decode/decode_error.h"
#include "base/result.h"

namespace veltrane {

// Every count limit non-zero, and 1 <= min_sample_rate <= max_sample_rate.
Result<void, DecodeError> check_decode_limits(const DecodeLimits& limits);

// The rate lies in min_sample_rate..=max_sample_rate.
Result<void, DecodeError> check_sample_rate(uint32_t rate, const DecodeLimits& limits);

// At least one channel and no more than max_channels.
Result<void, DecodeError> check_channel_count(uint64_t channels, const DecodeLimits& limits);

// rate × max_duration_seconds, when that fits 64 bits.
std::optional<uint64_t> duration_frame_limit(uint32_t rate, const DecodeLimits& limits);

// What a container says about its audio before anything is decoded; each value only when it is stated.
struct DeclaredParameters {
    std::optional<uint32_t> sample_rate;
    std::optional<uint64_t> channels;
    std::optional<uint64_t> total_frames;
    std::optional<uint64_t> max_frames_per_packet;
};

// Rate, then channel count, then the total frame count, then the frames per packet.
Result<void, DecodeError> check_declared_parameters(const DeclaredParameters& declared, const DecodeLimits& limits);

}  // namespace veltrane
