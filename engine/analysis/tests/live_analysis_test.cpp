/*
 * Checks how stereo frames are gathered into windows of a tenth of a second, and how coverage and
 * captured excerpts are worked out from those windows. The fixture keeps one analysis per test, so
 * the window being filled, the filters' memory and the history carry over between calls, and an
 * expectation depends on the feeds before it. Mode 1 makes windows keep their raw frames, which an
 * excerpt needs; with mode 0 they hold only sums.
 */
#include "engine/analysis/live_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace veltrane {
namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kWindow = kRate / 10;

class LiveAnalysisTest : public ::testing::Test {
protected:
    LiveAnalysis analysis = create_live_analysis(kRate);
    BandEnergies bands{};
    uint64_t frame = 0;

    // Whole windows of a 1 kHz sine at −40 dBFS (quiet enough that the filters' tail after it stays below the
    // signal threshold), or of silence, fed in display-frame chunks of 800.
    void feed_windows(int windows, bool signal, uint8_t mode = 1) {
        std::vector<ScopeFrame> chunk(800);
        for (int i = 0; i < windows * 6; ++i) {
            for (ScopeFrame& f : chunk) {
                // The counter advances through silence too, so the phase of a sample follows from
                // its position in the whole feed.
                const double phase = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(frame++) / kRate;
                const auto x = signal ? static_cast<float>(0.01 * std::sin(phase)) : 0.0f;
                // The right side is the left negated, so the sum of products must come out as
                // minus the sum of squares.
                f = ScopeFrame{x, -x, 0.0f, 0.0f};
            }
            feed_live_analysis(analysis, chunk, bands, mode);
        }
    }
};

TEST_F(LiveAnalysisTest, WindowsHoldATenthOfASecond) {
    EXPECT_EQ(live_window_frames(create_live_analysis(44100)), 4410u);
    // A tenth of 5 rounds down to 0, so the length is raised to 1; a window of no frames could not
    // move the analysis forward.
    EXPECT_EQ(live_window_frames(create_live_analysis(5)), 1u);

    feed_windows(1, true);
    ASSERT_EQ(analysis.history.size(), 1u);
    const AnalysisWindow& window = analysis.history[0];
    EXPECT_EQ(window.frame_count, kWindow);
    EXPECT_NEAR(window.peak, 0.01f, 1e-5f);
    // The mean square of a sine is half its squared amplitude: 0.01² / 2 = 0.00005 per frame, or
    // 0.24 over 4,800 frames.
    EXPECT_NEAR(window.left_squares, kWindow * 0.00005, 1e-4);
    EXPECT_NEAR(window.products, -window.left_squares, 1e-9);
    EXPECT_GT(window.k_weighted_energy, kWindow * 0.0000012);
    EXPECT_EQ(analysis.current.frame_count, 0u);
}

TEST_F(LiveAnalysisTest, BandEnergiesCountInProportionToTheirShareOfTheWindow) {
    bands[3] = BandEnergy{1.0f, 2.0f, -0.5f};
    std::vector<ScopeFrame> frames(1200);
    // 1,200 of 4,800 frames weigh a quarter: 1.0 adds 0.25, 2.0 adds 0.5 and −0.5 adds −0.125.
    feed_live_analysis(analysis, frames, bands, 0);
    EXPECT_FLOAT_EQ(analysis.current.bands[3].left, 0.25f);
    EXPECT_FLOAT_EQ(analysis.current.bands[3].right, 0.5f);
    EXPECT_FLOAT_EQ(analysis.current.bands[3].cross, -0.125f);
    // A chunk that crosses the window's end is split: 3,600 frames finish it, 400 start the next.
    frames.resize(4000);
    feed_live_analysis(analysis, frames, bands, 0);
    ASSERT_EQ(analysis.history.size(), 1u);
    EXPECT_FLOAT_EQ(analysis.history[0].bands[3].left, 1.0f);
    EXPECT_FLOAT_EQ(analysis.current.bands[3].left, 400.0f / 4800.0f);
    EXPECT_EQ(analysis.history[0].raw_frames, nullptr);  // not in capture mode
}

