/*
 * Gathers decoded packets into one growing array of interleaved floats and hands it over as an
 * audio buffer. Each append holds the packet to the stream's rate and channel count, works out the
 * new totals in 128 bits, compares them with the limits, and only then grows the array and
 * converts. A scratch array takes the converted packet before it is copied to the end. finish()
 * comes last, since it moves the samples out.
 */
#include "core/audio/decode/sample_accumulator.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "core/audio/decode/decode_checks.h"
#include "platform/memory/huge_pages.h"

namespace veltrane {
namespace {

constexpr uint64_t kCountMax = std::numeric_limits<uint64_t>::max();

// Clamps instead of wrapping. The results end up in a std::min against a limit, where a wrapped
// product could pass for a small, allowed count.
uint64_t saturating_mul(uint64_t a, uint64_t b) {
    const u128 product = u128{a} * b;
    return product > kCountMax ? kCountMax : static_cast<uint64_t>(product);
}

uint64_t saturating_add(uint64_t a, uint64_t b) { return a > kCountMax - b ? kCountMax : a + b; }

// The most samples the limits allow a stream of this rate and channel count to reach.
uint64_t sample_ceiling(uint32_t rate, uint64_t channels, const DecodeLimits& limits) {
    // At 48,000 Hz stereo with a 10-second limit this gives 480,000 frames and so 960,000 samples,
    // unless max_frames or max_samples is lower.
    const uint64_t frames = std::min(saturating_mul(rate, limits.max_duration_seconds), limits.max_frames);
    return std::min(saturating_mul(channels, frames), limits.max_samples);
}

}  // namespace

Result<void, DecodeError> SampleAccumulator::check_stream(const DecodedPacket& packet) {
    if (auto ok = check_sample_rate(packet.sample_rate, limits_); !ok) return ok;
    if (auto ok = check_channel_count(packet.channels, limits_); !ok) return ok;
    if ((rate_ && *rate_ != packet.sample_rate) || (channels_ && *channels_ != packet.channels)) {
        return fail(DecodeError::malformed("decoded stream changed sample rate or channel count between packets"));
    }
    // The first packet to pass sets both values and later ones must match them. The fixed channel
    // count keeps samples_.size() equal to frame_total_ times the channels.
    rate_ = packet.sample_rate;
    channels_ = packet.channels;
    return {};
}

Result<void, DecodeError> SampleAccumulator::append(const DecodedPacket& packet) {
    if (auto ok = check_stream(packet); !ok) return ok;
    const uint64_t channels = packet.channels;

    // Two 64-bit factors cannot overflow 128 bits, so the true product is there to compare.
    // Capacity is checked apart from the frame count because a packet's buffer may have room for
    // more than it holds.
    const u128 capacity_samples = u128{packet.frame_capacity} * channels;
    if (capacity_samples > kCountMax) {
        return fail(DecodeError::invalid("decoded packet capacity multiplication overflowed"));
    }
    if (packet.frame_capacity > limits_.max_frames) {
        return fail(
            DecodeError::limit_exceeded("decoded packet frame capacity", packet.frame_capacity, limits_.max_frames));
    }
    if (capacity_samples > limits_.max_samples) {
        return fail(DecodeError::limit_exceeded("decoded packet sample capacity", capacity_samples,
                                                limits_.max_samples));
    }

    const u128 packet_samples = u128{packet.frames} * channels;
    if (packet_samples > kCountMax) {
        return fail(DecodeError::invalid("decoded packet frame/channel multiplication overflowed"));
    }
    const u128 frame_total = u128{frame_total_} + packet.frames;
    if (frame_total > kCountMax) return fail(DecodeError::invalid("decoded frame count overflowed"));
    const u128 sample_total = u128{samples_.size()} + packet_samples;
    if (sample_total > kCountMax) return fail(DecodeError::invalid("decoded sample count overflowed"));

    if (frame_total > limits_.max_frames) {
        return fail(DecodeError::limit_exceeded("decoded frame count", frame_total, limits_.max_frames));
    }
    if (const auto duration_limit = duration_frame_limit(packet.sample_rate, limits_);
        duration_limit && frame_total > *duration_limit) {
        return fail(DecodeError::limit_exceeded("decoded duration frame count", frame_total, *duration_limit));
    }
    // The total fits 64 bits by now, so this product fits 128.
    const u128 frame_total_samples = frame_total * channels;
    if (frame_total_samples > kCountMax || frame_total_samples > limits_.max_samples) {
        return fail(DecodeError::limit_exceeded("decoded sample count", frame_total_samples, limits_.max_samples));
    }
    if (sample_total > limits_.max_samples) {
        return fail(DecodeError::limit_exceeded("decoded sample count", sample_total, limits_.max_samples));
    }

    // Once this succeeds the capacity covers sample_total, so the insert below never reallocates
    // and the array grows only through reserve().
    if (auto grown = grow_to(static_cast<uint64_t>(sample_total), packet.sample_rate, channels); !grown) return grown;
    try {
        // The scratch array keeps its capacity between packets and allocates only for a packet
        // larger than those before it.
        packet_samples_.resize(static_cast<size_t>(packet_samples));
    } catch (const std::bad_alloc&) {
        return fail(DecodeError::allocation_failed("decoded audio samples", packet_samples * u128{sizeof(float)}));
    }
    convert_samples(packet.format, packet.planar, packet.planes, channels, packet.frames, packet_samples_.data());
    samples_.insert(samples_.end(), packet_samples_.begin(), packet_samples_.end());
    // Counted last, so a packet refused above leaves both the frame total and the stored samples
    // as they were.
    frame_total_ = static_cast<uint64_t>(frame_total);
    return {};
}

Result<void, DecodeError> SampleAccumulator::grow_to(uint64_t needed, uint32_t rate, uint64_t channels) {
    const uint64_t ceiling = sample_ceiling(rate, channels, limits_);
    if (needed > ceiling) return fail(DecodeError::limit_exceeded("decoded sample capacity", needed, ceiling));
    // An empty first packet returns here, with needed and capacity both 0, which leaves the
    // declared length to the first packet that brings samples.
    if (needed <= samples_.capacity()) return {};
    // A refused reservation of the declared length falls back to doubling, which the file's bytes drive.
    if (samples_.capacity() == 0 && declared_frames_) {
        // The margin is a sixteenth plus 8,192 frames: 160,000 declared frames become 178,192, or
        // 356,384 stereo samples. A declaration too small for the first packet is raised to what
        // that packet needs.
        const uint64_t frames = saturating_add(saturating_add(*declared_frames_, *declared_frames_ / 16), 8192);
        if (reserve(std::min(std::max(saturating_mul(frames, channels), needed), ceiling))) return {};
    }
    // From a capacity of 0 this asks for exactly what is needed. The ceiling cannot cut the
    // request below that, since needed was compared with it above.
    const uint64_t capacity = std::min(std::max(saturating_mul(samples_.capacity(), 2), needed), ceiling);
    if (!reserve(capacity)) {
        return fail(DecodeError::allocation_failed("decoded audio samples", u128{capacity} * sizeof(float)));
    }
    return {};
}

bool SampleAccumulator::reserve(uint64_t capacity) {
    try {
        // The new array is advised before anything is copied into it, while its pages are still untouched.
        std::vector<float> grown;
        grown.reserve(static_cast<size_t>(capacity));
        advise_huge_pages(grown.data(), grown.capacity() * sizeof(float));
        // The capacity must be at least samples_.size(), or this would reallocate and lose the
        // advised array. Old and new arrays exist together until the old one is released, so
        // growing briefly takes memory for both.
        grown.assign(samples_.begin(), samples_.end());
        samples_.swap(grown);
    } catch (const std::bad_alloc&) {
        // The samples are still in the old array at this point, so the caller can try again with a
        // smaller capacity.
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

Result<AudioBuffer, DecodeError> SampleAccumulator::finish() && {
    // The fallback values pass through the same checks, so a stream without packets still fails if
    // the limits rule them out.
    const uint32_t rate = rate_.value_or(44'100);
    const uint64_t channels = channels_.value_or(2);
    if (auto ok = check_sample_rate(rate, limits_); !ok) return fail(ok.error());
    if (auto ok = check_channel_count(channels, limits_); !ok) return fail(ok.error());
    const ChannelLayout layout = channels == 1   ? ChannelLayout::mono()
                                 : channels == 2 ? ChannelLayout::stereo()
                                                 : ChannelLayout::multi(static_cast<size_t>(channels));
    return AudioBuffer{layout, std::move(samples_), rate, false};
}

}  // namespace veltrane
