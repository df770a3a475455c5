#pragma once
// Offline renders of a whole Track through the mix-bus chain: the export render, the acceptance render and
// the level adjustment to a loudness target. They run on a worker thread with their own processor.

#include <vector>

#include "base/result.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/patch.h"
#include "engine/api/engine_error.h"
#include "engine/api/job_progress.h"
#include "engine/service/track.h"

namespace veltrane {

struct RenderedTrack {
    SharedTrack track;  // aligned with the input: same frame count, the chain's latency removed
    MeterSnapshot snapshot;
};

// The export render: progress 0..0.88 (the rest belongs to writing the file), cancel looked at every 4,096
// frames and at the end. An invalid patch → Invalid; an output that cannot be allocated → TooLarge.
Result<RenderedTrack, EngineError> render_track_offline(const Track& track, const Patch& patch,
                                                        ProgressReporter& progress);

// The same render without progress or cancellation.
Result<RenderedTrack, EngineError> render_for_acceptance(const Track& track, const Patch& patch);

struct LoudnessPoint {
    float momentary;   // LUFS, floored at −120
    float short_term;  // LUFS, floored at −120
};

struct LevelAdjustment {
    MeterSnapshot snapshot;               // of the best pass
    std::vector<LoudnessPoint> profile;   // of the best pass, at most about 768 points
    float target;                         // LUFS
    Patch patch;                          // the adjusted patch that produced the best pass
};

// Up to four measuring passes that move Gain towards the target loudness (−32..−6 LUFS), with the limiter
// on. Needs a valid patch with Bypass off and Amount ≥ 10 %; a track at or below −70 LUFS → Invalid.
Result<LevelAdjustment, EngineError> adjust_level_to_target(const Track& track, Patch patch, float target,
                                                            ProgressReporter& progress);

}  // namespace veltrane
