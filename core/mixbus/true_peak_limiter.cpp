/*
 * Applies a gliding pre-gain to each frame, puts the result into both the peak reconstructor and a
 * delay line, and scales the frame that leaves the delay. Peaks over the ceiling lower the
 * required gains of neighbouring blocks; settle_block turns those into final gains just before the
 * leaving frames first need them. The frame counter alone decides the block, the position in it
 * and the delay slot, so frames must be fed one by one in order. Settings can change between
 * frames without clearing this state.
 */
#include "core/mixbus/true_peak_limiter.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr uint64_t kBlock = kLimiterBlockFrames;
constexpr float kLimiterSampleLimit = 1e6f;
constexpr float kPhaseGapMargin = 0.98078525f;  // cos(π/16): room for peaks between the 8 checked phases

double linear_from_db(float db) { return std::pow(10.0, db / 20.0); }

// The margin lowers the working ceiling: −1 dB is 0.8913 linear, and 0.8741 after it.
float ceiling_from_db(float db) { return static_cast<float>(std::pow(10.0, db / 20.0) * kPhaseGapMargin); }

// Block numbers may wrap below zero: block 0 minus 1 lands in entry 7, because the ring size
// divides 2^64. The blocks in use run from three back to one ahead, so the ring must hold at least
// five.
LimiterBlockGains& block_gains(TruePeakLimiter& limiter, uint64_t block) {
    return limiter.blocks[block % kLimiterBlockRing];
}

const LimiterBlockGains& block_gains(const TruePeakLimiter& limiter, uint64_t block) {
    return limiter.blocks[block % kLimiterBlockRing];
}

float smaller(float a, float b) { return a < b ? a : b; }  // a NaN first value takes the second

// Position of the gain glide across a block: linear blended with the quintic smoothstep.
float block_fraction(int frame_in_block, float shape) {
    // Shape 0 gives a straight line, shape 1 the full smoothstep: frame 32 has u = 0.25 and yields
    // 0.25 or about 0.104. Both start at 0 and head for 1 at the next block's first frame, so the
    // gain joins up across blocks.
    const float u = static_cast<float>(frame_in_block) / static_cast<float>(kBlock);
    return u + shape * (u * u * u * (10.0f - 15.0f * u + 6.0f * u * u) - u);
}

void tabulate_block_fractions(TruePeakLimiter& limiter) {
    for (int n = 0; n < kLimiterBlockFrames; ++n) limiter.block_fractions[n] = block_fraction(n, limiter.settings.shape);
}

float driven_sample(float x, float pregain) {
    if (!std::isfinite(x)) return 0.0f;
    // Clamping after the multiplication also catches a product that overflows to infinity.
    return clampf(x * pregain, -kLimiterSampleLimit, kLimiterSampleLimit);
}

// Lowers the block's required gains to g; a NaN required value is replaced.
void require_gain(LimiterBlockGains& gains, const std::array<float, 2>& g) {
    for (int c = 0; c < 2; ++c) {
        if (!(gains.required[c] <= g[c])) gains.required[c] = g[c];
    }
}

// The largest gain the blocks a reconstruction can reach (the one before, this one, the next) still
// require: a peak asking no less changes none of them, so the reconstructor may skip it.
float largest_required(const TruePeakLimiter& limiter, uint64_t block) {
    float largest = 0.0f;
    // The loop tests with != because block − 1 wraps to the largest value in block 0, where <
    // would end it at once.
    for (uint64_t b = block - 1; b != block + 2; ++b) {
        for (const float required : block_gains(limiter, b).required) {
            if (required > largest) largest = required;
        }
    }
    return largest;
}