TEST_F(LiveAnalysisTest, CoverageCountsWindowsWithSignal) {
    EXPECT_EQ(live_analysis_coverage(analysis), 0.0f);  // empty history
    // Full coverage takes 28 windows with signal, so 14 give 0.5. They need not be adjacent: the
    // 14 after the gap complete the 28.
    feed_windows(14, true);
    EXPECT_FLOAT_EQ(live_analysis_coverage(analysis), 0.5f);
    feed_windows(11, false);  // silent, but fewer than 12 in a row
    EXPECT_FLOAT_EQ(live_analysis_coverage(analysis), 0.5f);
    feed_windows(14, true);
    EXPECT_EQ(live_analysis_coverage(analysis), 1.0f);
    feed_windows(21, true);
    EXPECT_EQ(analysis.history.size(), kLiveAnalysisWindows);
    // The twelfth silent window in a row brings coverage to 0 although older windows with signal
    // remain. One window with signal ends the run, and the older ones count again.
    feed_windows(12, false);  // 48 windows with signal are still held
    EXPECT_EQ(live_analysis_coverage(analysis), 0.0f);
    feed_windows(1, true);
    EXPECT_EQ(live_analysis_coverage(analysis), 1.0f);
}

TEST_F(LiveAnalysisTest, TheExcerptRunsFromTheFirstToTheLastWindowWithSignal) {
    feed_windows(2, false);
    feed_windows(27, true);
    EXPECT_FALSE(capture_live_windows(analysis));  // coverage below 1
    feed_windows(1, true);
    feed_windows(3, false);
    const std::optional<LiveCapture> capture = capture_live_windows(analysis);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->windows.size(), 28u);
    EXPECT_EQ(capture->window_frames, kWindow);
    EXPECT_EQ(capture->frame_count, 28u * kWindow);
    EXPECT_EQ(capture->rate, kRate);
    // Equal pointers: the excerpt shares the windows' frame lists with the history instead of
    // copying them.
    EXPECT_EQ(capture->windows.front(), analysis.history[2].raw_frames);
    EXPECT_EQ(capture->windows.back(), analysis.history[29].raw_frames);
    // Sample 1 is compared because sample 0 falls on a whole number of periods, where the sine is
    // about zero and would prove little.
    const double first_phase = 2.0 * std::numbers::pi * 1000.0 * (2.0 * kWindow + 1.0) / kRate;
    EXPECT_FLOAT_EQ((*capture->windows.front())[1].left, static_cast<float>(0.01 * std::sin(first_phase)));
}

TEST_F(LiveAnalysisTest, WindowsFilledOutsideCaptureModeGiveNoExcerpt) {
    feed_windows(29, true, 0);
    EXPECT_EQ(live_analysis_coverage(analysis), 1.0f);
    EXPECT_FALSE(capture_live_windows(analysis));
    // One window with its raw frames among others without is not enough either.
    feed_windows(1, true, 1);
    EXPECT_FALSE(capture_live_windows(analysis));
}

TEST_F(LiveAnalysisTest, ARawFrameListSharedWithAnExcerptIsCopiedBeforeItGrows) {
    std::vector<ScopeFrame> frames(1000, ScopeFrame{0.5f, 0.5f, 0.0f, 0.0f});
    feed_live_analysis(analysis, frames, bands, 1);
    const std::shared_ptr<const std::vector<StereoFrame>> shared = analysis.current.raw_frames;
    // The test still holds the first list, so appending in place would change it from 1,000 to
    // 2,000 frames under its holder.
    feed_live_analysis(analysis, frames, bands, 1);
    EXPECT_EQ(shared->size(), 1000u);
    EXPECT_EQ(analysis.current.raw_frames->size(), 2000u);
    EXPECT_NE(analysis.current.raw_frames.get(), shared.get());
}

TEST_F(LiveAnalysisTest, NonFiniteSamplesDoNotPoisonTheLoudness) {
    std::vector<ScopeFrame> frames(kWindow, ScopeFrame{NAN, INFINITY, 0.0f, 0.0f});
    feed_live_analysis(analysis, frames, bands, 0);
    // A NaN kept in a recursive filter would spoil every later output, so the window after the bad
    // one must measure normally.
    feed_windows(1, true, 0);
    ASSERT_EQ(analysis.history.size(), 2u);
    EXPECT_EQ(analysis.history[0].k_weighted_energy, 0.0);
    EXPECT_TRUE(std::isfinite(analysis.history[1].k_weighted_energy));
    EXPECT_GT(analysis.history[1].k_weighted_energy, kWindow * 0.0000012);
}

}  // namespace
}  // namespace veltrane
