/*
 * Checks the scalar and stereo state variable filters from outside, with steady tones, and from
 * inside, by reading their coefficients and integrator states. A test builds a filter for a rate,
 * tunes it with a cutoff and Q, then ticks it once per frame; tuning writes the coefficients and
 * ticking moves the states, so the order of these calls matters. Analog formulas pin the response,
 * a table of odd settings pins the limits, and bit comparisons tie the stereo lanes to the scalar
 * filter.
 */
#include "core/mixbus/state_variable_filter.h"

#include <gtest/gtest.h>

#include <bit>
#include <complex>
#include <limits>

#include "base/test_support/non_finite.h"
#include "base/test_support/steady_tones.h"

namespace veltrane {
namespace {

using namespace veltrane::steady_tones;

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

struct FilterCase {
    float rate;
    float cutoff;
    float q;
};

// Steady sines through the filter give the bilinear image of the analog prototypes 1/D, s/D and s²/D
// with D = s² + k·s + 1, at w = tan(π·f/rate)/g; complex gains are compared, so magnitude (0.01 dB)
// and phase are both checked.
TEST(StateVariableFilter, MatchesAnalogPrototypes) {
    // Every cutoff lies within 20 Hz to 0.45·rate and every Q within 0.25 to 32, so the filter
    // takes these settings as given; 40000 Hz at 96 kHz is still under its limit of 43200.
    const FilterCase cases[] = {
        {8000.0f, 100.0f, 0.70710677f}, {8000.0f, 3000.0f, 4.0f},   {44100.0f, 1000.0f, 1.0f},
        {44100.0f, 60.0f, 0.25f},       {48000.0f, 2000.0f, 0.5f},  {48000.0f, 12000.0f, 10.0f},
        {96000.0f, 500.0f, 0.82f},      {96000.0f, 40000.0f, 0.7f},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << " cutoff " << c.cutoff << " q " << c.q);
        StateVariableFilter filter = new_state_variable_filter(c.rate);
        set_state_variable_filter(filter, c.cutoff, c.q);
        const ToneSet tones = log_spaced_tones(c.rate, 20.0, 0.45 * c.rate, 30);
        // The signal runs a quarter second longer than the window, 2000 frames at 8 kHz, because a
        // filter starting from clear states needs time before its output is made of steady sines.
        const size_t length = tones.window + static_cast<size_t>(c.rate / 4);
        const std::vector<float> x = tone_signal(tones, 0.02, length);
        std::vector<float> band(length), low(length), high(length);
        for (size_t n = 0; n < length; ++n) {
            const FilterOutputs out = tick_state_variable_filter(filter, x[n]);
            band[n] = out.band;
            low[n] = out.low;
            high[n] = out.high;
        }
        for (double f : tones.frequencies) {
            const std::complex<double> in = tone_phasor(x, f, c.rate, tones.window);
            // On the imaginary axis s = j·w. At the cutoff w is 1, so d shrinks to j·k and the
            // band gain s/d becomes 1/k, the value the next test checks alone.
            const std::complex<double> s(0.0, prototype_frequency(filter, f));
            const std::complex<double> d = s * s + static_cast<double>(filter.k) * s + 1.0;
            const std::complex<double> expected[] = {s / d, 1.0 / d, s * s / d};
            const std::vector<float>* outputs[] = {&band, &low, &high};
            for (int o = 0; o < 3; ++o) {
                if (std::abs(expected[o]) < 1e-3) continue;  // below −60 dB the float noise floor dominates
                // Dividing by the input's phasor cancels the tone's own amplitude and phase,
                // leaving the complex gain. A relative error of 1.15e-3 is 20·log10(1.00115) ≈
                // 0.01 dB, or about 0.00115 rad if it is all phase.
                const std::complex<double> measured = tone_phasor(*outputs[o], f, c.rate, tones.window) / in;
                EXPECT_LT(std::abs(measured / expected[o] - 1.0), 1.15e-3) << "output " << o << " at " << f << " Hz";
            }
        }
    }
}

TEST(StateVariableFilter, BandPeaksAtOneOverKAtTheCutoff) {
    for (float q : {0.5f, 1.0f, 5.0f}) {
        StateVariableFilter filter = new_state_variable_filter(48000.0f);
        set_state_variable_filter(filter, 1200.0f, q);  // 1200 Hz lies on the quarter-second grid
        ToneSet tones;
        tones.rate = 48000.0;
        tones.window = 12000;
        tones.frequencies = {1200.0};
        const std::vector<float> x = tone_signal(tones, 0.5, 48000);
        std::vector<float> band(x.size());
        for (size_t n = 0; n < x.size(); ++n) band[n] = tick_state_variable_filter(filter, x[n]).band;
        const double gain = std::abs(tone_phasor(band, 1200.0, 48000.0, 12000) / tone_phasor(x, 1200.0, 48000.0, 12000));
        EXPECT_NEAR(20.0 * std::log10(gain), 20.0 * std::log10(q), 0.01) << "q " << q;
    }
}

struct SettingCase {
    const char* what;
    float rate;
    float cutoff;
    float q;
    float expected_rate;
    float expected_cutoff;
    float expected_k;
};

TEST(StateVariableFilter, SanitisesRateCutoffAndQ) {
    // The cutoff is limited against the corrected rate: rate 100 becomes 8000, so cutoff 5000
    // falls to 0.45·8000 = 3600. An infinite cutoff is not clamped to the top but replaced by 1000
    // Hz, and a NaN Q gives k = 1 although a new filter starts at k = 2.
    const SettingCase cases[] = {
        {"cutoff above 0.45·rate", 48000.0f, 30000.0f, 1.0f, 48000.0f, 21600.0f, 1.0f},
        {"cutoff below 20 Hz", 48000.0f, 5.0f, 1.0f, 48000.0f, 20.0f, 1.0f},
        {"q above 32", 48000.0f, 1000.0f, 100.0f, 48000.0f, 1000.0f, 1.0f / 32.0f},
        {"q below 0.25", 48000.0f, 1000.0f, 0.1f, 48000.0f, 1000.0f, 4.0f},
        {"non-finite q", 48000.0f, 500.0f, kNaN, 48000.0f, 500.0f, 1.0f},
        {"non-finite cutoff", 48000.0f, kInf, 2.0f, 48000.0f, 1000.0f, 0.5f},
        {"non-finite rate", kNaN, 30000.0f, 1.0f, 48000.0f, 21600.0f, 1.0f},
        {"rate below 8000", 100.0f, 5000.0f, 1.0f, 8000.0f, 3600.0f, 1.0f},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        StateVariableFilter filter = new_state_variable_filter(c.rate);
        set_state_variable_filter(filter, c.cutoff, c.q);
        EXPECT_EQ(filter.rate, c.expected_rate);
        EXPECT_EQ(filter.cutoff, c.expected_cutoff);
        EXPECT_FLOAT_EQ(filter.k, c.expected_k);
        EXPECT_NEAR(filter.g, std::tan(std::numbers::pi * c.expected_cutoff / c.expected_rate), 1e-6);
    }
}

// A Q of one half means k = 2, which turns a1 into 1/(1 + g)². At 8 kHz g is tan(π/8) ≈ 0.4142, so
// a1 comes out near 0.5.
TEST(StateVariableFilter, StartsAtOneKilohertzWithQHalfAndClearStates) {
    const StateVariableFilter filter = new_state_variable_filter(8000.0f);
    EXPECT_EQ(filter.cutoff, 1000.0f);
    EXPECT_EQ(filter.k, 2.0f);
    EXPECT_EQ(filter.ic1, 0.0f);
    EXPECT_EQ(filter.ic2, 0.0f);
    EXPECT_FLOAT_EQ(filter.a1, 1.0f / (1.0f + filter.g * (filter.g + 2.0f)));
}

// The stereo filter runs both channels in vector lanes; each lane must give exactly what a scalar filter
// of the same setting gives on that channel alone, through a retune and at extreme settings, so that
// running the channels together never changes a bit of the chain's output.
TEST(StateVariableFilter, StereoLanesEqualTwoScalarFiltersBitForBit) {
    struct Retune {
        float rate, cutoff, q, later_cutoff, later_q;
    };
    // The later values are set on running filters. The second case retunes to the setting already
    // in force, the third asks for 21600 Hz at 44.1 kHz and is held at 0.45·44100 = 19845, and the
    // fourth drops from the highest cutoff and Q allowed at its rate to the lowest.
    const Retune cases[] = {
        {48000.0f, 85.0f, 1.0f, 90.0f, 1.0f},           {48000.0f, 8700.0f, 0.70710677f, 8700.0f, 0.70710677f},
        {44100.0f, 20.0f, 0.25f, 21600.0f, 32.0f},      {8000.0f, 3600.0f, 32.0f, 20.0f, 0.25f},
        {384000.0f, 1000.0f, 0.82f, 172800.0f, 0.97f},
    };
    for (const Retune& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << " cutoff " << c.cutoff << " q " << c.q);
        StereoStateVariableFilter stereo = new_stereo_state_variable_filter(c.rate);
        StateVariableFilter left = new_state_variable_filter(c.rate);
        StateVariableFilter right = new_state_variable_filter(c.rate);
        uint32_t state = 777;
        for (int n = 0; n < 6000; ++n) {
            if (n == 0 || n == 3000) {
                const float cutoff = n == 0 ? c.cutoff : c.later_cutoff;
                const float q = n == 0 ? c.q : c.later_q;
                for (FilterTuning* f : {static_cast<FilterTuning*>(&stereo), static_cast<FilterTuning*>(&left),
                                        static_cast<FilterTuning*>(&right)})
                    set_state_variable_filter(*f, cutoff, q);
            }
            // The unsigned product wraps modulo 2³², and the fixed seed repeats the same noise for
            // each case. Read as signed and divided by 2³¹, it spans −1 to 1.
            state = state * 1664525u + 1013904223u;
            const float noise = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
            // Loud noise on the left, a quiet click train on the right: the channels differ in every frame.
            const float x_left = 4.0f * noise;
            const float x_right = n % 97 == 0 ? 1e-3f : -1e-7f;
            const StereoFilterOutputs both = tick_state_variable_filter(stereo, stereo_lanes(x_left, x_right));
            const FilterOutputs one[] = {tick_state_variable_filter(left, x_left),
                                         tick_state_variable_filter(right, x_right)};
            for (int lane : {0, 1}) {
                // Bit patterns are stricter than float equality, which would let +0 pass for −0.
                ASSERT_EQ(std::bit_cast<uint32_t>(both.band[lane]), std::bit_cast<uint32_t>(one[lane].band)) << n;
                ASSERT_EQ(std::bit_cast<uint32_t>(both.low[lane]), std::bit_cast<uint32_t>(one[lane].low)) << n;
                ASSERT_EQ(std::bit_cast<uint32_t>(both.high[lane]), std::bit_cast<uint32_t>(one[lane].high)) << n;
            }
        }
    }
}