// Must run once per block in order, since last_final, hold and average carry over. With links
// between 0 and 1, each step after the linking only keeps or lowers p, so the final gain never
// exceeds the required one.
void settle_block(TruePeakLimiter& limiter, uint64_t block) {
    LimiterBlockGains& gains = block_gains(limiter, block);
    const LimiterSettings& s = limiter.settings;
    const float linked = smaller(gains.required[0], gains.required[1]);
    const std::array<float, 2>& f = limiter.last_final;
    std::array<float, 2> p{};
    for (int c = 0; c < 2; ++c) {
        p[c] = gains.required[c] + (linked - gains.required[c]) * s.gain_link;
        limiter.average[c] += (1.0f - p[c] - limiter.average[c]) * limiter.average_coef;
        if (f[c] > p[c]) {
            // A falling gain is taken at once and restarts the hold, rounded up to whole blocks:
            // 10 ms at 48000 Hz is 3.75 blocks, so 4.
            limiter.hold[c] = saturating_cast<uint32_t>(std::ceil(static_cast<double>(s.hold_ms) / limiter.block_ms));
        } else if (limiter.hold[c] != 0) {
            limiter.hold[c] -= 1;
            p[c] = f[c];
        } else if (p[c] - f[c] >= 1e-6f) {
            // Deeper average reduction slows the release: 100 ms with sensitivity 1 and average
            // 0.25 becomes 200 ms.
            const float release = s.release_ms * (1.0f + 4.0f * s.release_sensitivity * limiter.average[c]);
            p[c] = f[c] + (p[c] - f[c]) * (1.0f - std::exp(-limiter.block_ms / release));
        }
    }
    // Releasing together: the faster-rising channel gives up what the other does not share.
    if (f[0] < 1.0f && f[1] < 1.0f) {
        const float rise_left = std::fmax(p[0] - f[0], 0.0f);
        const float rise_right = std::fmax(p[1] - f[1], 0.0f);
        const float shared = std::fmin(rise_left, rise_right);
        // From 0.5 on both sides, rises to 0.6 and 0.52 share 0.02; a full link takes 0.08 off the
        // left, leaving both at 0.52.
        p[0] -= (rise_left - shared) * s.release_link;
        p[1] -= (rise_right - shared) * s.release_link;
    }
    gains.final_gain = p;
    limiter.last_final = p;
}

// x's own part takes its block's gain, its next part the following block's.
float delayed_sample(float x, float x_next, float own_gain, float next_gain) {
    // With x_next = x·v the sum below is x·((1 − v)·own + v·next); equal gains skip it and its
    // rounding.
    if (own_gain == next_gain) return x * own_gain;
    return (x - x_next) * own_gain + x_next * next_gain;
}

}  // namespace

TruePeakLimiter new_true_peak_limiter(float rate, const LimiterSettings& settings) {
    TruePeakLimiter limiter;
    limiter.rate = std::isfinite(rate) ? (rate < 1.0f ? 1.0f : rate) : 48000.0f;
    const double r = limiter.rate;
    limiter.block_ms = static_cast<float>(128000.0 / r);
    // Time constant of 120 ms, converted to one step per block.
    limiter.average_coef = static_cast<float>(1.0 - std::exp(-(128000.0 / r) / 120.0));
    limiter.pregain_coef = 1.0 - std::exp(-1.0 / (0.006 * r));
    limiter.settings = sanitize_limiter_settings(settings);
    tabulate_block_fractions(limiter);
    // Starting at the target means the first frames have no pre-gain glide.
    limiter.pregain = limiter.pregain_target = linear_from_db(limiter.settings.gain_db);
    limiter.ceiling = ceiling_from_db(limiter.settings.ceiling_db);
    limiter.reconstructor = new_true_peak_reconstructor();
    return limiter;
}

void set_true_peak_limiter(TruePeakLimiter& limiter, const LimiterSettings& settings) {
    const LimiterSettings s = sanitize_limiter_settings(settings);
    if (s.gain_db != limiter.settings.gain_db) limiter.pregain_target = linear_from_db(s.gain_db);
    if (s.ceiling_db != limiter.settings.ceiling_db) limiter.ceiling = ceiling_from_db(s.ceiling_db);
    const bool new_shape = s.shape != limiter.settings.shape;
    limiter.settings = s;
    // Must follow the assignment above, because the table is built from the stored shape. Frames
    // already delayed keep the v saved with them.
    if (new_shape) tabulate_block_fractions(limiter);
}

