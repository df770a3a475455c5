#pragma once
// One instance of the whole mix-bus chain for one sample rate: input gain, tone, contour, dynamics,
// colour, stereo and the true-peak limiter at a constant latency of 384 frames, with the parameter glide,
// the crossfaded Bypass and Limiter enabled switches, the listening aids of the real-time path (mono, side,
// delta and the loudness-matched compare) and the meters the user sees.
//
// The real-time renderer owns one on the audio thread; the offline passes build their own. Construction
// allocates (the loudness histogram); nothing afterwards allocates, locks or waits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/mixbus/colour_stage.h"
#include "core/mixbus/contour_stage.h"
#include "core/mixbus/dynamics_stage.h"
#include "core/mixbus/listen_mode.h"
#include "core/mixbus/loudness_match.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/output_meters.h"
#include "core/mixbus/parameter_glide.h"
#include "core/mixbus/patch.h"
#include "core/mixbus/stereo_frame.h"
#include "core/mixbus/stereo_stage.h"
#include "core/mixbus/tone_stage.h"
#include "core/mixbus/true_peak_limiter.h"

namespace veltrane {

// The chain's latency in frames, the same with the limiter on or off, bypassed or not, at every rate.
inline constexpr int MIXBUS_LATENCY = 384;
static_assert(MIXBUS_LATENCY == kLimiterLookahead);

// What the meter ring keeps of each frame until its output leaves, 384 frames later.
struct MeterRingEntry {
    float compressor_gain = 1.0f;  // after the parallel mix
    float detector_mean_square = 0.0f;
    ContourCuts contour_cuts{};
    float dynamics_peak = 0.0f;  // max(|left|, |right|) of the dynamics output
};

struct MonitorWeights {
    double compare = 0.0;
    double mono = 0.0;
    double side = 0.0;
    double delta = 0.0;
};

struct GainReduction {
    float compressor = 1.0f;  // linear, at most 1
    float limiter = 1.0f;
};

struct MixbusProcessor {
    uint32_t rate = 48000;

    ToneStage tone;
    ContourStage contour;
    DynamicsStage dynamics;
    ColourStage colour;
    StereoStage stereo;
    TruePeakLimiter limiter;

    // Three alignment rings sharing one write position.
    std::array<StereoFrame, MIXBUS_LATENCY> dry_ring{};
    std::array<StereoFrame, MIXBUS_LATENCY> pre_limiter_ring{};
    std::array<MeterRingEntry, MIXBUS_LATENCY> meter_ring{};
    int write_position = 0;

    Patch requested;
    // Its Bypass and Limiter enabled (0 or 1), the targets of the crossfades.
    double bypass_target = 0.0;
    double limiter_target = 1.0;
    ParameterGlide glide;
    float input_gain = 1.0f;

    // Weights of the linear 6 ms fades. Double precision, so that thousands of equal steps (at 384 kHz)
    // add up to a whole fade without an extra frame of rounding.
    double bypass_weight = 0.0;
    double limiter_weight = 1.0;
    double crossfade_step = 0.0;  // 1/(0.006·rate)

    bool loudness_match = false;
    ListenMode listen = ListenMode::Stereo;
    MonitorWeights monitor;

    bool started = false;  // false until the first frame that is not silent

    // Read back from the rings: the values of the frame whose output leaves now.
    StereoFrame delayed_dry;
    MeterRingEntry delayed_meter;
    StereoFrame last_output;

    OutputMeters meters;
    LoudnessMatch match;
    // The loudness meter and the match weight the same output from the same cleared state, so the meter
    // reads the match's weighting until a meter reset clears its own filter alone.
    bool meters_share_match_weighting = true;
};

// The rate is clamped into [8000, 384000]; a patch that fails validate_patch is replaced by default_patch.
MixbusProcessor create_mixbus_processor(uint32_t rate, const Patch& patch);

// Everything back to its state after construction at the requested patch, keeping the rate and the
// monitoring choice; the monitor weights jump to it.
void prepare_mixbus_processor(MixbusProcessor& processor);

// The user's meter reset: loudness, true peak, peak holds and correlation. The glide, the stages, the
// rings and the loudness-match gain keep their state.
void reset_meters(MixbusProcessor& processor);

// Ignored when equal to the requested patch or invalid. Otherwise it becomes the requested patch (the
// crossfades head for its switches at once) and, when it differs from the glide target, the glide
// restarts toward it with the full step count.
void set_target_patch(MixbusProcessor& processor, const Patch& patch);

// Before the first non-silent frame the monitor weights jump to the new choice; afterwards they fade.
void set_monitoring(MixbusProcessor& processor, bool loudness_match, ListenMode listen);

// One frame through the chain, 384 frames late; the meters are updated only when `meter` is true.
StereoFrame process_mixbus_frame(MixbusProcessor& processor, StereoFrame frame, bool meter);

// process_mixbus_frame with metering, then the listening aids.
StereoFrame process_monitored_frame(MixbusProcessor& processor, StereoFrame frame);

// Called by the block calls after each frame, once `out[index]` is written. The processor then reads as the
// frame-by-frame calls would leave it for everything about the frame leaving now (its dry and output
// frames, gain reduction, meters and their snapshot); only the stages have run further ahead.
struct FrameWatch {
    void (*after_frame)(void* context, const MixbusProcessor& processor, std::size_t index) = nullptr;
    void* context = nullptr;
};

// The same for a block of frames: `out` (at least as long as `in`) receives exactly what the frame-by-frame
// calls would give, and the processor ends in the same state, but the stages run over several frames at a
// time, which is faster.
void process_mixbus_block(MixbusProcessor& processor, std::span<const StereoFrame> in, std::span<StereoFrame> out,
                          bool meter, FrameWatch watch = {});
void process_monitored_block(MixbusProcessor& processor, std::span<const StereoFrame> in, std::span<StereoFrame> out,
                             FrameWatch watch = {});

MeterSnapshot meter_snapshot(const MixbusProcessor& processor);

// For the end of an offline pass: flushes the true-peak meters so the last frames count, then the snapshot.
MeterSnapshot finish_and_measure(MixbusProcessor& processor);

// Compressor and limiter gains acting on the frame leaving now, as the listener hears them.
GainReduction current_gain_reduction(const MixbusProcessor& processor);

// The sanitised input frame that left the dry ring with the last frame.
inline StereoFrame delayed_dry_frame(const MixbusProcessor& processor) { return processor.delayed_dry; }
inline StereoFrame last_output_frame(const MixbusProcessor& processor) { return processor.last_output; }
// The peak of the dynamics stage's output for the frame leaving now.
inline float dynamics_output_peak(const MixbusProcessor& processor) { return processor.delayed_meter.dynamics_peak; }

}  // namespace veltrane
