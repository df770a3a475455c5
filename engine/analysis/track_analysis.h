#pragma once
// The offline analysis of a whole track: loudness, peaks, spectra over time, overviews, stereo points and
// suggested passages, made by one pass over every frame when a track is opened or loaded as reference.

#include <array>
#include <optional>
#include <vector>

#include "base/result.h"
#include "engine/analysis/spectrum_frame.h"
#include "engine/api/engine_error.h"
#include "engine/api/job_progress.h"
#include "engine/tracks/passage.h"
#include "engine/tracks/track.h"

namespace veltrane {

inline constexpr int kOverviewSlots = 768;
inline constexpr int kMaxSpectrumColumns = 16;
inline constexpr int kMaxStereoPoints = 2048;

struct SlotPeak {
    float left = 0.0f;   // largest |L|
    float right = 0.0f;  // largest |R|
    float mid = 0.0f;    // largest |(L + R) / 2|
    friend bool operator==(const SlotPeak&, const SlotPeak&) = default;
};

struct StereoPoint {
    float left = 0.0f;
    float right = 0.0f;
    friend bool operator==(const StereoPoint&, const StereoPoint&) = default;
};

struct LoudnessProfileEntry {
    float momentary = -120.0f;   // LUFS, floored at -120
    float short_term = -120.0f;  // LUFS, floored at -120
};

using SpectrumColumn = std::array<float, kSpectrumPoints>;

struct TrackAnalysis {
    std::optional<Passage> loudest_passage;
    std::optional<Passage> second_passage;  // the loudest that does not overlap loudest_passage
    std::vector<SpectrumColumn> spectrum_columns;  // at most 16, power-averaged over stretches of the track
    std::vector<StereoPoint> stereo_points;        // one random frame from each of min(F, 2,048) stretches
    // Slot a of 768 holds frames ceil(a·F/768) up to but excluding ceil((a + 1)·F/768).
    std::vector<SlotPeak> slot_peaks;
    std::vector<LoudnessProfileEntry> loudness_profile;  // one entry every profile_step seconds
    SpectrumFrame average;  // block means; correlation over every frame of the track
    std::vector<float> slot_max;  // per slot, the larger of its left and right peak
    std::vector<float> slot_rms;  // per slot, sqrt(sum((L² + R²) / 2) / frames in the slot)
    float integrated = -120.0f;    // LUFS, floored at -120
    float profile_step = 0.0f;     // seconds
    float block_seconds = 0.0f;    // one loudness block: floor((rate + 5) / 10) / rate
    float true_peak = -120.0f;     // dBTP
    float typical_peak = -120.0f;  // dB: what only the loudest 5 % of the loud blocks exceed, capped at true_peak
};

// Where the pass's own progress x (0..1) lands in its job's progress: offset + scale · x.
struct PassProgressMapping {
    float offset = 0.0f;
    float scale = 1.0f;
};

// The four jobs that run a pass, by the stretch of their progress the pass occupies.
inline constexpr PassProgressMapping kSourcePassProgress{0.2f, 0.8f};  // after decoding an opened file
inline constexpr PassProgressMapping kReferencePassProgress{0.0f, 1.0f};
inline constexpr PassProgressMapping kProjectReferencePassProgress{0.7f, 0.3f};
constexpr PassProgressMapping project_source_pass_progress(bool project_has_reference) {
    return {0.4f, project_has_reference ? 0.3f : 0.6f};
}

// Reads the track once. Stores progress at frame 0, every 8,192 frames and at the end, and answers
// Cancelled, with no partial result, when it then finds the cancel flag set.
Result<TrackAnalysis, EngineError> run_spectrum_pass(const Track& track, ProgressReporter& progress,
                                                     PassProgressMapping mapping);

}  // namespace veltrane
