/*
 * Compares the numbers a file declares with the configured limits and returns the first violation
 * as an error. The single checks stand alone, and the combined check runs them in an order where
 * rate and channel count are accepted before frame counts are measured against them. Products are
 * formed in 128 bits, so an extreme declaration is refused instead of wrapping to a small number.
 * A value that is not declared is skipped.
 */
#include "core/audio/decode/decode_checks.h"

#include <limits>
#include <string>

namespace veltrane {
namespace {

constexpr u128 kU64Max = std::numeric_limits<uint64_t>::max();

// A declared count of frames: within max_frames, within the duration limit at the declared rate, and
// within max_samples over the declared channels.
Result<void, DecodeError> check_declared_frames(uint64_t frames, const DeclaredParameters& declared,
                                                const DecodeLimits& limits) {
    if (frames > limits.max_frames) {
        return fail(DecodeError::limit_exceeded("decoded frame count", frames, limits.max_frames));
    }
    if (declared.sample_rate) {
        const auto duration_limit = duration_frame_limit(*declared.sample_rate, limits);
        // At 48000 Hz and 10 seconds the limit is 480000 frames, so 480001 fails. No limit means
        // that the product exceeds 64 bits, which a 64-bit frame count cannot reach.
        if (duration_limit && frames > *duration_limit) {
            return fail(DecodeError::limit_exceeded("decoded duration frame count", frames, *duration_limit));
        }
    }
    if (declared.channels) {
        // Widened before multiplying: 2^63 frames of 2 channels would be 0 in 64 bits and pass.
        const u128 samples = u128{frames} * *declared.channels;
        if (samples > kU64Max || samples > limits.max_samples) {
            return fail(DecodeError::limit_exceeded("decoded sample count", samples, limits.max_samples));
        }
    }
    return {};
}

}  // namespace

Result<void, DecodeError> check_decode_limits(const DecodeLimits& limits) {
    // Zero does not stand for unlimited; a limit left at its default is refused.
    const bool counts_set = limits.max_encoded_bytes != 0 && limits.max_channels != 0 &&
                            limits.max_duration_seconds != 0 && limits.max_frames != 0 && limits.max_samples != 0;
    const bool rates_ordered = limits.min_sample_rate >= 1 && limits.min_sample_rate <= limits.max_sample_rate;
    if (!counts_set || !rates_ordered) {
        return fail(
            DecodeError::invalid("audio decode limits must be non-zero and have an ordered sample-rate range"));
    }
    return {};
}

Result<void, DecodeError> check_sample_rate(uint32_t rate, const DecodeLimits& limits) {
    // Both ends of the range are allowed.
    if (rate < limits.min_sample_rate || rate > limits.max_sample_rate) {
        return fail(DecodeError::invalid("decoded sample rate " + std::to_string(rate) + " Hz is outside " +
                                         std::to_string(limits.min_sample_rate) + "..=" +
                                         std::to_string(limits.max_sample_rate) + " Hz"));
    }
    return {};
}

Result<void, DecodeError> check_channel_count(uint64_t channels, const DecodeLimits& limits) {
    // Reported as Invalid and not as a limit, because no setting of the limits could make zero
    // channels acceptable.
    if (channels == 0) return fail(DecodeError::invalid("decoded audio contains no channels"));
    if (channels > limits.max_channels) {
        return fail(DecodeError::limit_exceeded("decoded channel count", channels, limits.max_channels));
    }
    return {};
}

std::optional<uint64_t> duration_frame_limit(uint32_t rate, const DecodeLimits& limits) {
    // A 32-bit rate times 64-bit seconds needs up to 96 bits.
    const u128 frames = u128{rate} * limits.max_duration_seconds;
    if (frames > kU64Max) return std::nullopt;
    return static_cast<uint64_t>(frames);
}

Result<void, DecodeError> check_declared_parameters(const DeclaredParameters& declared, const DecodeLimits& limits) {
    if (declared.sample_rate) {
        if (auto ok = check_sample_rate(*declared.sample_rate, limits); !ok) return ok;
    }
    if (declared.channels) {
        if (auto ok = check_channel_count(*declared.channels, limits); !ok) return ok;
    }
    // The packet size goes through the same frame, duration and sample checks as the total, so one
    // packet may not declare more than a whole file is allowed.
    for (const auto& frames : {declared.total_frames, declared.max_frames_per_packet}) {
        if (!frames) continue;
        if (auto ok = check_declared_frames(*frames, declared, limits); !ok) return ok;
    }
    return {};
}

}  // namespace veltrane
