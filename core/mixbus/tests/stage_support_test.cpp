/*
 * Runs the chain's stages in pairs and compares the results bit for bit. One pairing feeds a stage
 * bad samples and its twin zeros in their place; the other gives one copy single frames and its
 * twin whole runs, for the tone, contour, colour and stereo stages. busy_values supplies the
 * settings for both, and small wrappers hide the different stage types behind one call signature.
 * Each wrapper owns its stage, so twins share no state and must be fed the same frames in the same
 * order. The remaining tests pin how parameters are sanitised and two arithmetic helpers.
 */
#include "core/mixbus/stage_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "base/test_support/non_finite.h"
#include "core/mixbus/colour_stage.h"
#include "core/mixbus/contour_stage.h"
#include "core/mixbus/dynamics_stage.h"
#include "core/mixbus/stereo_stage.h"
#include "core/mixbus/tone_stage.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// Every stage set away from neutral, so each of its filters and envelopes is in the signal path.
GlidedValues busy_values() {
    Patch patch = default_patch();
    const std::pair<ParamId, float> settings[] = {
        {ParamId::LowCut, 40},          {ParamId::Bass, 5},         {ParamId::Air, -4},
        {ParamId::BassControl, 100},    {ParamId::HarshnessControl, 80}, {ParamId::CompressionMix, 100},
        {ParamId::Threshold, -40},      {ParamId::Transients, 60},  {ParamId::SaturationMix, 100},
        {ParamId::Drive, 18},           {ParamId::MonoBass, 150},   {ParamId::Width, 150},
        {ParamId::SideAir, 4},
    };
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    // The result has the layout the stage setters take, one value per ParamId, as if a glide had
    // already arrived at this patch.
    return patch_values_by_id(patch);
}

using StageRun = std::function<StereoFrame(StereoFrame)>;

// Each call of `make` builds a new stage with clear state, so two runs from one maker are
// independent.
struct StageMaker {
    const char* name;
    std::function<StageRun()> make;
};

// The lambdas capture the values by copy, since the local is gone when they run. The stage sits
// behind a shared_ptr because std::function needs a copyable callable; copies of one StageRun
// therefore share that stage and its history.
std::vector<StageMaker> stage_makers() {
    const GlidedValues v = busy_values();
    return {
        {"tone",
         [v] {
             auto stage = std::make_shared<ToneStage>(new_tone_stage(48000.0f));
             set_tone_stage(*stage, v, 1.0f);
             return [stage](StereoFrame f) { return process_tone_frame(*stage, f); };
         }},
        {"contour",
         [v] {
             auto stage = std::make_shared<ContourStage>(new_contour_stage(48000.0f));
             // The contour and colour stages take settings worked out from the values beforehand,
             // where the other three take the values themselves.
             set_contour_depths(*stage, contour_depths(v));
             return [stage](StereoFrame f) { return process_contour_frame(*stage, f); };
         }},
        {"dynamics",
         [v] {
             auto stage = std::make_shared<DynamicsStage>(new_dynamics_stage(48000.0f));
             set_dynamics_stage(*stage, v, 1.0f);
             return [stage](StereoFrame f) { return process_dynamics_frame(*stage, f); };
         }},
        {"colour",
         [v] {
             auto stage = std::make_shared<ColourStage>(new_colour_stage(48000.0f));
             set_colour_stage(*stage, colour_settings(v));
             return [stage](StereoFrame f) { return process_colour_frame(*stage, f); };
         }},
        {"stereo",
         [v] {
             auto stage = std::make_shared<StereoStage>(new_stereo_stage(48000.0f));
             set_stereo_stage(*stage, v, 1.0f);
             return [stage](StereoFrame f) { return process_stereo_frame(*stage, f); };
         }},
    };
}

