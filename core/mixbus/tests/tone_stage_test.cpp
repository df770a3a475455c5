/*
 * Holds the tone stage to three references: the response curve drawn for the same patch, closed
 * formulas for its sections, and a scalar copy of its band chain. A patch becomes values by id,
 * the values and a stage amount tune the stage, and frames then run through it, changing its
 * filter states. The curve needs no stage, since it works from the patch and a rate, so measuring
 * one against the other catches a change made to just one of them. Bit comparisons cover what
 * tolerances in dB would hide.
 */
#include "core/mixbus/tone_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "base/test_support/steady_tones.h"

namespace veltrane {
namespace {

using namespace veltrane::steady_tones;

struct ToneCase {
    const char* what;
    std::vector<std::pair<ParamId, float>> settings;
};

Patch patch_with(const std::vector<std::pair<ParamId, float>>& settings) {
    Patch patch = default_patch();
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    return patch;
}

// These cases feed both the curve comparison and the channel comparison. They reach the ends of
// the scaling: Amount 150 turns 8 dB into 12, Amount 0 and the switched-off stage should leave the
// signal flat whatever the gains say, and a low cut of 10 or 20 Hz sits on either side of the
// point where its mix becomes full.
const ToneCase kToneCases[] = {
    {"flat", {}},
    {"every gain +8", {{ParamId::Bass, 8}, {ParamId::Body, 8}, {ParamId::Presence, 8}, {ParamId::Air, 8}}},
    {"every gain -8", {{ParamId::Bass, -8}, {ParamId::Body, -8}, {ParamId::Presence, -8}, {ParamId::Air, -8}}},
    {"gains +8 at Amount 0", {{ParamId::Bass, 8}, {ParamId::Air, 8}, {ParamId::LowCut, 100}, {ParamId::Amount, 0}}},
    {"gains at Amount 150",
     {{ParamId::Bass, 8}, {ParamId::Body, -8}, {ParamId::Presence, 8}, {ParamId::Air, -8}, {ParamId::Amount, 150}}},
    {"Tone enabled off", {{ParamId::Bass, 8}, {ParamId::LowCut, 100}, {ParamId::ToneEnabled, 0}}},
    {"low cut 10", {{ParamId::LowCut, 10}}},
    {"low cut 20", {{ParamId::LowCut, 20}}},
    {"low cut 100 at Amount 150", {{ParamId::LowCut, 100}, {ParamId::Amount, 150}}},
    {"frequencies at the bottom",
     {{ParamId::BassFrequency, 40}, {ParamId::BodyFrequency, 120}, {ParamId::PresenceFrequency, 900},
      {ParamId::Bass, 8}, {ParamId::Body, -8}, {ParamId::Presence, 8}, {ParamId::Air, 8}}},
    {"frequencies at the top",
     {{ParamId::BassFrequency, 250}, {ParamId::BodyFrequency, 1400}, {ParamId::PresenceFrequency, 7500},
      {ParamId::Bass, -8}, {ParamId::Body, 8}, {ParamId::Presence, -8}, {ParamId::Air, -8}, {ParamId::LowCut, 0}}},
};

// The curve the views draw must be what the stage does: each patch's stage is measured with steady sines
// and compared with tone_response_curve at the same frequencies.
TEST(ToneStage, MeasuredResponseEqualsToneResponseCurve) {
    for (uint32_t rate : {8000u, 44100u, 48000u, 384000u}) {
        const ToneSet tones = log_spaced_tones(rate, 20.0, 0.45 * rate, 30);
        const size_t length = tones.window + rate / 4;
        const std::vector<float> x = tone_signal(tones, 0.02, length);
        std::vector<float> y(length);
        for (const ToneCase& c : kToneCases) {
            SCOPED_TRACE(::testing::Message() << c.what << " at " << rate << " Hz");
            const Patch patch = patch_with(c.settings);
            const GlidedValues values = patch_values_by_id(patch);
            // A new stage for each case starts with clear filter states, so nothing rings over
            // from the case before.
            ToneStage stage = new_tone_stage(static_cast<float>(rate));
            set_tone_stage(stage, values, stage_amount(values, ParamId::ToneEnabled));
            for (size_t n = 0; n < length; ++n) y[n] = process_tone_frame(stage, {0.0f, x[n]}).right;

            // The curve function works in place: the vector goes in holding frequencies in Hz and
            // comes back holding gains in dB. The loop below therefore takes its frequencies from
            // tones.
            std::vector<float> curve(tones.frequencies.begin(), tones.frequencies.end());
            tone_response_curve(patch, rate, curve);
            for (size_t i = 0; i < curve.size(); ++i) {
                const double f = tones.frequencies[i];
                const double measured = gain_db(tone_phasor(y, f, rate, tones.window) / tone_phasor(x, f, rate, tones.window));
                EXPECT_NEAR(measured, curve[i], 0.05) << "at " << f << " Hz";
            }
        }
    }
}

// The curve against the closed forms of each section written out independently: low cut with mix m,
// bass and air shelves, and a bell, with the Butterworth damping √2.
double shelf_power(double a, double w, bool high) {
    const double w2 = w * w;
    const double num = high ? (1 - a * w2) * (1 - a * w2) + 2 * a * w2 : (a - w2) * (a - w2) + 2 * a * w2;
    return num / ((1 - w2) * (1 - w2) + 2 * w2);
}

// The tangents carry the bilinear transform's frequency warping, so w is 1 at the corner but grows
// steeply near half the rate: 3990 Hz over a 3600 Hz corner at 8 kHz gives about 40, not 1.1.
double w_of(double f, double fc, double rate) {
    return std::tan(std::numbers::pi * f / rate) / std::tan(std::numbers::pi * fc / rate);
}

TEST(ToneResponseCurve, MatchesClosedFormsAndItsEdgeCases) {
    // Bass +8 dB at Amount 150 is a +12 dB shelf: near DC the curve reads +12.
    std::vector<float> f = {1.0f};
    tone_response_curve(patch_with({{ParamId::Bass, 8}, {ParamId::Amount, 150}}), 48000, f);
    EXPECT_NEAR(f[0], 12.0, 0.01);

    // Low cut 10 Hz is the 20 Hz high-pass mixed in at half strength.
    for (double hz : {5.0, 20.0, 60.0}) {
        std::vector<float> g = {static_cast<float>(hz)};
        tone_response_curve(patch_with({{ParamId::LowCut, 10}}), 48000, g);
        const double w = w_of(hz, 20.0, 48000.0);
        const double m = 0.5;
        // The squared size of 1 + m·(H − 1) for a Butterworth high-pass H. At 20 Hz w is 1, so
        // this is (0.25 + 0.5)/2 = 0.375, or −4.26 dB. Far below the corner it levels out at (1 −
        // m)² = 0.25, about −6 dB, because half of the input is still there.
        const double expected = ((1 - m - w * w) * (1 - m - w * w) + 2 * (1 - m) * (1 - m) * w * w) /
                                ((1 - w * w) * (1 - w * w) + 2 * w * w);
        EXPECT_NEAR(g[0], 10.0 * std::log10(expected), 0.001) << hz << " Hz";
    }

    // At 8 kHz the air shelf sits at 0.45·rate = 3600 Hz.
    const double a = std::pow(10.0, 8.0 / 20.0);
    for (double hz : {1000.0, 3600.0, 3990.0}) {
        std::vector<float> g = {static_cast<float>(hz)};
        tone_response_curve(patch_with({{ParamId::Air, 8}}), 8000, g);
        EXPECT_NEAR(g[0], 10.0 * std::log10(shelf_power(a, w_of(hz, 3600.0, 8000.0), true)), 0.001) << hz << " Hz";
    }

    // A body bell at its centre gives its full gain.
    std::vector<float> body = {340.0f};
    tone_response_curve(patch_with({{ParamId::Body, -6}}), 44100, body);
    EXPECT_NEAR(body[0], -6.0, 0.001);

    // Rates are clamped into [8000, 384000] and frequencies into [0, 0.499·rate].
    const Patch shaped = patch_with({{ParamId::Air, 8}, {ParamId::LowCut, 100}, {ParamId::Bass, -5}});
    // After clamping, both vectors hold the same inputs: 1e6 Hz becomes 0.499·8000 = 3992, while
    // −5 and NaN both become 0. The rate of 1000 is raised to 8000, so the results must be equal,
    // not just close.
    std::vector<float> low_rate = {3000.0f, 1e6f, -5.0f, std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> at_8k = {3000.0f, 0.499f * 8000.0f, 0.0f, 0.0f};
    tone_response_curve(shaped, 1000, low_rate);
    tone_response_curve(shaped, 8000, at_8k);
    for (size_t i = 0; i < at_8k.size(); ++i) EXPECT_EQ(low_rate[i], at_8k[i]) << i;
    EXPECT_EQ(at_8k[2], -120.0f);  // the full low cut floors DC at 10^-12
    std::vector<float> high_rate = {20000.0f};
    std::vector<float> at_384k = {20000.0f};
    tone_response_curve(shaped, 4000000, high_rate);
    tone_response_curve(shaped, 384000, at_384k);
    EXPECT_EQ(high_rate[0], at_384k[0]);
}

TEST(ToneStage, FlatSettingsPassTheSignalBitForBit) {
    ToneStage stage = new_tone_stage(48000.0f);
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::Amount, 150);
    set_patch_value(patch, ParamId::BassFrequency, 44);  // frequencies alone change nothing
    // An amount of 1.5 scales gains of 0 dB, which stay 0 dB, so each band must add exactly
    // nothing even though its filter is tuned.
    set_tone_stage(stage, patch_values_by_id(patch), 1.5f);
    uint32_t state = 12345;
    for (int n = 0; n < 4000; ++n) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
        const StereoFrame y = process_tone_frame(stage, {x, -x});
        EXPECT_EQ(std::bit_cast<uint32_t>(y.left), std::bit_cast<uint32_t>(x));
        EXPECT_EQ(std::bit_cast<uint32_t>(y.right), std::bit_cast<uint32_t>(-x));
    }
}

// One channel of the tone stage as the five bands tick it alone, in scalar filters of the stage's own
// tunings: the stereo stage must give each channel exactly this.
struct ScalarToneChannel {
    // Copies the tunings by value, so it must be built after set_tone_stage; a later retune of the
    // stage would not reach these filters. The filter states live here, one set per channel.
    explicit ScalarToneChannel(const ToneStage& stage)
        : cut{stage.low_cut}, bass{stage.bass}, body{stage.body}, presence{stage.presence}, air{stage.air} {}