void reset_true_peak_limiter(TruePeakLimiter& limiter) {
    clear_true_peak_reconstructor(limiter.reconstructor);
    limiter.delay = {};
    limiter.fractions = {};
    limiter.leaving_fraction = 0.0f;
    limiter.blocks = {};
    // Counting from 0 again renumbers the blocks and restarts the silent 384 frames, so the ring
    // and the delay are cleared with it.
    limiter.counter = 0;
    limiter.last_final = {1.0f, 1.0f};
    limiter.hold = {0, 0};
    limiter.average = {0.0f, 0.0f};
    limiter.pregain = limiter.pregain_target;
}

StereoFrame process_true_peak_limiter(TruePeakLimiter& limiter, StereoFrame frame) {
    const uint64_t counter = limiter.counter;
    const uint64_t block = counter / kBlock;
    const int in_block = static_cast<int>(counter % kBlock);
    // Peaks in this block can reach the next one, whose entry still holds gains from eight blocks
    // earlier. It has to be reset before largest_required reads it.
    if (in_block == 0) block_gains(limiter, block + 1) = LimiterBlockGains{};

    const double glide = limiter.pregain_target - limiter.pregain;
    // An exponential approach never quite arrives, so the last 1e-7 is snapped.
    limiter.pregain = std::fabs(glide) < 1e-7 ? limiter.pregain_target : limiter.pregain + glide * limiter.pregain_coef;
    const float pregain = static_cast<float>(limiter.pregain);

    const float v = limiter.block_fractions[in_block];
    const float w_left = driven_sample(frame.left, pregain);
    const float w_right = driven_sample(frame.right, pregain);
    // Each sample is stored with the share that will take the next block's gain, since neither
    // gain is known yet.
    const GainSplitFrame entry{w_left, w_right, w_left * v, w_right * v};

    const ReconstructedPeak peak = push_reconstructor(limiter.reconstructor, entry, static_cast<int>(kBlock) - in_block,
                                                      limiter.ceiling, largest_required(limiter, block));
    const std::array<float, 2> g{peak.left > limiter.ceiling ? limiter.ceiling / peak.left : 1.0f,
                                 peak.right > limiter.ceiling ? limiter.ceiling / peak.right : 1.0f};
    for (uint64_t b = 0; b < 3; ++b) {
        // Bit 0 stands for the previous block, bit 1 for this one and bit 2 for the next.
        if ((peak.blocks >> b & 1u) != 0) require_gain(block_gains(limiter, block + b - 1), g);
    }

    // Peaks found in this block can still lower the previous one, so that block is settled only
    // now, after this frame's requirement is in. Its gain is first read on the next frame.
    if (in_block == kLimiterBlockFrames - 1 && counter >= kBlock) settle_block(limiter, block - 1);

    const uint64_t slot = counter % kLimiterLookahead;
    // Read before the slot is overwritten. The delay is three whole blocks, so the leaving frame
    // has the same position in its block as the entering one.
    const GainSplitFrame leaving = limiter.delay[slot];
    limiter.leaving_fraction = limiter.fractions[slot];
    limiter.delay[slot] = entry;
    limiter.fractions[slot] = v;

    limiter.counter = counter + 1;
    if (counter < kLimiterLookahead) return {0.0f, 0.0f};

    const LimiterBlockGains& a = block_gains(limiter, block - 3);
    const LimiterBlockGains& b = block_gains(limiter, block - 2);
    return {delayed_sample(leaving.left, leaving.left_next, a.final_gain[0], b.final_gain[0]),
            delayed_sample(leaving.right, leaving.right_next, a.final_gain[1], b.final_gain[1])};
}

float leaving_frame_gain(const TruePeakLimiter& limiter) {
    if (limiter.counter <= kLimiterLookahead) return 1.0f;
    // The counter has already moved past the last frame, hence the − 1.
    const uint64_t block = (limiter.counter - 1) / kBlock;
    const LimiterBlockGains& a = block_gains(limiter, block - 3);
    const LimiterBlockGains& b = block_gains(limiter, block - 2);
    const float v = limiter.leaving_fraction;
    float gain = 1.0f;
    for (int c = 0; c < 2; ++c) {
        // Uses the same blend as delayed_sample, with the saved v.
        const float applied = a.final_gain[c] == b.final_gain[c]
                                  ? a.final_gain[c]
                                  : (1.0f - v) * a.final_gain[c] + v * b.final_gain[c];
        gain = smaller(gain, applied);
    }
    return gain;
}

}  // namespace veltrane
