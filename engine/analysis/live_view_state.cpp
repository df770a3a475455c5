/*
 * Turns what waits in the taps into the state that the views draw. A drain first settles the
 * sample rate, then empties the meter and trace rings, and last slides new frames into a history
 * of fixed length. RMS levels, spectra and scope traces are all computed from that history, so it
 * must be up to date before they are. Dry frames also go to the live analysis in order of age,
 * including those too old to enter the history.
 */
#include "engine/analysis/live_view_state.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

namespace {

// 64 × 8 and 128 × 8 equal the ring sizes of 512 and 1,024, so a larger ring needs a larger batch
// or more pops.
constexpr uint64_t kSnapshotsPerPop = 64;
constexpr uint64_t kTracePointsPerPop = 128;
constexpr int kPopsPerDrain = 8;  // enough to empty the meter and trace rings in one drain
constexpr uint64_t kFeedChunkFrames = 128;
constexpr float kSmoothingFloorDb = -110.0f;

// Used when the rate changes, since frames of two rates cannot share one time axis. The frame
// history is overwritten with silence and not emptied, because other code relies on its fixed
// size.
void clear_displays(LiveViewState& view) {
    view.valid_frames = 0;
    std::fill(view.frame_history.begin(), view.frame_history.end(), ScopeFrame{});
    view.displayed_dry = silent_spectrum_frame();
    view.displayed_processed = silent_spectrum_frame();
    view.trace_history.clear();
    view.waterfall.clear();
    view.waterfall_counter = 0;
}

bool drain_meters(LiveViewState& view, AnalysisTaps& taps) {
    std::array<MeterSnapshot, kSnapshotsPerPop> popped;
    bool any = false;
    for (int i = 0; i < kPopsPerDrain; ++i) {
        const uint64_t n = taps.meters.pop(popped.data(), popped.size());
        if (n == 0) break;
        // Only the last snapshot of the last batch survives; meters show the present, so older
        // ones are skipped.
        view.current_meters = popped[n - 1];
        any = true;
    }
    return any;
}

bool drain_traces(LiveViewState& view, AnalysisTaps& taps) {
    std::array<TracePoint, kTracePointsPerPop> popped;
    auto& history = view.trace_history;
    bool any = false;
    for (int i = 0; i < kPopsPerDrain; ++i) {
        const uint64_t n = taps.traces.pop(popped.data(), popped.size());
        if (n == 0) break;
        // With 590 points held and 20 arriving, the 10 oldest go and 600 remain. A batch has at
        // most 128 points, so the erase never reaches past the end, and the insert stays within
        // the reserved memory.
        if (history.size() + n > kTraceHistoryPoints)
            history.erase(history.begin(), history.begin() + static_cast<ptrdiff_t>(history.size() + n - kTraceHistoryPoints));
        history.insert(history.end(), popped.begin(), popped.begin() + static_cast<ptrdiff_t>(n));
        any = true;
    }
    return any;
}

// The frames that will not fit in the history still count for the live analysis.
void feed_frames_beyond_history(LiveViewState& view, AnalysisTaps& taps, uint64_t count) {
    std::array<ScopeFrame, kFeedChunkFrames> chunk;
    while (count > 0) {
        const uint64_t n = taps.frames.pop(chunk.data(), std::min(count, kFeedChunkFrames));
        if (n == 0) break;
        // No spectrum is computed for these frames, so the bands currently displayed stand in for
        // theirs.
        feed_live_analysis(view.live_analysis, std::span(chunk.data(), n), view.displayed_dry.bands,
                           view.analysis_mode);
        count -= n;
    }
}

float rms_db(double sum_of_squares, uint64_t count) {
    const double rms = std::sqrt(sum_of_squares / static_cast<double>(std::max<uint64_t>(count, 1)));
    // The lower bound keeps the logarithm finite and makes silence read −120 dB.
    return 20.0f * std::log10(std::max(static_cast<float>(rms), 0.000001f));
}

void measure_rms(LiveViewState& view) {
    // An eighth of a second, 6,000 frames at 48,000. The limit to valid frames keeps the initial
    // silence out of the average and also keeps the window inside the history at high rates.
    const uint64_t w = std::min<uint64_t>(std::max(view.rate / 8, 1u), view.valid_frames);
    std::array<double, 4> sums{};
    for (uint64_t i = kFrameHistoryFrames - w; i < kFrameHistoryFrames; ++i) {
        const ScopeFrame& f = view.frame_history[i];
        sums[0] += static_cast<double>(f.dry_left) * f.dry_left;
        sums[1] += static_cast<double>(f.dry_right) * f.dry_right;
        sums[2] += static_cast<double>(f.processed_left) * f.processed_left;
        sums[3] += static_cast<double>(f.processed_right) * f.processed_right;
    }
    view.rms = RmsLevels{rms_db(sums[0], w), rms_db(sums[1], w), rms_db(sums[2], w), rms_db(sums[3], w)};
}

// Levels rise fast and fall slowly; a level at the floor jumps straight to the new value.
float smooth_level(float displayed, float fresh) {
    if (displayed <= kSmoothingFloorDb) return fresh;
    // From −60 towards −20 one step gives −41.2; from −20 towards −60 it gives −26. The step is
    // taken once per call, however many frames arrived.
    return displayed + (fresh - displayed) * (fresh > displayed ? 0.47f : 0.15f);
}

void smooth_display(SpectrumFrame& displayed, const SpectrumFrame& fresh, uint64_t frames, uint32_t rate) {
    for (size_t i = 0; i < displayed.spectrum.size(); ++i)
        displayed.spectrum[i] = smooth_level(displayed.spectrum[i], fresh.spectrum[i]);
    for (size_t t = 0; t < displayed.tone_levels.size(); ++t)
        displayed.tone_levels[t] = smooth_level(displayed.tone_levels[t], fresh.tone_levels[t]);
    const double seconds = static_cast<double>(frames) / static_cast<double>(std::max(rate, 1u));
    for (size_t b = 0; b < displayed.bands.size(); ++b) {
        BandEnergy& shown = displayed.bands[b];
        const BandEnergy& next = fresh.bands[b];
        // Bands are smoothed by elapsed time: 800 frames at 48,000 keep about 70 % of the old
        // value when rising and 91 % when falling. Left and right together choose the time
        // constant, so the cross term moves in step with both.
        const double tau = next.left + next.right > shown.left + shown.right ? 0.046 : 0.17;
        const float e = static_cast<float>(std::exp(-seconds / tau));
        shown.left = next.left * (1.0f - e) + shown.left * e;
        shown.right = next.right * (1.0f - e) + shown.right * e;
        shown.cross = next.cross * (1.0f - e) + shown.cross * e;
    }
    displayed.correlation = displayed.correlation * 0.75f + fresh.correlation * 0.25f;
}

void add_waterfall_row(LiveViewState& view, uint64_t frames, const SpectrumFrame& processed) {
    view.waterfall_counter += frames;
    const uint64_t every = std::max(view.rate / 24, 1u);
    if (view.waterfall_counter < every) return;
    // Keeping the remainder holds the average pace. At 48,000 a row is due every 2,000 frames, so
    // a count of 2,300 adds a row and carries 300 over. A drain adds one row at most, however many
    // frames it brought.
    view.waterfall_counter %= every;
    if (view.waterfall.size() == kWaterfallRows) view.waterfall.pop_back();
    view.waterfall.insert(view.waterfall.begin(), WaterfallRow{view.frames_received, processed.spectrum});
}

void draw_scope_traces(LiveViewState& view) {
    // Steps through the history at about 24,000 points a second, so 48,000 takes every second
    // frame. The limit of 12 keeps the oldest point 639 × 12 = 7,668 frames back, inside the 8,192
    // held.
    const uint64_t stride = view.rate < 24000 ? 1 : std::min<uint64_t>(view.rate / 24000, 12);
    for (uint64_t i = 0; i < kScopeTracePoints; ++i) {
        const ScopeFrame& f = view.frame_history[kFrameHistoryFrames - 1 - i * stride];
        view.processed_trace[i] = StereoFrame{f.processed_left, f.processed_right};
        view.dry_trace[i] = StereoFrame{f.dry_left, f.dry_right};
    }
}

}  // namespace

