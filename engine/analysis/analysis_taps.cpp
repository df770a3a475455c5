/*
 * Feeds the analysis views from the audio path, one processed frame at a time. Each call of
 * tap_scope_frame reads the processor's current state and sends it two ways: into running peaks
 * and gains, which become one TracePoint per 10 ms window, and into a batch of raw frames, pushed
 * when full. Call it once after each frame the processor handles, with a state from
 * create_scope_tap_state, whose taps must not be null.
 */
#include "engine/analysis/analysis_taps.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

namespace {

// The floor of 0.000001 makes silence read −120 dB instead of minus infinity.
float db_of(float linear) { return 20.0f * std::log10(std::max(linear, 0.000001f)); }

// Peaks restart at 0 because they grow through fmax, gains at 1 (no reduction) because they shrink
// through fmin. The window counter is left alone, since it holds the carried remainder.
void reset_window(ScopeTapState& state) {
    state.dry_peak = 0.0f;
    state.dynamics_peak = 0.0f;
    state.processed_peak = 0.0f;
    state.processed_peak_left = 0.0f;
    state.processed_peak_right = 0.0f;
    state.processed_peak_mid = 0.0f;
    state.smallest_compressor_gain = 1.0f;
    state.smallest_limiter_gain = 1.0f;
}

TracePoint trace_point_of_window(const ScopeTapState& state, const MixbusProcessor& processor) {
    const MeterSnapshot meters = meter_snapshot(processor);
    TracePoint point;
    point.momentary = meters.momentary;
    point.short_term = meters.short_term;
    point.dry_peak = db_of(state.dry_peak);
    point.dynamics_peak = db_of(state.dynamics_peak);
    point.processed_peak_left = state.processed_peak_left;
    point.processed_peak_right = state.processed_peak_right;
    point.processed_peak_mid = state.processed_peak_mid;
    point.processed_peak = db_of(state.processed_peak);
    // 0 − x rather than −x, so that no reduction reads +0 dB.
    point.compressor_reduction = 0.0f - db_of(state.smallest_compressor_gain);
    point.limiter_reduction = 0.0f - db_of(state.smallest_limiter_gain);
    return point;
}

}  // namespace

std::shared_ptr<AnalysisTaps> create_analysis_taps() { return std::make_shared<AnalysisTaps>(); }

ScopeTapState create_scope_tap_state(std::shared_ptr<AnalysisTaps> taps, uint32_t rate) {
    ScopeTapState state;
    state.taps = std::move(taps);
    state.window_divisor = std::clamp(rate, kTapMinRate, kTapMaxRate);
    return state;
}

void tap_scope_frame(ScopeTapState& state, const MixbusProcessor& processor) {
    const StereoFrame dry = delayed_dry_frame(processor);
    const StereoFrame out = last_output_frame(processor);
    const GainReduction gains = current_gain_reduction(processor);

    // fmax/fmin: a NaN accumulator takes the new value.
    state.dry_peak = std::fmax(state.dry_peak, std::fmax(std::fabs(dry.left), std::fabs(dry.right)));
    state.processed_peak = std::fmax(state.processed_peak, std::fmax(std::fabs(out.left), std::fabs(out.right)));
    state.dynamics_peak = std::fmax(state.dynamics_peak, dynamics_output_peak(processor));
    state.processed_peak_left = std::fmax(state.processed_peak_left, std::fabs(out.left));
    state.processed_peak_right = std::fmax(state.processed_peak_right, std::fabs(out.right));
    state.processed_peak_mid = std::fmax(state.processed_peak_mid, std::fabs((out.left + out.right) * 0.5f));
    state.smallest_compressor_gain = std::fmin(state.smallest_compressor_gain, gains.compressor);
    state.smallest_limiter_gain = std::fmin(state.smallest_limiter_gain, gains.limiter);

    // The remainder carries over, so windows average exactly 10 ms at every rate.
    state.window_counter += 100;
    // At 48000 a window closes after 480 frames. With a divisor of 22050 the first takes 221 and
    // carries 50, so the next takes 220.
    if (state.window_counter >= state.window_divisor) {
        state.window_counter -= state.window_divisor;
        const TracePoint point = trace_point_of_window(state, processor);
        state.taps->traces.push(&point, 1);
        reset_window(state);
    }

    state.batch[state.batch_count++] = ScopeFrame{dry.left, dry.right, out.left, out.right};
    if (state.batch_count == kScopeBatchFrames) {
        if (!state.taps->frames.push_all(state.batch.data(), kScopeBatchFrames))
            state.taps->frame_overflow.store(true);
        // The count restarts even when the push failed: that batch is dropped and flagged, and the
        // next write stays inside the array.
        state.batch_count = 0;
    }
}

}  // namespace veltrane