    // Each band listens to the output of the one before, in the order low cut, bass, body,
    // presence, air. The gains are read from the stage at every call. Float addition depends on
    // grouping, so regrouping a sum here or in the stage can break the bit comparison even where
    // the formulas are equal on paper.
    float process(const ToneStage& g, float x) {
        const FilterOutputs c = tick_state_variable_filter(cut, x);
        // A crossfade from the input to the high-passed signal: a mix of 0 adds nothing, and 0.5
        // lands halfway.
        const float y1 = x + g.low_cut_mix * (c.high - x);
        const FilterOutputs b = tick_state_variable_filter(bass, y1);
        const float y2 = y1 + g.bass_low_gain * b.low + g.bass_band_gain * b.band;
        const float y3 = y2 + g.body_gain * tick_state_variable_filter(body, y2).band;
        const float y4 = y3 + g.presence_gain * tick_state_variable_filter(presence, y3).band;
        const FilterOutputs a = tick_state_variable_filter(air, y4);
        return y4 + g.air_high_gain * a.high + g.air_band_gain * a.band;
    }

    StateVariableFilter cut, bass, body, presence, air;
};

TEST(ToneStage, BothChannelsTogetherEqualEachChannelAloneBitForBit) {
    for (uint32_t rate : {8000u, 48000u, 192000u}) {
        for (const ToneCase& c : kToneCases) {
            SCOPED_TRACE(::testing::Message() << c.what << " at " << rate << " Hz");
            const GlidedValues values = patch_values_by_id(patch_with(c.settings));
            ToneStage stage = new_tone_stage(static_cast<float>(rate));
            set_tone_stage(stage, values, stage_amount(values, ParamId::ToneEnabled));
            ScalarToneChannel left(stage), right(stage);
            uint32_t state = 99;
            for (int n = 0; n < 4000; ++n) {
                state = state * 1664525u + 1013904223u;
                const float noise = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
                // Loud noise on one side and a faint sine on the other make any leak between the
                // channels visible.
                const float x_left = 2.0f * noise;
                const float x_right = 0.01f * static_cast<float>(std::sin(0.05 * n));
                const StereoFrame y = process_tone_frame(stage, {x_left, x_right});
                // Each scalar channel is processed exactly once per frame; a second call would
                // advance its states past those of the stage.
                ASSERT_EQ(std::bit_cast<uint32_t>(y.left), std::bit_cast<uint32_t>(left.process(stage, x_left))) << n;
                ASSERT_EQ(std::bit_cast<uint32_t>(y.right), std::bit_cast<uint32_t>(right.process(stage, x_right)))
                    << n;
            }
        }
    }
}

TEST(ToneStage, LowCutSwitchesOffCompletelyAtZeroAndHalfwayAtTen) {
    const float rate = 48000.0f;
    GlidedValues values = patch_values_by_id(default_patch());
    ToneStage stage = new_tone_stage(rate);
    // Below 20 Hz the cutoff stays at 20 and the mix shrinks instead, here to 10/20 = 0.5, so the
    // filter fades out smoothly on the way to zero.
    values[index_of(ParamId::LowCut)] = 10.0f;
    set_tone_stage(stage, values, 1.0f);
    EXPECT_EQ(stage.low_cut_mix, 0.5f);
    EXPECT_EQ(stage.low_cut.cutoff, 20.0f);
    values[index_of(ParamId::LowCut)] = 0.0f;
    set_tone_stage(stage, values, 1.0f);
    EXPECT_EQ(stage.low_cut_mix, 0.0f);
    // At 40 Hz the setting alone would give a full mix, so the 0.5 read below comes from the
    // amount.
    values[index_of(ParamId::LowCut)] = 40.0f;
    set_tone_stage(stage, values, 0.5f);  // the mix follows the amount up to 1
    EXPECT_EQ(stage.low_cut_mix, 0.5f);
    EXPECT_EQ(stage.low_cut.cutoff, 40.0f);  // frequencies do not follow it
}

}  // namespace
}  // namespace veltrane