SpectrumFrame silent_spectrum_frame() {
    SpectrumFrame frame;
    frame.tone_levels.fill(kSpectrumFloorDb);
    frame.spectrum.fill(kSpectrumFloorDb);
    return frame;
}

LiveViewState create_live_view_state() {
    LiveViewState view;
    view.trace_history.reserve(kTraceHistoryPoints);
    view.waterfall.reserve(kWaterfallRows);
    view.analyser = create_spectrum_analyser();
    view.live_analysis = create_live_analysis(view.rate);
    view.frame_history.resize(kFrameHistoryFrames);
    view.displayed_dry = silent_spectrum_frame();
    view.displayed_processed = silent_spectrum_frame();
    return view;
}

void set_live_analysis_mode(LiveViewState& view, uint8_t mode) {
    if (mode == view.analysis_mode) return;
    // Starting afresh keeps windows with and without raw frames from mixing in one history, which
    // a capture would refuse.
    restart_live_analysis(view.live_analysis, view.rate);
    view.analysis_mode = mode;
}

bool drain_live_analysis(LiveViewState& view, AnalysisTaps& taps) {
    const uint32_t rate = std::clamp(taps.rate.load(), kTapMinRate, kTapMaxRate);
    // Must come before any frames are fed, because window length and filter depend on the rate.
    if (rate != view.rate) {
        view.rate = rate;
        restart_live_analysis(view.live_analysis, rate);
        clear_displays(view);
    }

    view.frames_played = taps.played_frames.load(std::memory_order_relaxed);
    const bool meters = drain_meters(view, taps);
    const bool traces = drain_traces(view, taps);

    // Read once, so that frames pushed during this drain wait for the next one.
    const uint64_t waiting = taps.frames.pushed_count() - taps.frames.popped_count();
    if (waiting == 0) return meters || traces;

    // With 10,000 waiting, 1,808 are beyond the history and 8,192 enter it. The older ones must
    // leave the ring first, or the newest would not be what the later pop returns.
    const uint64_t beyond_history = waiting > kFrameHistoryFrames ? waiting - kFrameHistoryFrames : 0;
    // Reads and clears in one step, so a flag raised just afterwards is kept for the next drain.
    const bool overflow = taps.frame_overflow.exchange(false);
    if (overflow) {
        // Frames were lost: what the live analysis holds no longer joins up, and only the newest count.
        restart_live_analysis(view.live_analysis, view.rate);
        taps.frames.discard(beyond_history);
    } else {
        feed_frames_beyond_history(view, taps, beyond_history);
    }

    auto& history = view.frame_history;
    const uint64_t fresh = std::min(waiting, kFrameHistoryFrames);
    // Shifts the history towards the front, which a forward copy may do in place, and frees its
    // end for the new frames.
    std::copy(history.begin() + static_cast<ptrdiff_t>(fresh), history.end(), history.begin());
    const std::span<ScopeFrame> newest(history.data() + (kFrameHistoryFrames - fresh), fresh);
    const uint64_t popped = taps.frames.pop(newest.data(), fresh);
    view.valid_frames = std::min(view.valid_frames + popped, kFrameHistoryFrames);
    view.frames_received += waiting;

    measure_rms(view);

    // Computed before the feed, which needs these unsmoothed bands.
    const SpectrumFrame dry = compute_spectrum_frame(view.analyser, view.rate, history, ScopeHalf::Dry);
    if (!overflow) feed_live_analysis(view.live_analysis, newest, dry.bands, view.analysis_mode);
    const SpectrumFrame processed = compute_spectrum_frame(view.analyser, view.rate, history, ScopeHalf::Processed);
    smooth_display(view.displayed_dry, dry, fresh, view.rate);
    smooth_display(view.displayed_processed, processed, fresh, view.rate);

    // Counts all waiting frames, not just those that entered the history, so the rows keep pace
    // with the audio. The row is stamped with the total received, which is therefore updated
    // earlier.
    add_waterfall_row(view, waiting, processed);
    draw_scope_traces(view);
    return true;
}

std::optional<LiveCapture> capture_live_excerpt(const LiveViewState& view) {
    return capture_live_windows(view.live_analysis);
}

bool has_live_signal(const LiveViewState& view) {
    // Frames count here whatever their loudness, and the count falls only when the rate changes.
    // The level test therefore decides only while the history is less than half full.
    if (view.valid_frames > 4095) return true;
    const auto audible = [](float level) { return level > -75.0f; };
    return std::any_of(view.displayed_dry.tone_levels.begin(), view.displayed_dry.tone_levels.end(), audible) ||
           std::any_of(view.displayed_processed.tone_levels.begin(), view.displayed_processed.tone_levels.end(),
                       audible);
}

}  // namespace veltrane
