#include "engine/analysis/suggested_passages.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

constexpr double kBlockSeconds = 0.1;

struct WindowRule {
    size_t length;      // momentary values per window
    float threshold;    // LUFS; values below it count as quiet
    double duration;    // seconds of the whole track
};

// The window starting at momentary index `start` as a passage, when it qualifies: neither end quiet and
// at most a tenth of its values quiet. Its loudness is the mean with quiet values raised to the threshold.
std::optional<Passage> window_passage(std::span<const float> momentary, size_t start, const WindowRule& rule) {
    const std::span<const float> window = momentary.subspan(start, rule.length);
    if (window.front() < rule.threshold || window.back() < rule.threshold) return std::nullopt;
    size_t quiet = 0;
    double sum = 0.0;
    for (float v : window) {
        if (v < rule.threshold) ++quiet;
        sum += std::max(v, rule.threshold);
    }
    if (10 * quiet > rule.length) return std::nullopt;
    // Passages are placed from the window's index at 100 ms a value, one value earlier than its start.
    const double begins = (static_cast<double>(start) - 1.0) * kBlockSeconds;
    return Passage{static_cast<float>(begins / rule.duration),
                   static_cast<float>(std::min((begins + kBlockSeconds * static_cast<double>(rule.length)) /
                                                   rule.duration,
                                               1.0)),
                   static_cast<float>(sum / static_cast<double>(rule.length))};
}

bool overlaps(const Passage& a, const Passage& b) { return !(a.end <= b.start || a.start >= b.end); }

// The loudest qualifying window (ties to the later one) among those `admit` accepts. Windows start at
// every second index from 4: the first two candidates (0 and 2) are never suggested.
template <typename Admit>
std::optional<Passage> loudest_window(std::span<const float> momentary, const WindowRule& rule, Admit admit) {
    std::optional<Passage> best;
    for (size_t start = 4; start + rule.length <= momentary.size(); start += 2) {
        const std::optional<Passage> candidate = window_passage(momentary, start, rule);
        if (candidate && admit(*candidate) && (!best || candidate->loudness >= best->loudness)) best = candidate;
    }
    return best;
}

}  // namespace

SuggestedPassages suggest_passages(std::span<const float> momentary, double duration_seconds,
                                   double integrated_loudness) {
    if (!(duration_seconds >= 2.0) || !std::isfinite(integrated_loudness)) return {};
    const double window_blocks = std::clamp(std::round(4.0 * duration_seconds), 16.0, 80.0);
    const WindowRule rule{static_cast<size_t>(window_blocks),
                          static_cast<float>(std::max(integrated_loudness - 16.0, -66.0)), duration_seconds};

    SuggestedPassages passages;
    passages.loudest = loudest_window(momentary, rule, [](const Passage&) { return true; });
    if (passages.loudest) {
        const Passage loudest = *passages.loudest;
        passages.second =
            loudest_window(momentary, rule, [&](const Passage& candidate) { return !overlaps(candidate, loudest); });
    }
    return passages;
}

}  // namespace veltrane
