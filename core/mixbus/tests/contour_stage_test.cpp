#include "core/mixbus/contour_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <vector>

#include "base/test_support/steady_tones.h"

namespace veltrane {
namespace {

using namespace veltrane::steady_tones;

Patch contour_patch(float control, float amount) {
    Patch patch = default_patch();
    for (ParamId id : {ParamId::BassControl, ParamId::LowMidControl, ParamId::HarshnessControl})
        set_patch_value(patch, id, control);
    set_patch_value(patch, ParamId::Amount, amount);
    return patch;
}

ContourStage contour_stage_for(const Patch& patch, float rate) {
    ContourStage stage = new_contour_stage(rate);
    set_contour_depths(stage, contour_depths(patch_values_by_id(patch)));
    return stage;
}

// One sine (same on both channels) through the stage; returns the output of the left channel.
std::vector<float> run_sine(ContourStage& stage, const ToneSet& tone, double amplitude, size_t length) {
    const std::vector<float> x = tone_signal(tone, amplitude, length);
    std::vector<float> y(length);
    for (size_t n = 0; n < length; ++n) y[n] = process_contour_frame(stage, {x[n], x[n]}).left;
    return y;
}

// A loud sine near each band centre is cut; the settled attenuation equals the curve drawn with the cuts
// the stage reports to the meters.
TEST(ContourStage, SettledAttenuationEqualsContourResponseCurve) {
    for (uint32_t rate : {44100u, 48000u, 96000u}) {
        for (double centre : {84.0, 332.0, 4400.0}) {  // on the quarter-second grid, near 85, 330 and 4400 Hz
            SCOPED_TRACE(::testing::Message() << centre << " Hz at " << rate);
            ToneSet tone;
            tone.rate = rate;
            tone.window = rate / 4;
            tone.frequencies = {centre};
            ContourStage stage = contour_stage_for(contour_patch(100, 150), static_cast<float>(rate));
            const size_t length = 2 * rate;
            const std::vector<float> y = run_sine(stage, tone, 4.0, length);
            const std::vector<float> x = tone_signal(tone, 4.0, length);
            const double measured = gain_db(tone_phasor(y, centre, rate, tone.window) / tone_phasor(x, centre, rate, tone.window));

            std::array<float, 3> cuts_db{};
            const std::array<float, 3> cuts = contour_cuts(stage);
            for (int b = 0; b < 3; ++b) cuts_db[b] = -20.0f * std::log10(1.0f - cuts[b]);
            std::vector<float> curve = {static_cast<float>(centre)};
            contour_response_curve(cuts_db, rate, curve);
            EXPECT_LT(measured, -3.0);  // really cut
            EXPECT_NEAR(measured, curve[0], 0.1);
        }
    }
}

TEST(ContourStage, CutFollowsTheKneeAndNeverPassesTheDepth) {
    const float rate = 48000.0f;
    ToneSet tone;
    tone.rate = rate;
    tone.window = 12000;
    tone.frequencies = {84.0};
    struct Case {
        double amplitude;
        bool cut;
    };
    // The 85 Hz band's envelope never exceeds its band amplitude, and the cut starts only above
    // 0.55 × 0.16 = 0.088; a sine's envelope settles somewhat below its peak.
    for (const Case c : {Case{0.087, false}, Case{0.15, true}, Case{50.0, true}}) {
        SCOPED_TRACE(::testing::Message() << "amplitude " << c.amplitude);
        ContourStage stage = contour_stage_for(contour_patch(100, 150), rate);
        const std::vector<float> x = tone_signal(tone, c.amplitude, 48000);
        float largest = 0.0f;
        bool identical = true;
        for (float s : x) {
            const StereoFrame out = process_contour_frame(stage, {s, s});
            identical = identical && std::bit_cast<uint32_t>(out.left) == std::bit_cast<uint32_t>(s);
            largest = std::max(largest, stage.bands[0].cut);
        }
        EXPECT_EQ(largest > 0.0f, c.cut);
        EXPECT_EQ(identical, !c.cut);
        EXPECT_LE(largest, 0.81f);
        if (c.amplitude > 10.0) {
            EXPECT_GT(largest, 0.81f * 0.97f);  // loud signals approach the depth
        }
    }
}

// The stage skips the knee's divisions up to the stored envelope: exactly the envelopes whose excess over
// the knee (envelope/threshold − 0.55, at least 0) is 0 in float.
TEST(ContourStage, KneeEnvelopeIsTheLastEnvelopeWithoutACut) {
    const auto excess = [](float envelope, float threshold) { return std::max(envelope / threshold - 0.55f, 0.0f); };
    for (const ContourBand& band : new_contour_stage(48000.0f).bands) {
        SCOPED_TRACE(::testing::Message() << "threshold " << band.threshold);
        const float above = std::nextafter(band.knee_envelope, 1.0f);
        EXPECT_EQ(excess(band.knee_envelope, band.threshold), 0.0f);
        EXPECT_GT(excess(above, band.threshold), 0.0f);
        EXPECT_NEAR(band.knee_envelope, 0.55f * band.threshold, 1e-6f);
    }
}

TEST(ContourStage, ControlsAtZeroLeaveAnySignalUnchanged) {
    ContourStage stage = contour_stage_for(contour_patch(0, 150), 48000.0f);
    uint32_t state = 99;
    for (int n = 0; n < 20000; ++n) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>(static_cast<int32_t>(state)) / 2.0e7f;  // up to about ±100
        const StereoFrame out = process_contour_frame(stage, {x, -0.5f * x});
        ASSERT_EQ(std::bit_cast<uint32_t>(out.left), std::bit_cast<uint32_t>(x));
        ASSERT_EQ(std::bit_cast<uint32_t>(out.right), std::bit_cast<uint32_t>(-0.5f * x));
    }
}

TEST(ContourCutDepths, FollowAmountEnableAndBypass) {
    struct Case {
        const char* what;
        Patch patch;
        float expected_db;
    };
    Patch bypassed = contour_patch(100, 150);
    set_patch_value(bypassed, ParamId::Bypass, 1);
    Patch disabled = contour_patch(100, 150);
    set_patch_value(disabled, ParamId::ContourEnabled, 0);
    const Case cases[] = {
        {"default patch", default_patch(), 0.0f},
        {"bypassed", bypassed, 0.0f},
        {"contour off", disabled, 0.0f},
        {"controls 100, Amount 150 (depth capped at 0.81)", contour_patch(100, 150), 14.42f},
        {"controls 100, Amount 100 (depth 0.65)", contour_patch(100, 100), 9.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (float cut : contour_cut_depths(c.patch)) EXPECT_NEAR(cut, c.expected_db, 0.005);
    }
}

TEST(ContourResponseCurve, ClampsCutsCentresAndFrequencies) {
    // A band's centre drops by exactly its cut; far below all three the curve is flat.
    for (int band = 0; band < 3; ++band) {
        std::array<float, 3> cuts{};
        cuts[band] = 6.0f;
        std::vector<float> f = {kContourCentres[band], 0.0f};
        contour_response_curve(cuts, 48000, f);
        EXPECT_NEAR(f[0], -6.0, 0.001) << "band " << band;
        EXPECT_EQ(f[1], 0.0f);
    }

    // Cuts beyond 60 dB count as 60, negative ones as 0.
    std::vector<float> deep = {4400.0f};
    std::vector<float> at_60 = {4400.0f};
    contour_response_curve({0.0f, -5.0f, 200.0f}, 48000, deep);
    contour_response_curve({0.0f, 0.0f, 60.0f}, 48000, at_60);
    EXPECT_EQ(deep[0], at_60[0]);
    EXPECT_NEAR(at_60[0], -60.0, 0.01);

    // At 8 kHz the 4400 Hz centre moves to 3600 Hz, and a frequency past 0.499·rate is clamped.
    std::vector<float> low = {3600.0f, 9000.0f, 0.499f * 8000.0f};
    contour_response_curve({0.0f, 0.0f, 12.0f}, 8000, low);
    EXPECT_NEAR(low[0], -12.0, 0.001);
    EXPECT_EQ(low[1], low[2]);
}

}  // namespace
}  // namespace veltrane
