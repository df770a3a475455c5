/*
 * Collects the chain's output frame by frame and passes it on through rings. For each frame,
 * tap_scope_frame updates the running peaks and gain minima, which become a trace point when the
 * window closes, and adds the frame to a batch for the scope. Window and batch have separate
 * counters that live in the state, so both carry on across block boundaries.
 */
#include "plugin/abi/audio/analysis_taps.h"

#include <algorithm>
#include <cmath>

namespace veltrane::plugin {

AnalysisTaps::AnalysisTaps() : meter_ring(512), scope_ring(16384), trace_ring(1024) {}

std::shared_ptr<AnalysisTaps> create_analysis_taps() { return std::make_shared<AnalysisTaps>(); }

std::uint64_t ring_push_meter_snapshots(SpscRing<MeterSnapshot>& ring, std::span<const MeterSnapshot> snapshots) {
    return ring.push(snapshots.data(), snapshots.size());
}

ScopeTapState create_scope_tap_state(std::shared_ptr<AnalysisTaps> taps, std::uint32_t rate) {
    ScopeTapState state;
    state.taps = std::move(taps);
    state.rate = std::clamp<std::uint32_t>(rate, 8000, 384000);
    return state;
}

void tap_scope_frame(ScopeTapState& state, const MixbusProcessor& chain) {
    const StereoFrame frame = last_output_frame(chain);
    const GainReduction reduction = current_gain_reduction(chain);
    state.peak_left = std::max(state.peak_left, std::fabs(frame.left));
    state.peak_right = std::max(state.peak_right, std::fabs(frame.right));
    state.compressor_gain_min = std::min(state.compressor_gain_min, reduction.compressor);
    state.limiter_gain_min = std::min(state.limiter_gain_min, reduction.limiter);

    // At 48,000 Hz a window closes after 480 frames; at 11,025 Hz the division rounds down to 110.
    // The clamped rate keeps the limit at 80 or more.
    if (++state.window_frames >= state.rate / 100) {
        const TracePoint point{state.peak_left, state.peak_right, state.compressor_gain_min, state.limiter_gain_min};
        state.taps->trace_ring.push(&point, 1);
        state.window_frames = 0;
        // Peaks restart at 0 and gains at 1, the values from which the next window's max and min
        // can move.
        state.peak_left = state.peak_right = 0.0f;
        state.compressor_gain_min = state.limiter_gain_min = 1.0f;
    }

    state.batch[static_cast<std::size_t>(state.batch_count++)] = frame;
    if (state.batch_count == kScopeBatchFrames) {
        if (!state.taps->scope_ring.push_all(state.batch.data(), kScopeBatchFrames)) {
            state.taps->scope_overflow.store(true, std::memory_order_relaxed);
        }
        state.batch_count = 0;
    }
}

}  // namespace veltrane::plugin
