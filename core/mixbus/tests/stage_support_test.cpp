#include "core/mixbus/stage_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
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
    return patch_values_by_id(patch);
}

using StageRun = std::function<StereoFrame(StereoFrame)>;

struct StageMaker {
    const char* name;
    std::function<StageRun()> make;
};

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
            const float s = 0.7f * static_cast<float>(std::sin(0.05 * n) + 0.3 * std::sin(0.9 * n));
            StereoFrame bad{s, -0.5f * s};
            StereoFrame zero = bad;
            if (n == 1000) bad.left = kNaN, zero.left = 0.0f;
            if (n == 1001) bad.right = kInf, zero.right = 0.0f;
            if (n == 2000) bad = {-kInf, kNaN}, zero = {0.0f, 0.0f};
            const StereoFrame a = with_bad(bad);
            const StereoFrame b = with_zero(zero);
            ASSERT_EQ(std::bit_cast<uint32_t>(a.left), std::bit_cast<uint32_t>(b.left)) << "frame " << n;
            ASSERT_EQ(std::bit_cast<uint32_t>(a.right), std::bit_cast<uint32_t>(b.right)) << "frame " << n;
            ASSERT_TRUE(std::isfinite(a.left) && std::isfinite(a.right)) << "frame " << n;
        }
    }
}

// Non-finite glided values count as their defaults, and a non-finite amount as 1.
TEST(ChainStages, NonFiniteParametersCountAsDefaults) {
    GlidedValues broken{};
    broken.fill(kNaN);
    const GlidedValues defaults = patch_values_by_id(default_patch());
    for (int id = 0; id < kParamCount; ++id)
        EXPECT_EQ(stage_value(broken, static_cast<ParamId>(id)), defaults[id]) << param_spec(static_cast<ParamId>(id)).name;

    GlidedValues fading = defaults;
    fading[index_of(ParamId::StereoEnabled)] = 0.25f;  // switches keep their glided value
    fading[index_of(ParamId::Width)] = 900.0f;
    EXPECT_EQ(stage_value(fading, ParamId::StereoEnabled), 0.25f);
    EXPECT_EQ(stage_value(fading, ParamId::Width), 200.0f);
    EXPECT_EQ(stage_amount(fading, ParamId::StereoEnabled), 0.25f);

    EXPECT_EQ(sanitize_amount(kNaN), 1.0f);
    EXPECT_EQ(sanitize_amount(3.0f), 1.5f);
    EXPECT_EQ(sanitize_amount(-1.0f), 0.0f);

    ColourStage colour = new_colour_stage(48000.0f);
    set_colour_stage(colour, {kNaN, kInf, kNaN});
    EXPECT_EQ(colour.drive, 1.0f);
    EXPECT_EQ(colour.bias, 0.0f);
    EXPECT_EQ(colour.mix, 0.0f);
    ContourStage contour = new_contour_stage(48000.0f);
    set_contour_depths(contour, {kNaN, 2.0f, -1.0f});
    EXPECT_EQ(contour.bands[0].depth, 0.0f);
    EXPECT_EQ(contour.bands[1].depth, 0.81f);
    EXPECT_EQ(contour.bands[2].depth, 0.0f);
}

TEST(ChainStages, MaxMagnitudeLetsANaNLeftTakeTheRight) {
    EXPECT_EQ(max_magnitude(kNaN, -0.5f), 0.5f);
    EXPECT_EQ(max_magnitude(-0.5f, kNaN), 0.5f);
    EXPECT_EQ(max_magnitude(-2.0f, 1.0f), 2.0f);
    EXPECT_EQ(max_magnitude(0.25f, -3.0f), 3.0f);
}

TEST(ChainStages, OnePoleCoefficient) {
    EXPECT_NEAR(one_pole_coefficient(4.0f, 48000.0f), 1.0 - std::exp(-1000.0 / (4.0 * 48000.0)), 1e-9);
    EXPECT_NEAR(one_pole_coefficient(175.0f, 8000.0f), 1.0 - std::exp(-1000.0 / (175.0 * 8000.0)), 1e-9);
}

}  // namespace
}  // namespace veltrane
