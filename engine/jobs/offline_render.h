#pragma once
// Offline renders of a whole Track through the mix-bus chain: the export render, the acceptance render and
// the level adjustment to a loudness target. They run on a worker thread with their own processor.

#include <string>
#include <vector>

#include "base/result.h"
#include "core/audio/wav/wav_format.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/patch.h"
#include "engine/api/engine_error.h"
#include "engine/api/job_progress.h"
#include "engine/tracks/track.h"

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

struct ExportFailure {
    EngineError error;
    std::string detail;  // for Write: the path and the system's cause ("write /x/mix.wav: No space left on device")
};

// The export: rendered and written in pieces of kExportPieceFrames through the WAV writer, so only a piece of
// the output is ever held, and a failed write ends the export at once. The file equals the one written from
// the whole render; it appears under `path` only when complete (never replacing a file), and nothing is left
// on any failure or cancel. Progress 0..1, cancel looked at every 4,096 frames. An invalid patch or a
// non-finite output → Invalid; a track too long for a RIFF file → TooLarge.
inline constexpr std::size_t kExportPieceFrames = 16'384;
Result<MeterSnapshot, ExportFailure> export_track_to_wav(const Track& track, const Patch& patch, const std::string& path,
                                                         WavFormat format, ProgressReporter& progress);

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
// on. Needs a valid patch with Bypass off and Amount ≥ 10 %; a track at or below −70 LUFS → Invalid. The
// failure's cause says which rule was broken.
Result<LevelAdjustment, EngineFailure> adjust_level_to_target(const Track& track, Patch patch, float target,
                                                              ProgressReporter& progress);

}  // namespace veltrane
