/*
 * Turns raw or decoded samples into immutable shared Tracks. Both entry points end in
 * track_from_interleaved, which validates the samples once they are stereo and moves them into the
 * Track.
 */
#include "engine/tracks/track.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

Result<SharedTrack, EngineError> track_from_interleaved(uint32_t rate, std::vector<float> samples) {
    if (samples.size() > kMaxTrackSamples) return fail(EngineError::TooLarge);
    if (rate < kMinTrackRate || rate > kMaxTrackRate) return fail(EngineError::Invalid);
    if (samples.empty() || samples.size() % 2 != 0) return fail(EngineError::Invalid);
    if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) {
        return fail(EngineError::Invalid);
    }
    // The constructor is private and open to this friend, which std::make_shared is not.
    return SharedTrack(new Track(rate, std::move(samples)));
}

Result<SharedTrack, EngineError> track_from_decoded(AudioBuffer buffer) {
    const std::size_t channels = buffer.channel_count();
    if (channels == 0) return fail(EngineError::Invalid);
    // Checked before conversion, since mono doubles in size: 72,000,001 mono samples would become
    // 144,000,002.
    if (buffer.samples.size() / channels > kMaxTrackFrames) return fail(EngineError::TooLarge);
    if (buffer.layout.kind == ChannelLayout::Kind::Multi) return fail(EngineError::Invalid);
    if (buffer.layout.kind == ChannelLayout::Kind::Stereo && !buffer.planar) {
        return track_from_interleaved(buffer.sample_rate, std::move(buffer.samples));
    }
    AudioBuffer stereo = to_interleaved_stereo(buffer);
    return track_from_interleaved(stereo.sample_rate, std::move(stereo.samples));
}

}  // namespace veltrane