// A non-finite sample enters every stage as 0: the output is the same, bit for bit, as with a 0 there,
// and no filter or envelope is left poisoned.
TEST(ChainStages, NonFiniteSamplesEnterAsZero) {
    for (const StageMaker& maker : stage_makers()) {
        SCOPED_TRACE(maker.name);
        StageRun with_bad = maker.make();
        StageRun with_zero = maker.make();
        for (int n = 0; n < 6000; ++n) {
            // A slow and a fast sine together reach both the low and the high filters; the peak
            // stays below 0.7 · 1.3 = 0.91.
            const float s = 0.7f * static_cast<float>(std::sin(0.05 * n) + 0.3 * std::sin(0.9 * n));
            StereoFrame bad{s, -0.5f * s};
            StereoFrame zero = bad;
            // Only the bad channel becomes 0. The other keeps its sample in both runs, so a stage
            // that cleared the whole frame would fail here.
            if (n == 1000) bad.left = kNaN, zero.left = 0.0f;
            if (n == 1001) bad.right = kInf, zero.right = 0.0f;
            // The loop runs on for almost 4000 frames after this last bad frame, so anything left
            // in a filter or envelope has time to show.
            if (n == 2000) bad = {-kInf, kNaN}, zero = {0.0f, 0.0f};
            const StereoFrame a = with_bad(bad);
            const StereoFrame b = with_zero(zero);
            // The bits are compared because 0 and −0 are equal as floats.
            ASSERT_EQ(std::bit_cast<uint32_t>(a.left), std::bit_cast<uint32_t>(b.left)) << "frame " << n;
            ASSERT_EQ(std::bit_cast<uint32_t>(a.right), std::bit_cast<uint32_t>(b.right)) << "frame " << n;
            // Two NaNs with the same bits would pass the comparisons above, so finiteness needs
            // its own check.
            ASSERT_TRUE(std::isfinite(a.left) && std::isfinite(a.right)) << "frame " << n;
        }
    }
}

// Non-finite glided values count as their defaults, and a non-finite amount as 1.
TEST(ChainStages, NonFiniteParametersCountAsDefaults) {
    GlidedValues broken{};
    broken.fill(kNaN);
    const GlidedValues defaults = patch_values_by_id(default_patch());
    // The loop takes in the switches too: a NaN switch gives its default, although a finite one is
    // passed through unrounded, as shown below.
    for (int id = 0; id < kParamCount; ++id)
        EXPECT_EQ(stage_value(broken, static_cast<ParamId>(id)), defaults[id]) << param_spec(static_cast<ParamId>(id)).name;

    GlidedValues fading = defaults;
    // The glided value of an enable is the weight of a fade in progress. Rounding 0.25 to 0 would
    // turn the fade into a jump.
    fading[index_of(ParamId::StereoEnabled)] = 0.25f;  // switches keep their glided value
    fading[index_of(ParamId::Width)] = 900.0f;
    EXPECT_EQ(stage_value(fading, ParamId::StereoEnabled), 0.25f);
    EXPECT_EQ(stage_value(fading, ParamId::Width), 200.0f);
    // With Amount at its default, a stage a quarter of the way through its fade works at 0.25.
    EXPECT_EQ(stage_amount(fading, ParamId::StereoEnabled), 0.25f);

    EXPECT_EQ(sanitize_amount(kNaN), 1.0f);
    // Amounts are limited to 0 to 1.5, so a stage may be driven past its nominal 1 but not without
    // bound.
    EXPECT_EQ(sanitize_amount(3.0f), 1.5f);
    EXPECT_EQ(sanitize_amount(-1.0f), 0.0f);

    ColourStage colour = new_colour_stage(48000.0f);
    // These settings are not tied to a ParamSpec, so they have fallbacks of their own: drive 1,
    // bias 0 and mix 0, which leaves no saturated signal in the output.
    set_colour_stage(colour, {kNaN, kInf, kNaN});
    EXPECT_EQ(colour.drive, 1.0f);
    EXPECT_EQ(colour.bias, 0.0f);
    EXPECT_EQ(colour.mix, 0.0f);
    ContourStage contour = new_contour_stage(48000.0f);
    // Depths are held between 0 and 0.81, and a NaN depth means no cut: NaN gives 0, 2 gives 0.81
    // and −1 gives 0.
    set_contour_depths(contour, {kNaN, 2.0f, -1.0f});
    EXPECT_EQ(contour.bands[0].depth, 0.0f);
    EXPECT_EQ(contour.bands[1].depth, 0.81f);
    EXPECT_EQ(contour.bands[2].depth, 0.0f);
}

