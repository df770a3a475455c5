#include "engine/analysis/analysis_taps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace veltrane {
namespace {

// A real chain and its scope tap, fed a sine (or silence) one frame at a time as the renderer does.
struct TappedChain {
    std::shared_ptr<AnalysisTaps> taps = create_analysis_taps();
    MixbusProcessor processor;
    ScopeTapState tap;
    uint64_t frames = 0;

    explicit TappedChain(uint32_t rate)
        : processor(create_mixbus_processor(rate, default_patch())), tap(create_scope_tap_state(taps, rate)) {}

    void run(uint64_t count, float amplitude = 0.0f) {
        for (uint64_t i = 0; i < count; ++i, ++frames) {
            const float x = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 997.0 *
                                                                    static_cast<double>(frames) / processor.rate));
            process_monitored_frame(processor, StereoFrame{x, x});
            tap_scope_frame(tap, processor);
        }
    }

    std::vector<TracePoint> take_traces() {
        std::vector<TracePoint> points(kTraceRingPoints);
        points.resize(taps->traces.pop(points.data(), points.size()));
        return points;
    }
};

TEST(ScopeTap, ATracePointEveryTenMilliseconds) {
    struct Case {
        uint32_t rate;
        uint64_t frames;
        uint64_t points;
    };
    const Case cases[] = {
        {48000, 479, 0}, {48000, 480, 1}, {48000, 4800, 10},
        // 441 frames per point: the windows alternate so that 100 points take exactly one second.
        {44100, 44099, 99}, {44100, 44100, 100},
        {8000, 80, 1}, {1000, 80, 1},  // the divisor is clamped to 8,000
    };
    for (const Case& c : cases) {
        TappedChain chain(c.rate);
        chain.run(c.frames);
        EXPECT_EQ(chain.taps->traces.pushed_count(), c.points) << c.rate << " Hz, " << c.frames << " frames";
    }
}

TEST(ScopeTap, FramesTravelInWholeBatchesOf128) {
    TappedChain chain(48000);
    chain.run(128);
    EXPECT_EQ(chain.taps->frames.pushed_count(), 128u);
    chain.run(127);  // frames 129 to 255 wait in the batch
    EXPECT_EQ(chain.taps->frames.pushed_count(), 128u);
    chain.run(1);
    EXPECT_EQ(chain.taps->frames.pushed_count(), 256u);
    EXPECT_FALSE(chain.taps->frame_overflow.load());
}

TEST(ScopeTap, ScopeFramesPairTheDelayedInputWithTheOutput) {
    TappedChain chain(48000);
    chain.run(1024, 0.5f);
    std::vector<ScopeFrame> frames(1024);
    ASSERT_EQ(chain.taps->frames.pop(frames.data(), frames.size()), 1024u);
    // The dry half is the input 384 frames late: silent before, the sine after.
    EXPECT_EQ(frames[100].dry_left, 0.0f);
    const float input_600 =
        0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 997.0 * (600.0 - MIXBUS_LATENCY) / 48000.0));
    EXPECT_FLOAT_EQ(frames[600].dry_left, input_600);
    EXPECT_EQ(frames[600].dry_left, frames[600].dry_right);
}

TEST(ScopeTap, AFullFrameRingDropsTheWholeBatchAndFlagsIt) {
    TappedChain chain(48000);
    chain.run(kScopeRingFrames);
    EXPECT_EQ(chain.taps->frames.pushed_count(), kScopeRingFrames);
    EXPECT_FALSE(chain.taps->frame_overflow.load());
    ScopeFrame one;
    ASSERT_EQ(chain.taps->frames.pop(&one, 1), 1u);  // one free slot is not enough for a batch
    chain.run(kScopeBatchFrames);
    EXPECT_EQ(chain.taps->frames.pushed_count(), kScopeRingFrames);
    EXPECT_TRUE(chain.taps->frame_overflow.load());
    EXPECT_EQ(chain.tap.batch_count, 0u);
}

TEST(ScopeTap, TracePointsMeasureEachWindowAfresh) {
    TappedChain chain(48000);
    chain.run(1);
    // Leftovers as if the window had seen a loud frame and deep gain reduction.
    chain.tap.dry_peak = 0.5f;
    chain.tap.smallest_compressor_gain = 0.5f;
    chain.tap.smallest_limiter_gain = 0.25f;
    chain.run(959);
    const std::vector<TracePoint> points = chain.take_traces();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].dry_peak, -6.0206f, 1e-3f);
    EXPECT_NEAR(points[0].compressor_reduction, 6.0206f, 1e-3f);
    EXPECT_NEAR(points[0].limiter_reduction, 12.0412f, 1e-3f);

    // The second window of silence starts from peaks 0 and gains 1: the floors.
    TracePoint silent;
    silent.momentary = points[1].momentary;
    silent.short_term = points[1].short_term;
    silent.dry_peak = silent.dynamics_peak = silent.processed_peak = -120.0f;
    EXPECT_EQ(points[1], silent);  // linear peaks 0, reductions 0 dB
    EXPECT_FALSE(std::signbit(points[1].compressor_reduction));
}

TEST(ScopeTap, TracePointsFollowTheSignal) {
    TappedChain chain(48000);
    chain.run(48000, 0.5f);
    const std::vector<TracePoint> points = chain.take_traces();
    ASSERT_EQ(points.size(), 100u);
    const TracePoint& last = points.back();
    EXPECT_NEAR(last.dry_peak, 20.0f * std::log10(0.5f), 0.05f);
    EXPECT_GT(last.processed_peak_left, 0.0f);
    EXPECT_EQ(last.processed_peak_left, last.processed_peak_right);  // the same sine on both sides
    EXPECT_NEAR(last.processed_peak_mid, last.processed_peak_left, 1e-6f);
    EXPECT_NEAR(last.processed_peak, 20.0f * std::log10(last.processed_peak_left), 1e-4f);
    EXPECT_GT(last.dynamics_peak, -60.0f);
    EXPECT_GT(last.momentary, -40.0f);
    const MeterSnapshot meters = meter_snapshot(chain.processor);  // the window ended on the last frame
    EXPECT_EQ(last.momentary, meters.momentary);
    EXPECT_EQ(last.short_term, meters.short_term);
}

}  // namespace
}  // namespace veltrane
