#pragma once
// What the meter column shows, decided once per frame from the studio view: which source the loudness
// readouts follow (the live meters, the analysis of the unprocessed track, or the last level measurement),
// the history its trace draws, and the source of the correlation under the phase display. Pure; UI thread.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "app/state/studio_view.h"
#include "engine/analysis/live_view_state.h"
#include "studio_kit/components/analysis/loudness_history.h"

namespace veltrane {

// One history frame of the loudness trace: momentary, then short-term loudness in LUFS.
using LoudnessHistoryPair = studio_kit::LoudnessPair;

// The live trace always hands exactly this many pairs to the history painter.
inline constexpr size_t kLiveTracePairs = kTraceHistoryPoints;
// Room for an offline history (the analysis keeps at most 768 points, a measurement about as many).
inline constexpr size_t kHistoryCapacity = 1024;

enum class LoudnessSource : uint8_t {
    Original,    // the analysis of the unprocessed track, while playing before a live value exists
    Integrated,  // the live meters
    Measured,    // the level measurement of the processed mix, while not playing
};

// "Original", "Integrated" or "Measured": the catalogue key of the column's title.
std::string_view loudness_source_label(LoudnessSource source);

struct LoudnessReadings {
    LoudnessSource source = LoudnessSource::Integrated;
    float integrated = -120.0f;  // LUFS
    float true_peak = -120.0f;   // dBTP
    float momentary = -120.0f;   // the newest readings of the source's meters
    float short_term = -120.0f;
};

LoudnessReadings loudness_readings(const StudioView& view);

// The trace's history, copied into a fixed buffer each frame so that drawing allocates nothing: the live
// trace as exactly 600 pairs, newest last, padded at the start with (−120, −120) gaps; an offline history as
// it is (its first 1,024 points).
struct LoudnessHistory {
    std::array<LoudnessHistoryPair, kHistoryCapacity> pairs{};
    size_t count = 0;

    std::span<const LoudnessHistoryPair> frames() const { return {pairs.data(), count}; }
};

void fill_loudness_history(const StudioView& view, LoudnessSource source, LoudnessHistory& history);

// The time of history frame `index` of `count` in seconds: along the track for an offline history (frame
// index × the analysis's seconds per point, plus the end of its first loudness block), else relative to the
// newest live point, which reads 0 (one hundredth of a second per point).
float history_time(const StudioView& view, LoudnessSource source, size_t index, size_t count);

// The correlation under the phase display: of the output while audio plays through the meters, else of the
// analysed, unprocessed track.
struct CorrelationSource {
    std::string_view label;  // "Output" or "Original"
    float correlation = 0.0f;
    bool valid = false;  // there was signal to correlate
};

CorrelationSource correlation_source(const StudioView& view);

}  // namespace veltrane