// A stage's output for one frame and what the meters then read of it (the contour cuts; 0 where a stage has
// nothing to read).
using StageReading = std::array<float, 5>;

// Two copies of one stage: one taking a frame at a time, the other whole runs of frames.
struct StageCopies {
    // `frame` and `run` hold separate copies of the stage. `run` overwrites the frames it is
    // given, so the caller must pass it a copy of any input it still needs.
    const char* name;
    std::function<StageReading(StereoFrame)> frame;
    std::function<std::vector<StageReading>(std::span<StereoFrame>)> run;
};

StageReading output_reading(StereoFrame f) { return {f.left, f.right, 0.0f, 0.0f, 0.0f}; }

std::vector<StageReading> output_readings(std::span<const StereoFrame> frames) {
    std::vector<StageReading> readings;
    for (const StereoFrame& f : frames) readings.push_back(output_reading(f));
    return readings;
}

// Both copies are taken from a stage that is already set up, so they start from identical
// coefficients and state. The stage type is erased here: `frame` and `run` receive their own copy
// by reference at each call.
template <typename Stage, typename Frame, typename Run>
StageCopies stage_copies(const char* name, const Stage& stage, Frame frame, Run run) {
    auto by_frame = std::make_shared<Stage>(stage);
    auto by_run = std::make_shared<Stage>(stage);
    return {name, [by_frame, frame](StereoFrame f) { return frame(*by_frame, f); },
            [by_run, run](std::span<StereoFrame> frames) { return run(*by_run, frames); }};
}

std::vector<StageCopies> stage_copies_of_every_stage() {
    const GlidedValues v = busy_values();
    ToneStage tone = new_tone_stage(48000.0f);
    set_tone_stage(tone, v, 1.0f);
    ContourStage contour = new_contour_stage(48000.0f);
    set_contour_depths(contour, contour_depths(v));
    ColourStage colour = new_colour_stage(48000.0f);
    set_colour_stage(colour, colour_settings(v));
    StereoStage stereo = new_stereo_stage(48000.0f);
    set_stereo_stage(stereo, v, 1.0f);

    return {
        stage_copies(
            "tone", tone, [](ToneStage& s, StereoFrame f) { return output_reading(process_tone_frame(s, f)); },
            [](ToneStage& s, std::span<StereoFrame> frames) {
                // The stage works in place, so the readings can be taken only after this call.
                process_tone_frames(s, frames);
                return output_readings(frames);
            }),
        stage_copies(
            "contour", contour,
            [](ContourStage& s, StereoFrame f) {
                const StereoFrame y = process_contour_frame(s, f);
                // The cuts belong to the frame just processed and must be read before the next one
                // changes them.
                const ContourCuts cuts = contour_cuts(s);
                return StageReading{y.left, y.right, cuts[0], cuts[1], cuts[2]};
            },
            [](ContourStage& s, std::span<StereoFrame> frames) {
                // The block call writes the cuts of every frame, so this needs one entry per
                // frame. Keeping only the last would hide a difference inside the run.
                std::vector<ContourCuts> cuts(frames.size());
                process_contour_frames(s, frames, cuts);
                std::vector<StageReading> readings;
                for (size_t f = 0; f < frames.size(); ++f)
                    readings.push_back({frames[f].left, frames[f].right, cuts[f][0], cuts[f][1], cuts[f][2]});
                return readings;
            }),
        stage_copies(
            "colour", colour, [](ColourStage& s, StereoFrame f) { return output_reading(process_colour_frame(s, f)); },
            [](ColourStage& s, std::span<StereoFrame> frames) {
                process_colour_frames(s, frames);
                return output_readings(frames);
            }),
        stage_copies(
            "stereo", stereo, [](StereoStage& s, StereoFrame f) { return output_reading(process_stereo_frame(s, f)); },
            [](StereoStage& s, std::span<StereoFrame> frames) {
                process_stereo_frames(s, frames);
                return output_readings(frames);
            }),
    };
}

