/*
 * Cuts and reads the audio for a comparison, either a stretch of a loaded track or a run of
 * captured live windows. A track excerpt comes from a usable selection, from the loudest passage
 * of the analysis, or from a stretch placed around the loudest slot. It holds a shared reference
 * to the track with a first frame and a length, so no samples are copied. frame_at lets a caller
 * read both forms by one index, and relies on the window sizes that live_comparison_source has
 * checked.
 */
#include "engine/audition/comparison_source.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include "base/check.h"

namespace veltrane {
namespace {

bool usable_selection(const Passage& passage, uint64_t frames, uint32_t rate) {
    // The negated comparisons also refuse a NaN start or end. A reversed passage needs no test of
    // its own, since its length comes out negative and fails the minimum below.
    if (!(passage.start >= 0.0f) || !(passage.end <= 1.0f) || !std::isfinite(passage.loudness)) return false;
    const double seconds = (static_cast<double>(passage.end) - static_cast<double>(passage.start)) *
                           static_cast<double>(frames) / static_cast<double>(rate);
    return seconds >= kMinExcerptSeconds;
}

ComparisonSource excerpt_of(const SharedTrack& track, uint64_t first, uint64_t length, const Passage& passage) {
    return {TrackExcerpt{track, first, passage}, length, track->rate()};
}

ComparisonSource cut_excerpt(const SharedTrack& track, Passage passage) {
    const uint64_t frames = track->frames();
    const FrameRange range = passage_frame_index(passage, frames);
    const uint64_t cap = uint64_t{kMaxExcerptSeconds} * track->rate();
    // The guard keeps the unsigned subtraction from wrapping when the range is reversed.
    const uint64_t whole = range.end > range.first ? range.end - range.first : 0;
    const uint64_t length = std::min(whole, cap);
    // The passage later serves as the selection key, so its end has to match what was cut: 20 s
    // from the start of a 100 s track is stored as ending at 0.08, not 0.2. An uncapped passage
    // keeps its exact floats.
    if (length < whole) {
        passage.end = static_cast<float>(static_cast<double>(range.first + length) / static_cast<double>(frames));
    }
    return excerpt_of(track, range.first, length, passage);
}

}  // namespace

SelectionKey selection_key(const ComparisonSource& source) {
    if (const auto* excerpt = std::get_if<TrackExcerpt>(&source.form)) return excerpt->passage;
    return std::nullopt;
}

StereoFrame frame_at(const ComparisonSource& source, uint64_t j) {
    if (j >= source.frames) return {};
    if (const auto* excerpt = std::get_if<TrackExcerpt>(&source.form)) {
        const uint64_t frame = excerpt->first + j;
        if (frame >= excerpt->track->frames()) return {};
        const std::span<const float> samples = excerpt->track->samples();
        return {samples[2 * frame], samples[2 * frame + 1]};
    }
    const auto& live = std::get<LiveCapture>(source.form);
    // At 48,000 Hz a window holds 4,800 frames, so j = 10,000 is frame 400 of window 2.
    return (*live.windows[j / live.window_frames])[j % live.window_frames];
}

std::optional<ComparisonSource> live_comparison_source(LiveCapture capture) {
    const uint32_t rate = capture.rate;
    // The lower rate limit also keeps window_frames above zero, which frame_at divides by.
    if (rate < kMinTrackRate || rate > kMaxTrackRate || capture.windows.empty()) return std::nullopt;
    const uint32_t window_frames = rate / 10;
    if (capture.window_frames != window_frames) return std::nullopt;
    for (const auto& window : capture.windows) {
        if (window == nullptr || window->size() != window_frames) return std::nullopt;
    }
    const uint64_t frames = capture.windows.size() * uint64_t{window_frames};
    capture.frame_count = frames;
    return ComparisonSource{std::move(capture), frames, rate};
}

std::optional<ComparisonSource> comparison_excerpt(const ComparisonSource& source, const Passage& passage) {
    const auto* excerpt = std::get_if<TrackExcerpt>(&source.form);
    if (excerpt == nullptr) return std::nullopt;
    // Cuts from the whole track, so the new passage may lie outside the current excerpt.
    const SharedTrack& track = excerpt->track;
    if (!usable_selection(passage, track->frames(), track->rate())) return std::nullopt;
    return cut_excerpt(track, passage);
}

ComparisonSource select_audition_passage(const SharedTrack& track, const TrackAnalysis& analysis,
                                         const std::optional<Passage>& selection) {
    VELTRANE_CHECK(track != nullptr);
    const uint64_t frames = track->frames();
    const uint64_t rate = track->rate();
    // An unusable selection is not an error here; the choice simply moves on to the analysis.
    if (selection && usable_selection(*selection, frames, track->rate())) return cut_excerpt(track, *selection);
    if (analysis.loudest_passage) return cut_excerpt(track, *analysis.loudest_passage);

    // The loudest overview slot (IEEE total order, the later slot on a tie), with the excerpt around it.
    uint64_t slot = 0;
    for (size_t a = 1; a < analysis.slot_rms.size(); ++a) {
        if (std::strong_order(analysis.slot_rms[a], analysis.slot_rms[slot]) >= 0) slot = a;
    }
    const uint64_t length = std::min(frames, kMaxExcerptSeconds * rate);
    const uint64_t half = frames < kMaxExcerptSeconds * rate ? frames / 2 : 4 * rate;
    const uint64_t centre = slot * frames / kOverviewSlots;
    // Holds the excerpt inside the track. With 100 s of audio, a centre at 2 s starts it at 0, and
    // a centre at 99 s starts it at 92 s rather than 95 s, so it still gets its full 8 s.
    const uint64_t first = std::min(frames - length, centre > half ? centre - half : 0);
    const Passage passage{static_cast<float>(static_cast<double>(first) / static_cast<double>(frames)),
                          static_cast<float>(static_cast<double>(first + length) / static_cast<double>(frames)),
                          analysis.integrated};
    return excerpt_of(track, first, length, passage);
}

// Compares tracks by pointer and ignores the passages, so two selections that land on the same
// frames count as equal. A live source is never equal, not even to itself.
bool same_excerpt(const ComparisonSource& a, const ComparisonSource& b) {
    const auto* x = std::get_if<TrackExcerpt>(&a.form);
    const auto* y = std::get_if<TrackExcerpt>(&b.form);
    return x != nullptr && y != nullptr && x->track == y->track && x->first == y->first && a.frames == b.frames;
}

}  // namespace veltrane
