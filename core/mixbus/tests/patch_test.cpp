/*
 * Pins the rules that keep a patch valid and the two scales its values move on. A parameter's spec
 * gives its range, default, section and scale; the normalisation functions map between a value and
 * a position from 0 to 1 on that scale, and blending moves along the same scale. The setters
 * sanitise what they store, so the tests that need an invalid patch write to its value and switch
 * arrays directly. Those arrays are separate, while patch_values_by_id and ParamId run through
 * both in one order.
 */
#include "core/mixbus/patch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;
using P = ParamId;

// A logarithmic scale has no position for a minimum of 0, so a parameter's unit alone does not
// decide it. LowCut and Hold must be linear for the Normalisation cases below, which put 50 at
// position 0.5 for both.
TEST(ParamSpecTable, ScaleFollowsUnitAndMinimum) {
    struct Row {
        ParamId id;
        bool logarithmic;
    };
    const Row rows[] = {
        {P::BassFrequency, true}, {P::Ratio, true},      {P::Attack, true},    {P::LimiterRelease, true},
        {P::LowCut, false},       {P::MonoBass, false},  {P::Hold, false},     {P::Threshold, false},
        {P::Width, false},        {P::Bypass, false},
    };
    for (const Row& row : rows) EXPECT_EQ(param_spec(row.id).is_logarithmic(), row.logarithmic) << index_of(row.id);
    EXPECT_EQ(param_spec(P::HarshnessControl).name, "Harshness control");
    EXPECT_EQ(param_spec(P::SideAir).section, ParamSection::Stereo);
}

TEST(ParamSpecTable, SectionsAndEnables) {
    // Parameters outside the sections give an empty result, which has to be tested before it is
    // used as a section.
    EXPECT_FALSE(section_of(P::Amount));
    EXPECT_FALSE(section_of(P::Input));
    EXPECT_FALSE(section_of(P::Bypass));
    EXPECT_EQ(section_of(P::Air), ParamSection::Tone);
    // An enable switch belongs to the section it switches. copy_patch_section relies on this to
    // carry the enable along with the values.
    EXPECT_EQ(section_of(P::ToneEnabled), ParamSection::Tone);
    EXPECT_EQ(section_of(P::Transients), ParamSection::Dynamics);
    EXPECT_EQ(section_of(P::StereoLink), ParamSection::Limiter);
    EXPECT_EQ(section_enable_id(ParamSection::Colour), P::ColourEnabled);
    EXPECT_EQ(section_enable_id(ParamSection::Limiter), P::LimiterEnabled);
}

TEST(Normalisation, MapsOnTheRightScale) {
    struct Case {
        ParamId id;
        float value;
        float normalized;
    };
    // On a logarithmic scale the position is ln(value/min) / ln(max/min). Attack starts at 0.2, so
    // 25 gives ln(125) / ln(500). A NaN Ratio is replaced by the default of 2 before the mapping,
    // which gives ln(2) / ln(10) ≈ 0.301.
    const Case normalize_cases[] = {
        {P::Attack, 25.0f, static_cast<float>(std::log(125.0) / std::log(500.0))},  // 0.7769
        {P::LowCut, 50.0f, 0.5f},
        {P::Threshold, -48.0f, 0.0f},
        {P::Threshold, 100.0f, 1.0f},  // clamped first
        {P::Ratio, kNaN, static_cast<float>(std::log(2.0) / std::log(10.0))},  // default
    };
    for (const Case& c : normalize_cases)
        EXPECT_NEAR(normalize_parameter(param_spec(c.id), c.value), c.normalized, 1e-6f) << index_of(c.id);

    // The middle of a logarithmic scale is the geometric mean: Ratio at 0.5 is √10 ≈ 3.162, not
    // the arithmetic middle. A switch turns on from 0.5 inclusive.
    const Case denormalize_cases[] = {
        {P::Ratio, 3.16227766f, 0.5f},
        {P::Hold, 50.0f, 0.5f},
        {P::Width, 200.0f, 7.0f},       // positions clamp to [0, 1]
        {P::Threshold, -18.0f, kNaN},   // NaN position gives the default
        {P::Bypass, 1.0f, 0.5f},
        {P::Bypass, 0.0f, 0.49f},
    };
    for (const Case& c : denormalize_cases)
        EXPECT_NEAR(denormalize_parameter(param_spec(c.id), c.normalized), c.value, 1e-4f) << index_of(c.id);
}

