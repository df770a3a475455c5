// The chain's constant latency: every path (limiter on, limiter off, Bypass) delivers a frame exactly 384
// frames after it went in, at every rate; and with every stage neutral the chain is a pure delay.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;

struct Impulse {
    int at;
    StereoFrame value;
};

// Checks that the output holds each impulse 384 frames late and exact zeros everywhere else.
void expect_impulses_delayed(const Frames& out, const std::vector<Impulse>& impulses) {
    Frames expected(out.size());
    for (const Impulse& i : impulses) expected[i.at + MIXBUS_LATENCY] = i.value;
    int wrong = 0;
    for (size_t n = 0; n < out.size() && wrong < 5; ++n) {
        if (!(out[n] == expected[n])) {
            ADD_FAILURE() << "frame " << n << ": (" << out[n].left << ", " << out[n].right << ") instead of ("
                          << expected[n].left << ", " << expected[n].right << ")";
            ++wrong;
        }
    }
}

TEST(MixbusLatency, ImpulsesComeOut384FramesLateOnEveryPath) {
    struct Mode {
        const char* name;
        Patch patch;
    };
    const Mode modes[] = {
        {"default patch, limiter on", default_patch()},
        {"limiter off", transparent_patch()},
        {"bypass on", patch_with({{ParamId::Bypass, 1}, {ParamId::Input, 12}, {ParamId::Width, 0}})},
    };
    for (uint32_t rate : kTestRates) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + mode.name);
            // The first impulse starts the processor; the later ones land at other places of the limiter's
            // blocks and of the alignment rings.
            const std::vector<Impulse> impulses = {
                {100, {0.5f, 0.0f}}, {100 + 5 * MIXBUS_LATENCY + 37, {0.0f, -0.25f}}, {4000, {0.125f, 0.75f}}};
            Frames input = silence(5000);
            for (const Impulse& i : impulses) input[i.at] = i.value;
            MixbusProcessor processor = create_mixbus_processor(rate, mode.patch);
            expect_impulses_delayed(run_chain(processor, input), impulses);
        }
    }
}

TEST(MixbusLatency, AnImpulseTheLimiterReducesStillLandsOnTime) {
    const float ceiling = std::pow(10.0f, (-1.0f - 0.25f) / 20.0f) * 0.98078525f;
    for (uint32_t rate : kTestRates) {
        SCOPED_TRACE(rate);
        constexpr int kAt = 777;
        Frames input = silence(3000);
        input[kAt] = {4.0f, -4.0f};
        MixbusProcessor processor = create_mixbus_processor(rate, default_patch());
        const Frames out = run_chain(processor, input);
        for (int n = 0; n < static_cast<int>(out.size()); ++n) {
            if (n == kAt + MIXBUS_LATENCY) {
                EXPECT_GT(out[n].left, 0.0f);
                EXPECT_LE(out[n].left, ceiling);
                EXPECT_EQ(out[n].right, -out[n].left);
            } else {
                ASSERT_EQ(out[n], StereoFrame{}) << "frame " << n;
            }
        }
    }
}

TEST(MixbusLatency, NeutralChainIsAPureDelayBitForBit) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (uint32_t rate : kTestRates) {
        SCOPED_TRACE(rate);
        Frames input = white_noise(signal_frames(rate, 3.0), rate, 1.5f);
        // Samples beyond ±128 and non-finite ones, which the chain clamps and zeroes on the way in.
        for (size_t n = 1000; n < input.size(); n += 9973) input[n] = {200.0f, -300.0f};
        for (size_t n = 1500; n < input.size(); n += 7919) input[n] = {std::nanf(""), kInf};
        for (size_t n = 1700; n < input.size(); n += 10007) input[n] = {-kInf, 127.5f};

        MixbusProcessor processor = create_mixbus_processor(rate, transparent_patch());
        const Frames out = run_chain(processor, input, true);
        int wrong = 0;
        for (int n = 0; n < static_cast<int>(out.size()) && wrong < 5; ++n) {
            const StereoFrame x = delayed(input, n);
            const auto sanitised = [](float s) {
                return std::isfinite(s) ? std::fmin(std::fmax(s, -128.0f), 128.0f) : 0.0f;
            };
            const StereoFrame expected{sanitised(x.left), sanitised(x.right)};
            if (!(out[n] == expected)) {
                ADD_FAILURE() << "frame " << n << ": " << out[n].left << ", " << out[n].right;
                ++wrong;
            }
        }
    }
}

}  // namespace
}  // namespace veltrane
