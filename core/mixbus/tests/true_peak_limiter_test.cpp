/*
 * Drives the true peak limiter frame by frame and checks its delayed output, its gains per block
 * and the peak reconstructor inside it. Samples pass through a gliding pre-gain and leave a fixed
 * look-ahead later, multiplied by a gain settled over blocks of frames. Output at frame t
 * therefore belongs to input t minus the look-ahead, an offset the sample comparisons depend on.
 * The reconstructor tests bypass the limiter and push the same frames into a skipping and a full
 * instance, whose histories must stay in step.
 */
#include "core/mixbus/true_peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "core/mixbus/tests/limiter_test_support.h"

namespace veltrane {
namespace {

using test::Frames;

LimiterSettings settings_with(float gain_db, float ceiling_db) {
    LimiterSettings s;
    s.gain_db = gain_db;
    s.ceiling_db = ceiling_db;
    return s;
}

TEST(TruePeakLimiter, QuietSignalPassesDelayedAndScaledByThePreGain) {
    TruePeakLimiter limiter = new_true_peak_limiter(48000.0f, settings_with(6.0f, 0.0f));
    // A new limiter starts at its target pre-gain without a glide. The comparisons below are
    // exact, so they need the gain as float, 10^(6/20) ≈ 1.99526, and a limiter gain of exactly 1.
    const float pregain = static_cast<float>(limiter.pregain);
    EXPECT_NEAR(pregain, 1.99526f, 1e-5f);
    const Frames input = test::white_noise(4000, 3, 0.2f);  // true peak well under 0.98 after +6 dB
    const Frames out = test::run_limiter(limiter, input);
    for (size_t t = 0; t < out.size(); ++t) {
        const StereoFrame expected =
            t < kLimiterLookahead ? StereoFrame{} : StereoFrame{input[t - kLimiterLookahead].left * pregain,
                                                                 input[t - kLimiterLookahead].right * pregain};
        ASSERT_EQ(out[t], expected) << "frame " << t;
    }
    EXPECT_EQ(leaving_frame_gain(limiter), 1.0f);
}

TEST(TruePeakLimiter, SilentForTheLookAheadAfterCreationAndAfterReset) {
    const Frames input = test::white_noise(2000, 4);
    TruePeakLimiter fresh = new_true_peak_limiter(44100.0f, settings_with(12.0f, -3.0f));
    const Frames first = test::run_limiter(fresh, input);

    TruePeakLimiter used = new_true_peak_limiter(44100.0f, settings_with(0.0f, -3.0f));
    test::run_limiter(used, test::square_wave(1500, 6));
    // The settings change before the reset because the reset moves the pre-gain straight to the
    // current target. Without that jump the gain would still be gliding from 0 dB to 12 dB and the
    // outputs would differ.
    set_true_peak_limiter(used, settings_with(12.0f, -3.0f));
    reset_true_peak_limiter(used);
    EXPECT_EQ(used.pregain, used.pregain_target);
    const Frames second = test::run_limiter(used, input);

    for (int t = 0; t < kLimiterLookahead; ++t) ASSERT_EQ(first[t], StereoFrame{}) << t;
    EXPECT_EQ(second, first);  // nothing from before the reset survives
    // Guards against two silent outputs, which would be equal as well.
    EXPECT_NE(first.back(), StereoFrame{});
}

TEST(TruePeakLimiter, NonFiniteSamplesEnterAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Frames dirty = test::white_noise(3000, 5);
    Frames clean = dirty;
    const StereoFrame bad[] = {{nan, 0.3f}, {inf, -inf}, {0.5f, nan}, {nan, nan}};
    for (int i = 0; i < 4; ++i) {
        // The step of 517 is four blocks of 128 plus 5, so the bad frames fall at different places
        // within a block: 88, 93, 98 and 103.
        const int at = 600 + 517 * i;
        dirty[at] = bad[i];
        // Replacement works per sample: {nan, 0.3} enters as {0, 0.3}, so the finite channel keeps
        // its value.
        clean[at] = {std::isfinite(bad[i].left) ? bad[i].left : 0.0f, std::isfinite(bad[i].right) ? bad[i].right : 0.0f};
    }
    TruePeakLimiter a = new_true_peak_limiter(48000.0f, settings_with(6.0f, -1.0f));
    TruePeakLimiter b = new_true_peak_limiter(48000.0f, settings_with(6.0f, -1.0f));
    EXPECT_EQ(test::run_limiter(a, dirty), test::run_limiter(b, clean));
}

// One finished block, reduced to the channel with the lower gain: the gain its peaks asked for and
// the gain it ended up with.
struct SettledBlock {
    float required;  // smaller channel
    float final_gain;
};

// Runs the input through the limiter, drops the audio and collects the gains of each block once
// they are final. With a new limiter the index in the result is also the block number; 48000
// frames give 374 entries.
std::vector<SettledBlock> settle_blocks(TruePeakLimiter& limiter, const Frames& input) {
    std::vector<SettledBlock> blocks;
    for (const StereoFrame& f : input) {
        process_true_peak_limiter(limiter, f);
        // At a block boundary the block that just ended is left alone and the one before it is
        // read: at a counter of 384, 384/128 − 2 picks block 1. The blocks sit in a ring and get
        // overwritten, so they must be copied while the run goes on.
        if (limiter.counter % kLimiterBlockFrames == 0 && limiter.counter >= 2 * kLimiterBlockFrames) {
            const LimiterBlockGains& g = limiter.blocks[(limiter.counter / kLimiterBlockFrames - 2) % kLimiterBlockRing];
            blocks.push_back({std::min(g.required[0], g.required[1]), std::min(g.final_gain[0], g.final_gain[1])});
        }
    }
    return blocks;
}

TEST(TruePeakLimiter, HoldKeepsTheGainForWholeBlocks) {
    Frames input(48000);
    // A single frame at twice the ceiling asks for a gain of about one half, then silence lets the
    // gain recover, so the hold alone decides how long it stays down.
    input[1000] = {2.0f, 2.0f};
    for (float hold_ms : {0.0f, 100.0f}) {
        SCOPED_TRACE(hold_ms);
        LimiterSettings s = settings_with(0.0f, 0.0f);
        s.hold_ms = hold_ms;
        TruePeakLimiter limiter = new_true_peak_limiter(48000.0f, s);
        const std::vector<SettledBlock> blocks = settle_blocks(limiter, input);
        int last_needed = -1;  // the last block the impulse required a reduction of
        int attack = -1;       // the last block where the gain fell
        for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
            if (blocks[i].required < 1.0f) last_needed = i;
            if (i > 0 && blocks[i].final_gain < blocks[i - 1].final_gain) attack = i;
        }
        // The index must be positive before it is used below, and the gain under 0.6 shows that
        // the impulse really was limited.
        ASSERT_GT(attack, 0);
        ASSERT_LT(blocks[attack].final_gain, 0.6f);
        if (hold_ms == 0.0f) {
            EXPECT_LT(blocks[last_needed].final_gain, blocks[last_needed + 1].final_gain);
        } else {
            // 100 ms at 48 kHz is 37.5 blocks of 128 frames, rounded up.
            for (int i = 1; i <= 38; ++i) EXPECT_EQ(blocks[attack + i].final_gain, blocks[attack].final_gain) << i;
            EXPECT_GT(blocks[attack + 39].final_gain, blocks[attack].final_gain);
        }
    }
}

TEST(TruePeakLimiter, LinksDecideWhetherTheQuietChannelFollows) {
    Frames input(6000);
    for (int n = 0; n < 6000; ++n) {
        // The left is a square wave at full level, about twice the −6 dB ceiling of 0.501; the
        // right never comes near it and would need no reduction of its own.
        input[n] = {n % 64 < 32 ? 1.0f : -1.0f, 0.05f * static_cast<float>(std::sin(0.05 * n))};
    }
    for (float link : {0.0f, 1.0f}) {
        SCOPED_TRACE(link);
        LimiterSettings s = settings_with(0.0f, -6.0f);
        s.gain_link = s.release_link = link;
        TruePeakLimiter limiter = new_true_peak_limiter(48000.0f, s);
        const Frames out = test::run_limiter(limiter, input);
        float left_peak = 0.0f;
        for (size_t t = kLimiterLookahead; t < out.size(); ++t) {
            left_peak = std::max(left_peak, std::fabs(out[t].left));
            const float right_in = input[t - kLimiterLookahead].right;
            if (link == 0.0f) {
                // Unlinked, the right channel must pass bit for bit, at a gain of exactly 1.
                ASSERT_EQ(out[t].right, right_in) << t;
            } else if (t > 2000) {
                // The left channel's reduction (to about half) applies to the right as well.
                ASSERT_NEAR(out[t].right, right_in * std::fabs(out[t].left), 1e-3f) << t;
            }
        }
        EXPECT_LT(left_peak, 0.5f);
    }
}

TEST(TruePeakLimiter, LeavingFrameGainIsTheGainAppliedToTheOutput) {
    TruePeakLimiter limiter = new_true_peak_limiter(48000.0f, settings_with(6.0f, -3.0f));
    const Frames input = test::white_noise(5000, 6);
    float smallest = 1.0f;
    for (size_t t = 0; t < input.size(); ++t) {
        const StereoFrame y = process_true_peak_limiter(limiter, input[t]);
        // Read after the frame is processed, because it reports the gain of the frame that has
        // just left.
        const float gain = leaving_frame_gain(limiter);
        if (t < kLimiterLookahead) {
            ASSERT_EQ(gain, 1.0f);
            continue;
        }
        const StereoFrame x = input[t - kLimiterLookahead];
        // Gains are linked, so both channels carry the same gain.
        for (auto [in, out] : {std::pair{x.left, y.left}, std::pair{x.right, y.right}}) {
            // Small inputs are skipped since dividing by them magnifies rounding, and zero has no
            // ratio at all.
            if (std::fabs(in) > 0.1f) {
                ASSERT_NEAR(out / (in * static_cast<float>(limiter.pregain)), gain, 1e-5f) << t;
            }
        }
        smallest = std::min(smallest, gain);
    }
    // A limiter that never reduced anything would pass every ratio above, so this makes sure that
    // it worked.
    EXPECT_LT(smallest, 0.5f);
}

TEST(TruePeakLimiter, GainChangesGlideOverSixMilliseconds) {
    TruePeakLimiter limiter = new_true_peak_limiter(48000.0f, settings_with(0.0f, 0.0f));
    set_true_peak_limiter(limiter, settings_with(20.0f, 0.0f));
    EXPECT_EQ(limiter.pregain, 1.0);
    // 288 frames are 6 ms at 48 kHz, one time constant: the glide has covered 1 − 1/e ≈ 63% of the
    // way from 1 to 10, so the pre-gain reads about 6.7. The path is exponential in linear gain,
    // not in dB.
    for (int i = 0; i < 288; ++i) process_true_peak_limiter(limiter, {});  // 6 ms
    EXPECT_NEAR((limiter.pregain - 1.0) / (10.0 - 1.0), 1.0 - std::exp(-1.0), 0.01);
    // The glide lands on its target exactly, upward and downward.
    for (int i = 0; i < 48000; ++i) process_true_peak_limiter(limiter, {});
    // An exponential approach by itself need not end on its target, so equality asks for a final
    // snap to it.
    EXPECT_EQ(limiter.pregain, limiter.pregain_target);
    set_true_peak_limiter(limiter, settings_with(-24.0f, 0.0f));
    for (int i = 0; i < 48000; ++i) process_true_peak_limiter(limiter, {});
    EXPECT_EQ(limiter.pregain, limiter.pregain_target);
}

// The reconstructor skips a window only when no peak there could ask a gain below the settled one; every
// window it does reconstruct reads as a full reconstruction reads it.
TEST(TruePeakLimiter, ReconstructionIsSkippedOnlyWhereItCouldNotLowerAGain) {
    constexpr float kCeiling = 0.9f;
    constexpr float kAlways = std::numeric_limits<float>::infinity();  // no bound is ever small enough
    TruePeakReconstructor skipping = new_true_peak_reconstructor();
    TruePeakReconstructor full = new_true_peak_reconstructor();
    uint32_t state = 7;
    int skipped = 0, reconstructed = 0;
    for (int n = 0; n < 30000; ++n) {
        state = state * 1664525u + 1013904223u;
        const float level = 0.4f + 0.35f * static_cast<float>((n / 700) % 3);  // quiet, near and over the ceiling
        const float x = level * static_cast<float>(static_cast<int32_t>(state)) / 2.2e9f;
        const float v = static_cast<float>(n % kLimiterBlockFrames) / kLimiterBlockFrames;
        // The last two values are the samples weighted by a ramp that climbs from 0 to 127/128
        // through the block, while frames_left counts down from 128 to 1.
        const GainSplitFrame e{x, -0.6f * x, x * v, -0.6f * x * v};
        const int frames_left = kLimiterBlockFrames - n % kLimiterBlockFrames;
        const float settled = 0.5f + 0.125f * static_cast<float>((n / 300) % 5);  // 0.5 to 1
        // Both instances must receive every frame, skipped or not, or their windows would hold
        // different histories.
        const ReconstructedPeak quick = push_reconstructor(skipping, e, frames_left, kCeiling, settled);
        const ReconstructedPeak exact = push_reconstructor(full, e, frames_left, kCeiling, kAlways);
        if (quick.blocks != 0) {
            ++reconstructed;
            ASSERT_EQ(quick.left, exact.left) << n;
            ASSERT_EQ(quick.right, exact.right) << n;
            continue;
        }
        ++skipped;
        for (const float peak : {exact.left, exact.right}) {
            // A skipped peak may exceed the ceiling as long as it asks for no gain below the
            // settled one. With a settled gain of 0.5 any peak up to 0.9/0.5 = 1.8 may be skipped;
            // with 1, none above 0.9.
            ASSERT_TRUE(peak <= kCeiling || kCeiling / peak >= settled) << n << ": " << peak << " at " << settled;
        }
    }
    // Both paths need plenty of frames, or one half of the rule would go untested.
    EXPECT_GT(skipped, 3000);
    EXPECT_GT(reconstructed, 3000);
}

// Dense noise whose true peak stays clearly under the ceiling: its large steps between frames defeat a
// bound made of steps alone, so this holds the exact sum around the centre to its job.
TEST(TruePeakLimiter, DenseNoiseClearlyUnderTheCeilingIsNotReconstructed) {
    constexpr float kCeiling = 0.98f;
    const Frames input = test::white_noise(20000, 11, 0.45f);
    TruePeakReconstructor skipping = new_true_peak_reconstructor();
    TruePeakReconstructor full = new_true_peak_reconstructor();
    int skipped = 0;
    float loudest = 0.0f;
    for (size_t n = 0; n < input.size(); ++n) {
        const float v = static_cast<float>(n % kLimiterBlockFrames) / kLimiterBlockFrames;
        const GainSplitFrame e{input[n].left, input[n].right, input[n].left * v, input[n].right * v};
        const int frames_left = kLimiterBlockFrames - static_cast<int>(n % kLimiterBlockFrames);
        const ReconstructedPeak quick = push_reconstructor(skipping, e, frames_left, kCeiling);
        const ReconstructedPeak exact =
            push_reconstructor(full, e, frames_left, kCeiling, std::numeric_limits<float>::infinity());
        loudest = std::max({loudest, exact.left, exact.right});
        if (quick.blocks == 0) ++skipped;
    }
    // Confirms that the noise peaks below 0.882, so that the skips counted next really are due; at
    // least 95% of the 20000 frames must take the quick path.
    EXPECT_LT(loudest, 0.9f * kCeiling) << skipped;
    EXPECT_GT(skipped, 19000);
}

// The quick bound's sum of weighted steps, carried from frame to frame, never falls below the sum over the
// window it stands for, here on noise swelling from near silence toward the ceiling (the case where the sum
// grows fastest) and falling back.
TEST(TruePeakLimiter, CarriedStepsSumStaysAboveTheWindowsOwnSum) {
    constexpr float kCeiling = 0.9f;
    const Frames noise = test::white_noise(40000, 5, 1.0f);
    TruePeakReconstructor r = new_true_peak_reconstructor();
    const ReconstructionTables& t = reconstruction_tables();
    int carried = 0;
    for (size_t n = 0; n < noise.size(); ++n) {
        // The sine reaches 0.3 at frame 10000 and returns to about zero at 20000; its negative
        // half then repeats the swell with the sign flipped.
        const float swell = 0.3f * static_cast<float>(std::sin(3.14159 * static_cast<double>(n) / 20000.0));
        const float v = static_cast<float>(n % kLimiterBlockFrames) / kLimiterBlockFrames;
        const float left = swell * noise[n].left, right = swell * noise[n].right;
        const GainSplitFrame e{left, right, left * v, right * v};
        push_reconstructor(r, e, kLimiterBlockFrames - static_cast<int>(n % kLimiterBlockFrames), kCeiling);
        // A sum that is not finite carries no value to compare, so those frames are passed over.
        // The count at the end makes sure that enough frames did carry one.
        if (!std::isfinite(r.steps_sum_ahead)) continue;
        // Adding in double keeps this reference's own rounding far below that of a float sum, so a
        // carried value that is too low is not hidden by it.
        double window_sum = 0.0;
        for (int j = 0; j < kReconstructionTaps - 1; ++j) {
            window_sum += double{t.bound[j]} * r.steps[r.position + j + 1];
        }
        ASSERT_GE(r.steps_sum_ahead, window_sum) << n;
        ++carried;
    }
    EXPECT_GT(carried, 10000);
}

TEST(TruePeakLimiter, RateIsSanitised) {
    const struct {
        // Rates that are not finite fall back to 48000, while finite ones are only raised to at
        // least 1, so 0 and −5 both become 1.
        float rate, used;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 48000.0f},
                 {std::numeric_limits<float>::infinity(), 48000.0f},
                 {0.0f, 1.0f},
                 {-5.0f, 1.0f},
                 {96000.0f, 96000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const TruePeakLimiter limiter = new_true_peak_limiter(c.rate, LimiterSettings{});
        EXPECT_EQ(limiter.rate, c.used);
        EXPECT_TRUE(std::isfinite(limiter.block_ms));
        EXPECT_TRUE(std::isfinite(limiter.pregain_coef));
    }
}

TEST(TruePeakLimiter, TablesAreBuiltOnceAndSharedAcrossThreads) {
    std::vector<const ReconstructionTables*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes its own element of a vector that is already at full size, so no lock
        // is needed, and the results are read after the joins. The limiter is a temporary, but the
        // pointer refers to the shared tables, which outlive it.
        threads.emplace_back([&seen, i] { seen[i] = new_true_peak_limiter(48000.0f, {}).reconstructor.tables; });
    }
    for (std::thread& t : threads) t.join();
    for (const ReconstructionTables* tables : seen) EXPECT_EQ(tables, &reconstruction_tables());
}

}  // namespace
}  // namespace veltrane