TEST(Normalisation, RoundTripsEveryParameter) {
    for (int i = 0; i < kParamCount; ++i) {
        const ParamSpec& param = param_spec(static_cast<ParamId>(i));
        for (float x : {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f}) {
            const float value = denormalize_parameter(param, x);
            // The bounds have no tolerance: rounding in the logarithmic mapping must not push an
            // end position outside the range, since validate_patch rejects even a small excess.
            EXPECT_GE(value, param.min);
            EXPECT_LE(value, param.max);
            // A switch keeps only 0 or 1, so a position such as 0.37 comes back as 0 and cannot
            // round-trip.
            if (!param.is_switch()) {
                EXPECT_NEAR(normalize_parameter(param, value), x, 2e-6f) << param.name;
            }
        }
    }
}

TEST(SetPatchValue, SanitisesEveryWrite) {
    struct Case {
        ParamId id;
        float input;
        float stored;
    };
    // Finite values clamp to the nearer end, but non-finite ones take the default: −infinity gives
    // Threshold −18, not its minimum of −48. A NaN switch also takes its own default, so Bypass
    // goes off and ToneEnabled on.
    const Case cases[] = {
        {P::Bypass, 0.49f, 0.0f}, {P::Bypass, 0.5f, 1.0f},  {P::Bypass, kNaN, 0.0f},
        {P::ToneEnabled, kNaN, 1.0f}, {P::Threshold, kNaN, -18.0f}, {P::Threshold, -kInf, -18.0f},
        {P::Width, 250.0f, 200.0f}, {P::Width, -3.0f, 0.0f},  {P::Attack, 0.1f, 0.2f},
        {P::Gain, 17.5f, 17.5f},
    };
    for (const Case& c : cases) {
        Patch patch = default_patch();
        set_patch_value(patch, c.id, c.input);
        EXPECT_EQ(patch_value(patch, c.id), c.stored) << index_of(c.id) << " <- " << c.input;
        EXPECT_TRUE(validate_patch(patch));
    }
}

TEST(SetPatchValueNormalized, IgnoresNonFiniteAndClamps) {
    Patch patch = default_patch();
    // −5 differs from the default of −1, so the checks below can tell a write that was ignored
    // from one that stored the default. This is where the normalised setter departs from
    // set_patch_value.
    set_patch_value(patch, P::Ceiling, -5.0f);
    set_patch_value_normalized(patch, P::Ceiling, kNaN);
    EXPECT_EQ(patch_value(patch, P::Ceiling), -5.0f);
    // Infinity is ignored as NaN is; clamping it to position 1 would have stored 0.
    set_patch_value_normalized(patch, P::Ceiling, kInf);
    EXPECT_EQ(patch_value(patch, P::Ceiling), -5.0f);
    set_patch_value_normalized(patch, P::Ceiling, 2.0f);
    EXPECT_EQ(patch_value(patch, P::Ceiling), 0.0f);
    set_patch_value_normalized(patch, P::LimiterEnabled, 0.2f);
    EXPECT_EQ(patch_value(patch, P::LimiterEnabled), 0.0f);
    // The switch stored 0, so its position reads back as 0 and not as the 0.2 written.
    EXPECT_EQ(patch_value_normalized(patch, P::LimiterEnabled), 0.0f);
}

TEST(DefaultPatch, HoldsTheDefaultsAndIsValid) {
    const Patch patch = default_patch();
    EXPECT_TRUE(validate_patch(patch));
    const auto values = patch_values_by_id(patch);
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(values[i], param_spec(static_cast<ParamId>(i)).default_value);
    EXPECT_EQ(values[index_of(P::Bypass)], 0.0f);
    EXPECT_EQ(values[index_of(P::StereoEnabled)], 1.0f);
}

TEST(ValidatePatch, RejectsAnythingOutsideItsSanitisedForm) {
    Patch bad_switch = default_patch();
    // A switch is stored as a byte and only 0 and 1 are valid; 0xFF below is what −1 becomes in an
    // unsigned byte.
    bad_switch.switches[2] = 2;
    Patch negative_switch = default_patch();
    negative_switch.switches[0] = 0xFF;
    Patch over_range = default_patch();
    // Floats near 24 lie about 2e-6 apart, so 24.0001 is a distinct value just over the maximum.
    // The maximum itself is valid.
    over_range.values[index_of(P::Input)] = 24.0001f;
    Patch edge = default_patch();
    edge.values[index_of(P::Input)] = 24.0f;
    EXPECT_FALSE(validate_patch(bad_switch));
    EXPECT_FALSE(validate_patch(negative_switch));
    EXPECT_FALSE(validate_patch(over_range));
    EXPECT_TRUE(validate_patch(edge));
    // Each slot is tried because comparisons with NaN are false: a check written as "below min or
    // above max" would let it through.
    for (int i = 0; i < kContinuousParamCount; ++i) {
        Patch with_nan = default_patch();
        with_nan.values[i] = kNaN;
        EXPECT_FALSE(validate_patch(with_nan)) << i;
    }
}

