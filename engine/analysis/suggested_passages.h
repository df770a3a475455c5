#pragma once
// The two excerpts suggested for auditioning a track: its loudest stretch of momentary loudness, and the
// loudest one that does not overlap it.

#include <optional>
#include <span>

#include "engine/tracks/passage.h"

namespace veltrane {

struct SuggestedPassages {
    std::optional<Passage> loudest;
    std::optional<Passage> second;
};

// `momentary` holds one momentary loudness (LUFS, floored at -120) per 100 ms loudness block. Tracks shorter
// than 2 s, or with an integrated loudness that is not finite, get no passages.
SuggestedPassages suggest_passages(std::span<const float> momentary, double duration_seconds,
                                   double integrated_loudness);

}  // namespace veltrane
