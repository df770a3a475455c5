#pragma once
// The settings of the true-peak limiter, kept sanitised: every field finite and inside its range.

namespace veltrane {

struct LimiterSettings {
    float gain_db = 0.0f;               // pre-gain driving the limiter, [−24, 24]
    float ceiling_db = -1.0f;           // [−24, 0]
    float release_ms = 75.0f;           // [5, 1000]
    float hold_ms = 0.0f;               // [0, 200]
    float release_sensitivity = 0.35f;  // how much deep recent reduction slows the release, [0, 1]
    float gain_link = 1.0f;             // 0 independent channels, 1 the louder channel's reduction on both
    float release_link = 1.0f;          // 0 independent releases, 1 released together
    float shape = 0.65f;                // 0 linear gain glide across a block, 1 quintic smoothstep
};

// A non-finite field takes its default, every field is clamped to its range.
LimiterSettings sanitize_limiter_settings(const LimiterSettings& settings);

}  // namespace veltrane