TEST(CopyPatchSection, CopiesOnlyTheSectionAndItsEnable) {
    Patch source = default_patch();
    // Ids below kContinuousParamCount are the continuous parameters, so the index serves as the
    // id. Moving them to 0.8 and flipping the switches sets the source apart from the defaults, so
    // that a stray copy shows.
    for (int i = 0; i < kContinuousParamCount; ++i)
        set_patch_value_normalized(source, static_cast<ParamId>(i), 0.8f);
    for (int i = 0; i < kSwitchCount; ++i) source.switches[i] = source.switches[i] ? 0 : 1;

    Patch destination = default_patch();
    copy_patch_section(destination, source, ParamSection::Limiter);
    const Patch defaults = default_patch();
    for (int i = 0; i < kParamCount; ++i) {
        const auto id = static_cast<ParamId>(i);
        const bool in_limiter = param_spec(id).section == ParamSection::Limiter;
        EXPECT_EQ(patch_value(destination, id), patch_value(in_limiter ? source : defaults, id)) << param_spec(id).name;
    }
}

TEST(BlendPatches, MovesOnEachParametersScale) {
    Patch a = default_patch();
    Patch b = default_patch();
    set_patch_value(a, P::BassFrequency, 40.0f);
    set_patch_value(b, P::BassFrequency, 250.0f);
    set_patch_value(a, P::Threshold, -48.0f);
    set_patch_value(b, P::Threshold, 0.0f);
    const Patch quarter = blend_patches(a, b, 0.25f);
    // The range ratio is 250/40 = 6.25, and a quarter of the way multiplies 40 by its fourth root,
    // about 1.58. A linear blend would give 92.5.
    EXPECT_NEAR(patch_value(quarter, P::BassFrequency), 40.0f * std::pow(6.25f, 0.25f), 1e-3f);  // 63.2 Hz
    EXPECT_NEAR(patch_value(quarter, P::Threshold), -36.0f, 1e-4f);
    EXPECT_EQ(patch_value(quarter, P::Ceiling), -1.0f);

    // At or beyond an end the blend returns that patch exactly, and a NaN position counts as 0.
    EXPECT_EQ(blend_patches(a, b, kNaN), a);
    EXPECT_EQ(blend_patches(a, b, 0.0f), a);
    EXPECT_EQ(blend_patches(a, b, 1.5f), b);
    EXPECT_EQ(blend_patches(a, b, 1.0f), b);
    // A positive subnormal t still blends: a NaN in a (always "different") is repaired.
    Patch broken = a;
    broken.values[index_of(P::Drive)] = kNaN;
    // Returning the first patch unchanged would fail the validity check. Threshold still reads
    // exactly −48, because the movement is far below the float spacing there.
    const Patch tiny = blend_patches(broken, b, std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(validate_patch(tiny));
    EXPECT_EQ(patch_value(tiny, P::Threshold), -48.0f);
}

TEST(BlendPatches, DifferingSwitchFlipsAtHalfway) {
    Patch off = default_patch();
    Patch on = default_patch();
    set_patch_value(off, P::DynamicsEnabled, 0.0f);
    for (bool on_side_is_b : {true, false}) {
        const Patch& a = on_side_is_b ? off : on;
        const Patch& b = on_side_is_b ? on : off;
        const float expected_below = on_side_is_b ? 0.0f : 1.0f;
        EXPECT_EQ(patch_value(blend_patches(a, b, 0.4999f), P::DynamicsEnabled), expected_below);
        // The switch is on at exactly 0.5 in both directions, as if the blended value were rounded
        // with 0.5 going up. From on to off, 0.5 still gives 1, while 0.5001 leaves 0.4999 and
        // gives 0.
        EXPECT_EQ(patch_value(blend_patches(a, b, 0.5f), P::DynamicsEnabled), 1.0f);
        EXPECT_EQ(patch_value(blend_patches(a, b, 0.5001f), P::DynamicsEnabled), 1.0f - expected_below);
    }
}

TEST(BlendPatches, EqualValuesKeepTheirBitsAndNaNCountsAsDifferent) {
    Patch a = default_patch();
    Patch b = default_patch();
    a.values[index_of(P::Balance)] = -0.0f;
    b.values[index_of(P::Balance)] = 0.0f;  // equal as numbers: a's bits stay
    a.values[index_of(P::Drive)] = kNaN;   // invalid a: the blend repairs it to a sanitised value
    const Patch mid = blend_patches(a, b, 0.5f);
    // EXPECT_EQ cannot tell −0 from 0, so the sign bit is read to show which patch the value came
    // from.
    EXPECT_TRUE(std::signbit(mid.values[index_of(P::Balance)]));
    EXPECT_TRUE(std::isfinite(mid.values[index_of(P::Drive)]));
}

}  // namespace
}  // namespace veltrane
