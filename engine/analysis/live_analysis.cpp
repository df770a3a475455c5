/*
 * Cuts a stream of dry frames into windows of a tenth of a second and keeps running sums for each,
 * so no pass over old audio is needed later. Feeding fills the current window, and a full one
 * moves into a bounded history with a count of silent windows in a row. Coverage is read from that
 * history and that count, and a capture is given only at full coverage. The K-weighting filter
 * runs on across window borders, so frames must arrive in order, and a new rate needs a restart.
 */
#include "engine/analysis/live_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/mixbus/stage_support.h"

namespace veltrane {

namespace {

// A window has signal when its K-weighted energy averages above this per frame (about −59 LUFS).
constexpr double kSignalEnergyPerFrame = 0.0000012;

bool has_signal(const AnalysisWindow& window) {
    return window.k_weighted_energy > static_cast<double>(window.frame_count) * kSignalEnergyPerFrame;
}

// The first chunk reserves room for the whole window. A list that has another owner is replaced by
// a private copy before anything is appended, so the other owner's frames never change.
void append_raw_frames(AnalysisWindow& window, std::span<const ScopeFrame> chunk, uint32_t window_frames) {
    if (!window.raw_frames) {
        window.raw_frames = std::make_shared<std::vector<StereoFrame>>();
        window.raw_frames->reserve(window_frames);
    } else if (window.raw_frames.use_count() > 1) {
        window.raw_frames = std::make_shared<std::vector<StereoFrame>>(*window.raw_frames);  // copy on write
    }
    for (const ScopeFrame& frame : chunk) window.raw_frames->push_back(StereoFrame{frame.dry_left, frame.dry_right});
}

void close_window(LiveAnalysis& analysis) {
    if (has_signal(analysis.current))
        analysis.silent_run = 0;
    else if (analysis.silent_run < std::numeric_limits<uint32_t>::max())
        ++analysis.silent_run;
    // Dropping the oldest window before adding one keeps the size within the memory reserved at
    // creation, so closing a window does not reallocate the history.
    if (analysis.history.size() == kLiveAnalysisWindows) analysis.history.erase(analysis.history.begin());
    analysis.history.push_back(std::move(analysis.current));
    // Moving leaves the plain numbers behind, so without this reset the next window would start
    // out already full.
    analysis.current = AnalysisWindow{};
}

}  // namespace

LiveAnalysis create_live_analysis(uint32_t rate) {
    LiveAnalysis analysis;
    analysis.history.reserve(kLiveAnalysisWindows);
    restart_live_analysis(analysis, rate);
    return analysis;
}

void restart_live_analysis(LiveAnalysis& analysis, uint32_t rate) {
    analysis.history.clear();
    analysis.current = AnalysisWindow{};
    analysis.k_weighting = new_k_weighting(rate);
    analysis.rate = rate;
    analysis.silent_run = 0;
}

// At 48,000 a window is 4,800 frames. The lower bound of 1 matters because a length of 0 would
// keep the feeding loop from ever using up its frames.
uint32_t live_window_frames(const LiveAnalysis& analysis) { return std::max(analysis.rate / 10, 1u); }

void feed_live_analysis(LiveAnalysis& analysis, std::span<const ScopeFrame> frames, const BandEnergies& bands,
                        uint8_t mode) {
    const uint32_t length = live_window_frames(analysis);
    while (!frames.empty()) {
        AnalysisWindow& window = analysis.current;
        // Takes what the window still lacks. With 4,700 of 4,800 frames held and 256 arriving, 100
        // complete this window and 156 start the next. A full window is closed at once, so the
        // count is at least 1.
        const size_t count = std::min<size_t>(length - window.frame_count, frames.size());
        const std::span<const ScopeFrame> chunk = frames.first(count);
        frames = frames.subspan(count);

        if (mode == 1) append_raw_frames(window, chunk, length);
        for (const ScopeFrame& frame : chunk) {
            const float l = frame.dry_left, r = frame.dry_right;
            window.peak = std::max({window.peak, std::fabs(l), std::fabs(r)});
            window.left_squares += static_cast<double>(l) * l;
            window.right_squares += static_cast<double>(r) * r;
            window.products += static_cast<double>(l) * r;
            // A NaN or infinity would stay in the recursive filter's state and spoil every later
            // window, so such samples enter as 0.
            const WeightedFrame weighted = k_weight(analysis.k_weighting, finite_or_zero(l), finite_or_zero(r));
            window.k_weighted_energy += weighted.left * weighted.left + weighted.right * weighted.right;
        }
        // A chunk of 1,200 frames in a window of 4,800 adds a quarter of the bands. The shares of
        // a full window add up to 1, which makes its bands a weighted average.
        const float share = static_cast<float>(count) / static_cast<float>(length);
        for (size_t b = 0; b < bands.size(); ++b) {
            window.bands[b].left += bands[b].left * share;
            window.bands[b].right += bands[b].right * share;
            window.bands[b].cross += bands[b].cross * share;
        }
        window.frame_count += static_cast<uint32_t>(count);
        if (window.frame_count == length) close_window(analysis);
    }
}

// The windows with signal need not be adjacent: 14 of them anywhere in the history give 0.5, and
// 28 or more give 1. The run of silence is tested first, so 12 silent windows give 0 even while
// older loud ones remain.
float live_analysis_coverage(const LiveAnalysis& analysis) {
    if (analysis.silent_run >= kSilentWindowsForNoCoverage || analysis.history.empty()) return 0.0f;
    const auto with_signal = std::count_if(analysis.history.begin(), analysis.history.end(), has_signal);
    return std::min(static_cast<float>(with_signal) / static_cast<float>(kFullCoverageWindows), 1.0f);
}

std::optional<LiveCapture> capture_live_windows(const LiveAnalysis& analysis) {
    if (live_analysis_coverage(analysis) < 1.0f) return std::nullopt;
    const auto& history = analysis.history;
    const auto first = std::find_if(history.begin(), history.end(), has_signal);
    // The base of a reverse iterator lies one past the element found, so the range includes the
    // last window with signal. Silent windows in between stay in, which keeps the excerpt
    // continuous.
    const auto last = std::find_if(history.rbegin(), history.rend(), has_signal).base();
    const uint32_t window_frames = analysis.rate / 10;
    LiveCapture capture;
    for (auto window = first; window != last; ++window) {
        if (!window->raw_frames || window->raw_frames->size() != window_frames) return std::nullopt;
        // Shares the list instead of copying the frames; it outlives the window's removal from the
        // history.
        capture.windows.push_back(window->raw_frames);
    }
    capture.window_frames = window_frames;
    capture.frame_count = static_cast<uint64_t>(capture.windows.size()) * window_frames;
    capture.rate = analysis.rate;
    return capture;
}

}  // namespace veltrane
