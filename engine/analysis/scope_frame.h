#pragma once
// The two items the renderer measures on the audio thread for the live views: every processed frame beside
// its unprocessed input, and a summary of each 10 ms of audio.

namespace veltrane {

// The dry half is the chain's input delayed by the chain's latency, so both halves belong to one moment.
struct ScopeFrame {
    float dry_left = 0.0f;
    float dry_right = 0.0f;
    float processed_left = 0.0f;
    float processed_right = 0.0f;

    friend bool operator==(const ScopeFrame&, const ScopeFrame&) = default;
};

// One 10 ms window. Every dB value is 20·log10(max(x, 10^−6)): silence reads −120 dB and no gain
// reduction reads 0 dB.
struct TracePoint {
    float momentary = 0.0f;      // LUFS, from the meter snapshot at the end of the window
    float short_term = 0.0f;     // LUFS
    float dry_peak = 0.0f;       // dB, largest |dry left| or |dry right|
    float dynamics_peak = 0.0f;  // dB, largest peak after the dynamics stage
    float processed_peak_left = 0.0f;   // linear
    float processed_peak_right = 0.0f;  // linear
    float processed_peak_mid = 0.0f;    // linear, largest |(left + right) / 2|
    float processed_peak = 0.0f;        // dB, largest |processed left| or |processed right|
    float compressor_reduction = 0.0f;  // dB, positive, from the smallest compressor gain
    float limiter_reduction = 0.0f;     // dB, positive, from the smallest limiter gain

    friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

static_assert(sizeof(ScopeFrame) == 4 * sizeof(float));
static_assert(sizeof(TracePoint) == 10 * sizeof(float));

}  // namespace veltrane
