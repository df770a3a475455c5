#pragma once
// What the comparison worker renders: a short excerpt of the loaded track, or the analysis windows
// captured from the live input. Immutable once made and shared by reference counting between the
// request, the audition session and the worker thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "core/mixbus/stereo_frame.h"
#include "engine/tracks/passage.h"
#include "engine/analysis/live_analysis.h"
#include "engine/tracks/track.h"
#include "engine/analysis/track_analysis.h"

namespace veltrane {

inline constexpr uint32_t kMaxExcerptSeconds = 8;
inline constexpr double kMinExcerptSeconds = 0.4;

// An excerpt of a track, with the passage it was cut for (its end moved in when the 8-second cap applied).
struct TrackExcerpt {
    SharedTrack track;
    uint64_t first = 0;
    Passage passage;
};

struct ComparisonSource {
    std::variant<TrackExcerpt, LiveCapture> form;
    uint64_t frames = 0;  // F
    uint32_t rate = 0;
};

using SharedComparisonSource = std::shared_ptr<const ComparisonSource>;

// The passage an excerpt was cut for; absent for live captures. Reports and results are kept per key.
using SelectionKey = std::optional<Passage>;
SelectionKey selection_key(const ComparisonSource& source);

// Stereo frame j of the source: silence at and past F, and past the track's end.
StereoFrame frame_at(const ComparisonSource& source, uint64_t j);

// The live form of captured windows, when every window holds exactly rate / 10 frames; none otherwise, and
// none without windows or outside 8,000..384,000 Hz. The windows' frames are shared, not copied.
std::optional<ComparisonSource> live_comparison_source(LiveCapture capture);

// A new excerpt of the source's track for `passage`: none for a live source, a passage outside 0..1, a
// loudness that is not finite, or one shorter than 0.4 s. At most 8 seconds long.
std::optional<ComparisonSource> comparison_excerpt(const ComparisonSource& source, const Passage& passage);

// The excerpt for Mix Assist on a loaded track: the usable selection, else the analysis' loudest passage,
// else up to 8 seconds around the loudest overview slot.
ComparisonSource select_audition_passage(const SharedTrack& track, const TrackAnalysis& analysis,
                                         const std::optional<Passage>& selection);

// Same track, same first frame and same length.
bool same_excerpt(const ComparisonSource& a, const ComparisonSource& b);

}  // namespace veltrane
