/*
 * Produces Tracks from audio files and from other Tracks at a new rate. Both paths hand a decoded
 * or converted buffer to track_from_decoded, so the same validation applies to each, and failures
 * of the layers below are translated into engine errors.
 */
#include "engine/tracks/track_loading.h"

#include "core/audio/decode/decode_audio_source.h"
#include "core/resample/convert_sample_rate.h"

namespace veltrane {

DecodeLimits track_decode_limits() {
    return DecodeLimits{
        .max_encoded_bytes = 1'073'741'824,
        .max_channels = 2,
        .max_duration_seconds = 3600,
        .max_frames = kMaxTrackFrames,
        .max_samples = kMaxTrackSamples,
        .min_sample_rate = kMinTrackRate,
        .max_sample_rate = kMaxTrackRate,
    };
}

Result<SharedTrack, EngineFailure> load_audio_track(const std::string& path) {
    auto decoded = decode_audio_source(path, track_decode_limits());
    if (!decoded) {
        const DecodeErrorKind kind = decoded.error().kind;
        const bool too_large = kind == DecodeErrorKind::LimitExceeded || kind == DecodeErrorKind::AllocationFailed;
        return fail(EngineFailure{too_large ? EngineError::TooLarge : EngineError::Decode, describe(decoded.error())});
    }
    auto track = track_from_decoded(std::move(decoded).value());
    // These errors come without a description, so the cause stays empty.
    if (!track) return fail(EngineFailure{track.error(), {}});
    return std::move(track).value();
}

Result<SharedTrack, EngineError> resample_track_to_device_rate(const SharedTrack& track, uint32_t device_rate) {
    if (track->rate() == device_rate) return track;
    // rate × kMaxTrackFrames < device rate × frames, in 128 bits.
    if (static_cast<unsigned __int128>(track->rate()) * kMaxTrackFrames <
        static_cast<unsigned __int128>(device_rate) * track->frames()) {
        // From 44,100 to 48,000 Hz, 66,150,000 frames still pass and one more is refused.
        return fail(EngineError::TooLarge);
    }
    auto converted = convert_sample_rate(ResampleSource{track->samples(), 2, track->rate(), false}, device_rate);
    if (!converted) return fail(EngineError::Rate);
    // Interleaved output is moved on without a copy; planar output is interleaved first.
    return track_from_decoded(AudioBuffer{ChannelLayout::stereo(), std::move(converted->samples),
                                          converted->sample_rate, converted->planar});
}

}  // namespace veltrane
