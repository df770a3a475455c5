// The sound of the conversion: tones keep their frequency, level and timing, the passband agrees with
// libsoxr's high-quality conversion, and what lies beyond the lower Nyquist frequency stays out.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ostream>
#include <span>
#include <vector>

#include "core/resample/convert_sample_rate.h"
#include "core/resample/tests/resample_measures.h"

namespace veltrane {
namespace {

using test::fit_tone;
using test::sine;

struct RatePair {
    uint32_t source;
    uint32_t target;
};

std::ostream& operator<<(std::ostream& out, RatePair rates) { return out << rates.source << " → " << rates.target; }

constexpr RatePair kCommonPairs[] = {{44100, 48000}, {48000, 44100}, {48000, 96000}};
constexpr double kAmplitude = 0.5;
constexpr std::size_t kMeasuredFrames = 8192;  // from the middle of the output

// Enough source frames for the output to hold the measured frames well clear of both ends.
std::size_t source_frames(RatePair rates) {
    return static_cast<std::size_t>(3 * kMeasuredFrames * static_cast<uint64_t>(rates.source) / rates.target);
}

std::vector<float> ours(const std::vector<float>& samples, RatePair rates) {
    auto result = convert_sample_rate({samples, 1, rates.source, false}, rates.target);
    EXPECT_TRUE(result.ok());
    return result.ok() ? std::move(result->samples) : std::vector<float>{};
}

test::ToneFit fit_middle(const std::vector<float>& out, uint32_t rate, double frequency) {
    EXPECT_GE(out.size(), 2 * kMeasuredFrames);
    if (out.size() < 2 * kMeasuredFrames) return {};
    return fit_tone(out, 1, 0, rate, frequency, out.size() / 2 - kMeasuredFrames / 2, kMeasuredFrames);
}

TEST(ResampleQuality, TonesKeepFrequencyLevelAndTiming) {
    for (const RatePair rates : kCommonPairs) {
        for (const double frequency : {1000.0, 15000.0}) {
            SCOPED_TRACE(::testing::Message() << rates << ", " << frequency << " Hz");
            const std::vector<float> out = ours(sine(rates.source, frequency, source_frames(rates)), rates);
            // A tone fitted at the expected frequency and phase: a wrong frequency or level lowers the
            // sine part, and any delay turns part of it into the cosine part.
            const test::ToneFit fit = fit_middle(out, rates.target, frequency);
            EXPECT_NEAR(fit.level_db(kAmplitude), 0.0, 0.01);
            EXPECT_LT(std::fabs(fit.cosine / kAmplitude), 1e-5);
        }
    }
}

// Stepped sines a third of an octave apart from 20 Hz, and one at the top of the band, 0.8 of the lower
// Nyquist frequency.
TEST(ResampleQuality, PassbandAgreesWithLibsoxr) {
    const RatePair pairs[] = {{44100, 48000}, {48000, 44100}, {48000, 96000},
                              {96000, 48000}, {96000, 44100}, {8000, 44100}};
    for (const RatePair rates : pairs) {
        const double top = 0.8 * std::min(rates.source, rates.target) / 2.0;
        std::vector<double> frequencies;
        for (double f = 20.0; f < top; f *= std::cbrt(2.0)) frequencies.push_back(f);
        frequencies.push_back(top);
        for (const double frequency : frequencies) {
            SCOPED_TRACE(::testing::Message() << rates << ", " << frequency << " Hz");
            const std::vector<float> tone = sine(rates.source, frequency, source_frames(rates));
            const std::vector<float> reference = test::soxr_hq(tone, 1, rates.source, rates.target);
            ASSERT_FALSE(reference.empty());
            const double ours_db = fit_middle(ours(tone, rates), rates.target, frequency).level_db(kAmplitude);
            const double reference_db = fit_middle(reference, rates.target, frequency).level_db(kAmplitude);
            EXPECT_NEAR(ours_db, reference_db, 0.01);
        }
    }
}

TEST(ResampleQuality, ImagesAndAliasesStayBelowMinus90Decibels) {
    constexpr RatePair kRates{44100, 48000};
    constexpr std::size_t kSegment = 65536;
    for (const double frequency : {1000.0, 10000.0, 15000.0, 19000.0, 20000.0}) {
        SCOPED_TRACE(::testing::Message() << frequency << " Hz");
        const std::vector<float> out = ours(sine(kRates.source, frequency, kSegment), kRates);
        ASSERT_GE(out.size(), kSegment);
        const double spur = test::worst_spur_db(std::span(out).first(kSegment), kRates.target, frequency);
        EXPECT_LT(spur, -90.0);
    }
}

// Every kind of ratio, measured on the output's spectrum: the passband flat within ±0.01 dB up to 0.9 of
// the lower Nyquist frequency; tones between the target's Nyquist frequency and the source's (which a
// down-conversion would fold back) and the images of passband tones (which an up-conversion would leave
// above the source's Nyquist frequency) at least 100 dB down; and noise filling the band that would fold
// back at least 100 dB down in total.
TEST(ResampleQuality, EveryRatioIsFlatAndFreeOfAliasesAndImages) {
    constexpr RatePair kPairs[] = {{192000, 48000}, {96000, 44100}, {88200, 48000}, {384000, 8000},
                                   {48000, 8000},   {48000, 44100}, {44100, 48000}, {48000, 96000},
                                   {8000, 44100},   {8000, 48000},  {44100, 96000}, {48000, 192000}};
    constexpr std::size_t kSegment = 8192;  // output frames measured, from the middle
    const auto middle = [](const std::vector<float>& out) {
        EXPECT_GE(out.size(), 2 * kSegment);
        return std::span<const float>(out).subspan(out.size() / 2 - kSegment / 2, kSegment);
    };
    for (const RatePair rates : kPairs) {
        SCOPED_TRACE(::testing::Message() << rates);
        const double source_nyquist = rates.source / 2.0, target_nyquist = rates.target / 2.0;
        const double lower_nyquist = std::min(source_nyquist, target_nyquist);

        const double top = 0.9 * lower_nyquist;
        for (double frequency = top; frequency > 20.0; frequency /= 2.0) {
            SCOPED_TRACE(::testing::Message() << frequency << " Hz in the passband");
            const std::vector<float> out = ours(sine(rates.source, frequency, source_frames(rates)), rates);
            EXPECT_NEAR(fit_middle(out, rates.target, frequency).level_db(kAmplitude), 0.0, 0.01);
            if (rates.target > rates.source) {
                EXPECT_LT(test::worst_spur_db(middle(out), rates.target, frequency), -100.0);
            }
        }
        if (rates.source > rates.target) {
            for (const double fraction : {0.0, 0.01, 0.05, 0.25, 0.5, 0.75, 0.99}) {
                const double frequency = target_nyquist + fraction * (source_nyquist - target_nyquist) + 1.0;
                SCOPED_TRACE(::testing::Message() << frequency << " Hz above the target's Nyquist frequency");
                const std::vector<float> out = ours(sine(rates.source, frequency, source_frames(rates)), rates);
                EXPECT_LT(test::strongest_component_db(middle(out), kAmplitude), -100.0);
            }
            constexpr double kRms = 0.25;
            const std::size_t frames = std::bit_ceil(source_frames(rates));
            const std::vector<float> noise =
                test::band_noise(rates.source, target_nyquist, source_nyquist, frames, kRms);
            const std::vector<float> out = ours(noise, rates);
            double power = 0.0;
            for (const float v : middle(out)) power += static_cast<double>(v) * v;
            EXPECT_LT(10.0 * std::log10(power / kSegment / (kRms * kRms)), -100.0) << "noise folded back";
        }
    }
}

TEST(ResampleQuality, ToneAboveTheLowerNyquistFrequencyIsRemoved) {
    struct Case {
        RatePair rates;
        double frequency;
    };
    for (const Case& c : {Case{{48000, 44100}, 23000.0}, Case{{96000, 48000}, 27000.0}, Case{{48000, 8000}, 6000.0}}) {
        SCOPED_TRACE(::testing::Message() << c.rates << ", " << c.frequency << " Hz");
        const std::vector<float> out = ours(sine(c.rates.source, c.frequency, source_frames(c.rates)), c.rates);
        double power = 0.0;
        for (std::size_t j = out.size() / 2 - kMeasuredFrames / 2; j < out.size() / 2 + kMeasuredFrames / 2; ++j) {
            power += static_cast<double>(out[j]) * out[j];
        }
        const double level_db = 10.0 * std::log10(power / kMeasuredFrames / (kAmplitude * kAmplitude / 2.0));
        EXPECT_LT(level_db, -90.0);
    }
}

}  // namespace
}  // namespace veltrane
