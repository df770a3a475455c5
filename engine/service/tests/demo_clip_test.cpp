#include "engine/service/demo_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

const std::vector<float>& demo() {
    static const std::vector<float> samples = synthesize_demo_clip_samples();
    return samples;
}

double rms(std::size_t first_frame, std::size_t end_frame) {
    double sum = 0.0;
    for (std::size_t i = 2 * first_frame; i < 2 * end_frame; ++i) sum += static_cast<double>(demo()[i]) * demo()[i];
    return std::sqrt(sum / (2.0 * (end_frame - first_frame)));
}

TEST(DemoClip, HasItsLengthAndPeak) {
    ASSERT_EQ(demo().size(), kDemoClipFrames * 2);
    float peak = 0.0f;
    for (float s : demo()) peak = std::max(peak, std::fabs(s));
    EXPECT_EQ(peak, 0.78f);
}

TEST(DemoClip, IsIdenticalOnEveryCall) { EXPECT_EQ(synthesize_demo_clip_samples(), demo()); }

// Every voice starting at frame 0 is silent there (its fade-in starts at 0), so sound at the first frame can
// only be the tail of the last bar wrapping round.
TEST(DemoClip, LastBarTailsLoopToTheStart) {
    EXPECT_NE(demo()[0], 0.0f);
    EXPECT_NE(demo()[1], 0.0f);
}

TEST(DemoClip, SecondHalfIsLouderThanTheFirst) {
    const std::size_t half = kDemoClipFrames / 2;
    // Leave out the first bar, which holds the wrapped tails of the last one.
    const double first = rms(kDemoClipFrames / 8, half);
    const double second = rms(half, kDemoClipFrames);
    EXPECT_GT(second, first * 1.3);
}

}  // namespace
}  // namespace veltrane