// Retuning must never touch the integrator states (that would click), and an unchanged setting must
// leave every coefficient bit-identical.
TEST(StateVariableFilter, RetuningKeepsStatesAndSameSettingChangesNothing) {
    StateVariableFilter filter = new_state_variable_filter(44100.0f);
    set_state_variable_filter(filter, 700.0f, 0.9f);
    // This input moves the integrators away from zero; with clear states the comparisons below
    // would hold even if retuning reset them.
    for (int n = 0; n < 100; ++n) tick_state_variable_filter(filter, n % 7 == 0 ? 0.8f : -0.1f);
    const StateVariableFilter before = filter;

    set_state_variable_filter(filter, 700.0f, 0.9f);
    EXPECT_EQ(std::bit_cast<uint32_t>(filter.g), std::bit_cast<uint32_t>(before.g));
    EXPECT_EQ(std::bit_cast<uint32_t>(filter.a1), std::bit_cast<uint32_t>(before.a1));
    EXPECT_EQ(std::bit_cast<uint32_t>(filter.a2), std::bit_cast<uint32_t>(before.a2));
    EXPECT_EQ(std::bit_cast<uint32_t>(filter.a3), std::bit_cast<uint32_t>(before.a3));
    EXPECT_EQ(filter.ic1, before.ic1);
    EXPECT_EQ(filter.ic2, before.ic2);

    set_state_variable_filter(filter, 3000.0f, 2.0f);
    EXPECT_NE(filter.g, before.g);
    EXPECT_EQ(filter.ic1, before.ic1);
    EXPECT_EQ(filter.ic2, before.ic2);

    set_state_variable_filter(filter, 3000.0f, 0.6f);  // only q changed: g stays, gains follow k
    EXPECT_EQ(filter.k, 1.0f / 0.6f);
    EXPECT_FLOAT_EQ(filter.a1, 1.0f / (1.0f + filter.g * (filter.g + filter.k)));
    EXPECT_EQ(filter.ic1, before.ic1);
}

}  // namespace
}  // namespace veltrane
