/*
 * Checks the sampled compressor curves against dynamics_transfer_gain, which takes a level in dB
 * and returns the output level in dB. The transfer curve maps linear amplitudes to linear
 * amplitudes. The output curve works in display units, where 28 dB make one unit and 0.38 stands
 * for the reference level the caller passes, and its results stop at 0. Patches start from the
 * defaults with a few settings changed, and both curves are sampled at the same number of points.
 */
#include "app/views/common/controls/dynamics_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/mixbus/dynamics_stage.h"
#include "core/mixbus/patch.h"

namespace veltrane {
namespace {

Patch patch_with(std::initializer_list<std::pair<ParamId, float>> settings) {
    Patch patch = default_patch();
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    return patch;
}

struct NamedPatch {
    const char* what;
    Patch patch;
};

// The entry with the stage off must stay first, because a later test takes it as kPatches[0].
const NamedPatch kPatches[] = {
    {"stage off", patch_with({{ParamId::DynamicsEnabled, 0}, {ParamId::CompressionMix, 100}, {ParamId::Ratio, 10}})},
    {"soft ratio", patch_with({{ParamId::CompressionMix, 100}, {ParamId::Ratio, 1.5f}, {ParamId::Threshold, -30}})},
    {"hard ratio", patch_with({{ParamId::CompressionMix, 100}, {ParamId::Ratio, 10}, {ParamId::Threshold, -40}})},
    {"mix 40 %", patch_with({{ParamId::CompressionMix, 40}, {ParamId::Ratio, 4}, {ParamId::Threshold, -24}})},
};

// 49 amplitudes from −96 dB to +6 dB, and 49 display units from 0 to 1.2.
DynamicsCurve amplitude_points() {
    DynamicsCurve a{};
    // The float factor comes first, so the division by 48 is not an integer one. The last point is
    // 10^(6/20), about 1.995.
    for (size_t i = 0; i < a.size(); ++i) a[i] = std::pow(10.0f, (-96.0f + 102.0f * i / 48.0f) / 20.0f);
    return a;
}

DynamicsCurve unit_points() {
    DynamicsCurve u{};
    for (size_t i = 0; i < u.size(); ++i) u[i] = 1.2f * i / 48.0f;
    return u;
}

TEST(DynamicsCurve, SamplesMatchTheStageTransferForEachPatch) {
    const DynamicsCurve amplitudes = amplitude_points();
    const DynamicsCurve units = unit_points();
    constexpr float kReference = -14.0f;
    for (const NamedPatch& p : kPatches) {
        const DynamicsCurve transfer = sample_transfer_curve(p.patch, amplitudes);
        const DynamicsCurve output = sample_output_curve(p.patch, units, kReference);
        for (size_t i = 0; i < kDynamicsCurvePoints; ++i) {
            const double in_db = 20.0 * std::log10(double{amplitudes[i]});
            const double out_db = dynamics_transfer_gain(p.patch, static_cast<float>(in_db));
            // The tolerance follows the amplitude, with a small floor for the quietest points.
            EXPECT_NEAR(transfer[i], std::pow(10.0, out_db / 20.0), 1e-5 * amplitudes[i] + 1e-9) << p.what << " " << i;

            // Display units back to dB: the top point, 1.2, is 0.82 · 28 − 14 = 8.96 dB.
            const double level = (units[i] - 0.38) * 28.0 + kReference;
            const double reduction = level - dynamics_transfer_gain(p.patch, static_cast<float>(level));
            EXPECT_NEAR(output[i], std::max(0.0, units[i] - reduction / 28.0), 1e-5) << p.what << " " << i;
        }
    }
}

TEST(DynamicsCurve, AnUnchangingTransferGivesTheInputBack) {
    const Patch off = kPatches[0].patch;
    // The stage runs here but mixes nothing in, while the other patch has a full mix with the
    // stage off. Both must leave the signal alone.
    const Patch no_mix = default_patch();  // compression mix 0 %
    DynamicsCurve units = unit_points();
    units[0] = -0.25f;  // below the face: clamped at 0
    units[1] = -3.0f;
    for (const Patch& patch : {off, no_mix}) {
        const DynamicsCurve amplitudes = amplitude_points();
        const DynamicsCurve transfer = sample_transfer_curve(patch, amplitudes);
        const DynamicsCurve output = sample_output_curve(patch, units, -18.0f);
        for (size_t i = 0; i < kDynamicsCurvePoints; ++i) {
            EXPECT_NEAR(transfer[i], amplitudes[i], 2e-6f * amplitudes[i]) << i;
            EXPECT_NEAR(output[i], std::max(units[i], 0.0f), 1e-6f) << i;
        }
        EXPECT_EQ(output[0], 0.0f);
        EXPECT_EQ(output[1], 0.0f);
    }
}

TEST(DynamicsCurve, ReductionsMoveOutputPointsDownInDisplayUnits) {
    // Ratio 10 from −48 dB: a level far over the knee loses 0.9 of its excess.
    const Patch hard = patch_with({{ParamId::CompressionMix, 100}, {ParamId::Ratio, 10}, {ParamId::Threshold, -48}});
    DynamicsCurve units{};
    units.fill(0.9f);  // 0.52 units, 14.56 dB, above the reference level
    const float level_db = -48.0f + 14.0f / 0.9f;  // 15.6 dB over the threshold: about 14 dB less
    const float expected_reduction = level_db - dynamics_transfer_gain(hard, level_db);
    // The checks below build on a reduction of 14 dB, so the test stops if the setup does not give
    // it.
    ASSERT_NEAR(expected_reduction, 14.0f, 0.01f);
    // The reference is set 14.56 dB under level_db, so that 0.9 units land exactly on level_db and
    // the output falls to about 0.4.
    const DynamicsCurve output = sample_output_curve(hard, units, level_db - 0.52f * 28.0f);
    EXPECT_NEAR(units[0] - output[0], 0.5f, 0.01f / 28.0f);

    // At 0.38 units a reduction of 14 dB (0.5 units) is larger than the position: exactly 0.
    units.fill(0.38f);
    const DynamicsCurve crushed = sample_output_curve(hard, units, level_db);
    EXPECT_EQ(crushed[0], 0.0f);
}

}  // namespace
}  // namespace veltrane
