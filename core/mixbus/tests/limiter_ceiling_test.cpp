// Whatever the input and settings, once the look-ahead has passed no output sample and no point that the
// 8-phase kernel interpolates between output samples rises above the ceiling. The kernel is computed here
// independently, in double precision.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/mixbus/tests/limiter_test_support.h"
#include "core/mixbus/true_peak_limiter.h"

namespace veltrane {
namespace {

using test::Frames;

constexpr int kTaps = 129;
constexpr int kCentre = 64;
constexpr int kPhases = 8;
constexpr int kFrames = 3200;

using Kernel = std::array<std::array<double, kTaps>, kPhases>;

// Phase i evaluates the point i/8 of a sample before tap 64: a sinc shifted by i/8 under a sinc window
// of half-width 64, normalised to unit sum; phase 0 is the sample itself.
Kernel interpolation_kernel() {
    const auto sinc = [](double x) { return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); };
    Kernel h{};
    h[0][kCentre] = 1.0;
    for (int i = 1; i < kPhases; ++i) {
        double sum = 0.0;
        for (int k = 0; k < kTaps; ++k) {
            h[i][k] = sinc(k - kCentre + i / 8.0) * sinc((k - kCentre) / 64.0);
            sum += h[i][k];
        }
        for (double& v : h[i]) v /= sum;
    }
    return h;
}

double ceiling_linear(float ceiling_db) { return std::pow(10.0, ceiling_db / 20.0) * 0.98078525; }

// Largest ratio of a checked point to the ceiling that was in force when the limiter examined it. Output t
// carries input t − 384, which sat at the centre of the limiter's window when input t − 320 arrived.
double worst_ratio(const Frames& out, const std::vector<double>& ceiling_at_input) {
    static const Kernel h = interpolation_kernel();
    double worst = 0.0;
    for (int t = kLimiterLookahead; t + kCentre < static_cast<int>(out.size()); ++t) {
        const double ceiling = ceiling_at_input[t - kLimiterLookahead + kCentre];
        for (int i = 0; i < kPhases; ++i) {
            double left = 0.0, right = 0.0;
            for (int k = 0; k < kTaps; ++k) {
                left += h[i][k] * out[t - kCentre + k].left;
                right += h[i][k] * out[t - kCentre + k].right;
            }
            worst = std::max({worst, std::fabs(left) / ceiling, std::fabs(right) / ceiling});
        }
    }
    return worst;
}

LimiterSettings random_settings(std::mt19937& random) {
    const auto pick = [&random](std::initializer_list<float> values) {
        return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(random));
    };
    LimiterSettings s;
    s.gain_db = std::uniform_real_distribution<float>(-24.0f, 24.0f)(random);
    s.ceiling_db = std::uniform_real_distribution<float>(-24.0f, 0.0f)(random);
    s.release_ms = pick({5.0f, 75.0f, 1000.0f});
    s.hold_ms = pick({0.0f, 100.0f});
    s.release_sensitivity = pick({0.0f, 0.35f, 1.0f});
    s.gain_link = pick({0.0f, 0.5f, 1.0f});
    s.release_link = pick({0.0f, 0.5f, 1.0f});
    s.shape = pick({0.0f, 0.65f, 1.0f});
    return s;
}

struct Signal {
    std::string name;
    std::function<Frames()> make;
};

TEST(TruePeakLimiterCeiling, HoldsForEverySignalRateAndSetting) {
    const Signal signals[] = {
        {"white noise", [] { return test::white_noise(kFrames, 11); }},
        {"square period 2", [] { return test::square_wave(kFrames, 2); }},
        {"square period 3", [] { return test::square_wave(kFrames, 3); }},
        {"square period 4", [] { return test::square_wave(kFrames, 4); }},
        {"square period 10", [] { return test::square_wave(kFrames, 10); }},
        {"square period 96", [] { return test::square_wave(kFrames, 96); }},
        {"isolated impulses", [] { return test::isolated_impulses(kFrames); }},
        {"bursts after silence", [] { return test::bursts_after_silence(kFrames, 12); }},
        {"quarter-rate sine at 45 degrees", [] { return test::quarter_rate_sine(kFrames); }},
    };
    const float rates[] = {8000.0f, 44100.0f, 48000.0f, 96000.0f, 384000.0f};
    // Settings change at frames in the middle of blocks.
    const int changes[] = {1037, 1700, 2391};

    std::mt19937 random(20240611);
    for (const Signal& signal : signals) {
        const Frames input = signal.make();
        for (float rate : rates) {
            for (bool changing : {false, true}) {
                LimiterSettings settings = random_settings(random);
                SCOPED_TRACE(signal.name + " at " + std::to_string(rate) + (changing ? ", settings changing" : ""));
                TruePeakLimiter limiter = new_true_peak_limiter(rate, settings);
                std::vector<double> ceiling_at(input.size());
                Frames out;
                out.reserve(input.size());
                for (int n = 0; n < static_cast<int>(input.size()); ++n) {
                    if (changing && std::find(std::begin(changes), std::end(changes), n) != std::end(changes)) {
                        settings = random_settings(random);
                        set_true_peak_limiter(limiter, settings);
                    }
                    ceiling_at[n] = ceiling_linear(limiter.settings.ceiling_db);
                    out.push_back(process_true_peak_limiter(limiter, input[n]));
                }
                EXPECT_LE(worst_ratio(out, ceiling_at), 1.0 + 1e-5);
            }
        }
    }
}

}  // namespace
}  // namespace veltrane
