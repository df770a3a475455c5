#pragma once
// The live analysis of the unprocessed signal that is playing or coming in: 100 ms windows of levels,
// K-weighted energy and band energies, from which Mix Assist judges whether enough material has been heard
// and, in capture mode, takes the raw frames to analyse.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/loudness/k_weighting.h"
#include "core/mixbus/stereo_frame.h"
#include "engine/analysis/scope_frame.h"
#include "engine/analysis/spectrum_frame.h"

namespace veltrane {

inline constexpr size_t kLiveAnalysisWindows = 60;  // 6 s of history
inline constexpr uint32_t kFullCoverageWindows = 28;
inline constexpr uint32_t kSilentWindowsForNoCoverage = 12;

using BandEnergies = std::array<BandEnergy, kSpectrumBands>;
// A list of dry frames that an excerpt may share with the window that filled it.
using RawFrames = std::shared_ptr<std::vector<StereoFrame>>;

struct AnalysisWindow {
    RawFrames raw_frames;  // the window's dry frames; only in capture mode
    double k_weighted_energy = 0.0;  // left and right summed
    double left_squares = 0.0;
    double right_squares = 0.0;
    double products = 0.0;
    BandEnergies bands{};
    uint32_t frame_count = 0;
    float peak = 0.0f;  // largest |sample|
};

struct LiveAnalysis {
    std::vector<AnalysisWindow> history;  // at most 60 completed windows, oldest first
    AnalysisWindow current;
    KWeighting k_weighting;
    uint32_t rate = 48000;
    uint32_t silent_run = 0;  // completed windows in a row without signal, saturating
};

// The live capture form of a comparison source: whole 100 ms windows of dry frames, in order.
struct LiveCapture {
    std::vector<std::shared_ptr<const std::vector<StereoFrame>>> windows;
    uint32_t window_frames = 0;  // rate / 10
    uint64_t frame_count = 0;    // windows × window_frames
    uint32_t rate = 0;
};

// An empty analysis with windows of max(rate / 10, 1) frames.
LiveAnalysis create_live_analysis(uint32_t rate);

// Back to an empty analysis at `rate`, keeping the history's memory.
void restart_live_analysis(LiveAnalysis& analysis, uint32_t rate);

uint32_t live_window_frames(const LiveAnalysis& analysis);

// Adds the dry halves of `frames` window by window; each chunk also adds `bands` in proportion to its share
// of the window. In capture mode (`mode` 1) the windows keep their raw frames. Outside capture mode this
// allocates nothing.
void feed_live_analysis(LiveAnalysis& analysis, std::span<const ScopeFrame> frames, const BandEnergies& bands,
                        uint8_t mode);

// 0..1: windows with signal in the history over 28, 0 after 12 silent windows in a row or without history.
float live_analysis_coverage(const LiveAnalysis& analysis);

// At full coverage, the windows from the oldest to the newest with signal, when every one of them holds
// exactly rate / 10 raw frames; none otherwise (for instance when they were filled outside capture mode).
std::optional<LiveCapture> capture_live_windows(const LiveAnalysis& analysis);

}  // namespace veltrane
