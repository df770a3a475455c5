#pragma once
// The taps from the plug-in's audio thread to its editor: one meter snapshot per block, the processed frames
// for the scope in batches, and a trace point every 10 ms with the window's peaks and gain-reduction minima.
// The audio thread is the only producer of each ring and never waits: what does not fit is dropped. The
// editor asks for a meter reset through a flag that the audio side takes.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "core/channel/spsc/spsc_ring.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane::plugin {

// One 10 ms window: the sample peaks of the chain's output and the smallest gains (linear, at most 1) of the
// compressor and the limiter.
struct TracePoint {
    float peak_left = 0.0f;
    float peak_right = 0.0f;
    float compressor_gain = 1.0f;
    float limiter_gain = 1.0f;
};

struct AnalysisTaps {
    AnalysisTaps();

    // Set by the processor when it is built.
    std::atomic<std::uint32_t> sample_rate{48000};
    // Set by the editor, taken by the audio side with an exchange.
    std::atomic<bool> meter_reset_requested{false};
    // Set when a batch of scope frames found no room.
    std::atomic<bool> scope_overflow{false};
    SpscRing<MeterSnapshot> meter_ring;
    SpscRing<StereoFrame> scope_ring;
    SpscRing<TracePoint> trace_ring;
};

// Rings of 16,384 scope frames, 512 meter snapshots and 1,024 trace points; rate 48000; flags clear.
std::shared_ptr<AnalysisTaps> create_analysis_taps();

// As many snapshots as fit; none while another push is running. Never waits.
std::uint64_t ring_push_meter_snapshots(SpscRing<MeterSnapshot>& ring, std::span<const MeterSnapshot> snapshots);

inline constexpr int kScopeBatchFrames = 128;

// The audio side's tap of one processing stream.
struct ScopeTapState {
    std::shared_ptr<AnalysisTaps> taps;
    std::array<StereoFrame, kScopeBatchFrames> batch{};
    int batch_count = 0;
    float compressor_gain_min = 1.0f;
    float limiter_gain_min = 1.0f;
    std::uint32_t rate = 48000;  // clamped to 8000..384000
    std::uint32_t window_frames = 0;
    float peak_left = 0.0f;
    float peak_right = 0.0f;
};

// A tap state on `taps` for `rate`, which it clamps.
ScopeTapState create_scope_tap_state(std::shared_ptr<AnalysisTaps> taps, std::uint32_t rate);

// One processed frame of `chain` into the tap: the window's peaks and minima, a trace point every rate/100
// frames, and the scope frames in whole batches (a batch that does not fit is dropped and the overflow flag
// set). Never waits, never allocates.
void tap_scope_frame(ScopeTapState& state, const MixbusProcessor& chain);

}  // namespace veltrane::plugin
