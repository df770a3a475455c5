#pragma once
// The rings and flags that carry the renderer's measurements from the audio thread to the user interface,
// and the scope tap: the renderer's per-frame side of them.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/channel/spsc_ring.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/mixbus_processor.h"
#include "engine/analysis/scope_frame.h"

namespace veltrane {

inline constexpr uint64_t kScopeRingFrames = 16384;
inline constexpr uint64_t kMeterRingSnapshots = 512;
inline constexpr uint64_t kTraceRingPoints = 1024;
inline constexpr uint32_t kScopeBatchFrames = 128;
inline constexpr uint32_t kTapMinRate = 8000;
inline constexpr uint32_t kTapMaxRate = 384000;

// Shared by the application and every renderer; lives as long as the application.
struct AnalysisTaps {
    SpscRing<ScopeFrame> frames{kScopeRingFrames};  // every processed frame, in batches of 128
    SpscRing<MeterSnapshot> meters{kMeterRingSnapshots, MeterSnapshot{}};  // one per device block
    SpscRing<TracePoint> traces{kTraceRingPoints};  // one per 10 ms
    std::atomic<uint32_t> rate{48000};              // stored by each renderer
    std::atomic<bool> loudness_reset_request{false};  // set by the user interface, cleared by the renderer
    std::atomic<bool> frame_overflow{false};          // a batch did not fit; cleared by the drain
    // Frames the renderer processed while its transport played (a plug-in's host transport); the hosted
    // tape reels turn with it.
    std::atomic<uint64_t> played_frames{0};
};

std::shared_ptr<AnalysisTaps> create_analysis_taps();

// The renderer's side: the frames not yet pushed and the running 10 ms window.
struct ScopeTapState {
    std::shared_ptr<AnalysisTaps> taps;
    std::array<ScopeFrame, kScopeBatchFrames> batch{};
    uint32_t batch_count = 0;
    uint32_t window_counter = 0;       // steps of 100 per frame; a window ends at the divisor
    uint32_t window_divisor = 48000;   // the device rate, clamped to 8,000..384,000
    float dry_peak = 0.0f;
    float dynamics_peak = 0.0f;
    float processed_peak = 0.0f;
    float processed_peak_left = 0.0f;
    float processed_peak_right = 0.0f;
    float processed_peak_mid = 0.0f;
    float smallest_compressor_gain = 1.0f;
    float smallest_limiter_gain = 1.0f;
};

ScopeTapState create_scope_tap_state(std::shared_ptr<AnalysisTaps> taps, uint32_t rate);

// After every processed frame, on the audio thread: adds the frame to the window and the batch, pushes a
// trace point every 10 ms (dropped when the ring is full) and a batch every 128 frames (dropped whole and
// flagged when it does not fit). Allocates nothing.
void tap_scope_frame(ScopeTapState& state, const MixbusProcessor& processor);

}  // namespace veltrane
