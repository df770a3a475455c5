#pragma once
// The user-interface side of the analysis taps: once per display frame the drain moves what the renderer
// measured into the histories, spectra, scope traces and meters that the views draw, and feeds the
// unprocessed signal to the live analysis.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/stereo_frame.h"
#include "engine/analysis/analysis_taps.h"
#include "engine/analysis/live_analysis.h"
#include "engine/analysis/scope_frame.h"
#include "engine/analysis/spectrum_analyser.h"
#include "engine/analysis/spectrum_frame.h"

namespace veltrane {

inline constexpr size_t kTraceHistoryPoints = 600;
inline constexpr size_t kWaterfallRows = 12;
inline constexpr uint64_t kFrameHistoryFrames = kSpectrumBlockFrames;
inline constexpr size_t kScopeTracePoints = 640;

struct RmsLevels {
    float dry_left = -120.0f;  // dB
    float dry_right = -120.0f;
    float processed_left = -120.0f;
    float processed_right = -120.0f;
};

struct LiveViewState {
    std::vector<TracePoint> trace_history;  // up to 600, oldest first
    std::vector<WaterfallRow> waterfall;    // up to 12, newest first
    SpectrumAnalyser analyser;
    LiveAnalysis live_analysis;
    std::vector<ScopeFrame> frame_history;  // exactly 8,192, oldest first
    SpectrumFrame displayed_dry;
    SpectrumFrame displayed_processed;
    MeterSnapshot current_meters;
    RmsLevels rms;
    uint64_t frames_received = 0;
    uint64_t frames_played = 0;  // the taps' frames played while the transport ran, as of the last drain
    std::array<StereoFrame, kScopeTracePoints> processed_trace{};  // index 0 the newest
    std::array<StereoFrame, kScopeTracePoints> dry_trace{};
    uint64_t waterfall_counter = 0;
    uint64_t valid_frames = 0;  // at most 8,192
    uint32_t rate = 48000;
    uint8_t analysis_mode = 0;  // 1: capture mode, the live analysis windows keep their raw frames
};

// A spectrum frame that shows nothing: bands 0, every level at the floor, correlation 0.
SpectrumFrame silent_spectrum_frame();

LiveViewState create_live_view_state();

// A new mode replaces the live analysis with a fresh one at the view's rate; the same mode does nothing.
void set_live_analysis_mode(LiveViewState& view, uint8_t mode);

// Moves everything waiting in the taps into the view. True when at least one snapshot, trace point or
// frame arrived. Never waits; outside capture mode it allocates nothing.
bool drain_live_analysis(LiveViewState& view, AnalysisTaps& taps);

// The live input to analyse for Mix Assist; the application shell knows it as `saturation_trace_summary`.
std::optional<LiveCapture> capture_live_excerpt(const LiveViewState& view);

// More than 4,095 frames drained, or a displayed tone level above −75 dB.
bool has_live_signal(const LiveViewState& view);

}  // namespace veltrane
