/*
 * Turns interleaved stereo samples into a shared Track after checking them, with the count and
 * rate first, so an oversized vector fails as TooLarge before a sample is read.
 */
#include "engine/service/track.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

Result<SharedTrack, EngineError> track_from_interleaved(uint32_t rate, std::vector<float> samples) {
    if (samples.size() > kMaxTrackSamples) return fail(EngineError::TooLarge);
    if (rate < kMinTrackRate || rate > kMaxTrackRate) return fail(EngineError::Invalid);
    if (samples.empty() || samples.size() % 2 != 0) return fail(EngineError::Invalid);
    // One NaN or infinity rejects the whole vector.
    if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) {
        return fail(EngineError::Invalid);
    }
    return SharedTrack(new Track(rate, std::move(samples)));
}

}  // namespace veltrane
