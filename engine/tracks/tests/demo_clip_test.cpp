#include "engine/tracks/demo_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

const SharedTrack& clip() {
    static const SharedTrack track = synthesize_demo_clip();
    return track;
}
std::span<const float> demo() { return clip()->samples(); }

double rms(std::size_t first_frame, std::size_t end_frame) {
    double sum = 0.0;
    for (std::size_t i = 2 * first_frame; i < 2 * end_frame; ++i) sum += static_cast<double>(demo()[i]) * demo()[i];
    return std::sqrt(sum / (2.0 * (end_frame - first_frame)));
}

TEST(DemoClip, HasItsLengthRateAndPeak) {
    EXPECT_EQ(clip()->rate(), 48000u);
    EXPECT_EQ(clip()->frames(), 886154u);
    float peak = 0.0f;
    for (float s : demo()) peak = std::max(peak, std::fabs(s));
    EXPECT_EQ(peak, 0.78f);
}

TEST(DemoClip, IsIdenticalOnEveryCall) {
    const SharedTrack again = synthesize_demo_clip();
    EXPECT_TRUE(std::equal(demo().begin(), demo().end(), again->samples().begin(), again->samples().end()));
}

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
