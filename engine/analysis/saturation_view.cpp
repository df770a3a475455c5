#include "engine/analysis/saturation_view.h"

#include <algorithm>

namespace veltrane {

namespace {

constexpr size_t kSmoothedPoints = 96;
constexpr size_t kLevelSpacing = 4;
constexpr size_t kMaxLevels = 18;
constexpr float kQuietBelowDb = -62.0f;
constexpr float kDefaultLevelDb = -9.0f;

// Rises fast and falls slowly; at the floor it jumps straight to the new value.
float smooth_peak(float e, float g) {
    if (e <= -110.0f) return g;
    return e + (g - e) * (g > e ? 0.67f : 0.045f);
}

}  // namespace

std::vector<ColourProfile> saturation_view_data(std::span<const TracePoint> trace_history, const Patch& patch,
                                                uint32_t rate) {
    const std::span<const TracePoint> recent = trace_history.last(std::min(trace_history.size(), kSmoothedPoints));

    // levels[j] is the smoothed peak at the point 4·j back from the newest.
    std::vector<float> levels;
    levels.reserve(kMaxLevels);
    float e = -120.0f;
    for (size_t i = 0; i < recent.size(); ++i) {
        e = smooth_peak(e, recent[i].dynamics_peak);
        const size_t distance = recent.size() - 1 - i;
        if (distance % kLevelSpacing == 0 && distance / kLevelSpacing < kMaxLevels) levels.push_back(e);
    }
    std::reverse(levels.begin(), levels.end());

    const bool loud_enough =
        std::any_of(levels.begin(), levels.end(), [](float level) { return !(level < kQuietBelowDb); });
    if (!loud_enough) return {colour_harmonic_profile(patch, rate, kDefaultLevelDb)};
    std::vector<ColourProfile> profiles;
    profiles.reserve(levels.size());
    for (float level : levels) profiles.push_back(colour_harmonic_profile(patch, rate, level));
    return profiles;
}

}  // namespace veltrane