// The block calls run the filter stages over several frames at a time; every output and meter reading is the
// frame-by-frame one, bit for bit, whatever the run lengths, non-finite samples included.
TEST(ChainStages, RunsOfFramesGiveTheFrameByFrameBits) {
    // One cycle covers 374 frames. Ten cycles make 3740 of the 4000, then 1, 64 and 7 follow, and
    // the next run is cut from 300 to 188. The short lengths exercise the remainders of code that
    // takes several frames at a time.
    constexpr std::array<size_t, 5> kRunLengths = {1, 64, 7, 300, 2};
    for (const StageCopies& stage : stage_copies_of_every_stage()) {
        SCOPED_TRACE(stage.name);
        std::vector<StereoFrame> input(4000);
        for (size_t n = 0; n < input.size(); ++n) {
            const float s = 0.9f * static_cast<float>(std::sin(0.031 * n) + 0.4 * std::sin(1.7 * n));
            input[n] = {s, 0.6f * s - 0.2f * static_cast<float>(std::sin(0.2 * n))};
        }
        // Frames 100 and 101 fall inside the first run of 300, which spans 72 to 371, so the bad
        // samples meet the block code in mid-run.
        input[100].left = kNaN;
        input[101] = {kInf, -kInf};
        size_t n = 0;
        for (size_t block = 0; n < input.size(); ++block) {
            const size_t count = std::min(kRunLengths[block % kRunLengths.size()], input.size() - n);
            // The run gets its own copy because it is processed in place, while the frame-by-frame
            // twin still has to read the original input.
            std::vector<StereoFrame> frames(input.begin() + n, input.begin() + n + count);
            const std::vector<StageReading> run = stage.run(frames);
            // n advances here along with f, so the outer loop resumes at the first frame not yet
            // processed.
            for (size_t f = 0; f < count; ++f, ++n) {
                const StageReading one = stage.frame(input[n]);
                for (size_t i = 0; i < one.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(run[f][i]), std::bit_cast<uint32_t>(one[i]))
                        << "frame " << n << " value " << i;
            }
        }
    }
}

// Since comparisons with NaN are false, a plain "a > b ? a : b" gives the number in one argument
// order and NaN in the other. Both orders are checked; two NaNs together are not.
TEST(ChainStages, MaxMagnitudeLetsANaNLeftTakeTheRight) {
    EXPECT_EQ(max_magnitude(kNaN, -0.5f), 0.5f);
    EXPECT_EQ(max_magnitude(-0.5f, kNaN), 0.5f);
    EXPECT_EQ(max_magnitude(-2.0f, 1.0f), 2.0f);
    EXPECT_EQ(max_magnitude(0.25f, -3.0f), 3.0f);
}

TEST(ChainStages, OnePoleCoefficient) {
    // The time is in milliseconds: 4 ms at 48000 Hz is 192 samples, giving 1 − e^(−1/192) ≈
    // 0.005195. The tolerance is tight on purpose: subtracting a float exponential near 1 can be
    // off by about 3e-8, which would fail.
    EXPECT_NEAR(one_pole_coefficient(4.0f, 48000.0f), 1.0 - std::exp(-1000.0 / (4.0 * 48000.0)), 1e-9);
    EXPECT_NEAR(one_pole_coefficient(175.0f, 8000.0f), 1.0 - std::exp(-1000.0 / (175.0 * 8000.0)), 1e-9);
}

}  // namespace
}  // namespace veltrane
