/*
 * Checks the path from the analysis taps to the state a display draws from. Frames, meter
 * snapshots and trace points are pushed into the taps' rings, and a drain moves them into the
 * view, updating the histories, levels, spectra, waterfall and live analysis. The drain reports
 * whether anything arrived. It also reacts to the rate and the overflow flag held in the taps, so
 * a test sets those before the drain that should notice them. The last test feeds the taps from a
 * real processing chain instead of by hand.
 */
#include "engine/analysis/live_view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/test_support/allocation_counter.h"
#include "core/mixbus/mixbus_processor.h"

namespace veltrane {
namespace {

// Scope frames numbered from `first`: the dry left half carries the number, so order and gaps show.
std::vector<ScopeFrame> numbered_frames(uint64_t first, uint64_t count) {
    std::vector<ScopeFrame> frames(count);
    for (uint64_t i = 0; i < count; ++i) {
        // A float holds whole numbers exactly up to 16,777,216, far above the numbers used here,
        // so frames can be compared for equality.
        const auto n = static_cast<float>(first + i);
        // The processed left half carries the negated number, so a mix-up of the two halves shows
        // as a wrong sign.
        frames[i] = ScopeFrame{n, 0.0f, -n, 0.0f};
    }
    return frames;
}

// Plays the producer's part: a test fills the taps, then calls the drain itself, so the moment at
// which data reaches the view is under its control.
class LiveViewTest : public ::testing::Test {
protected:
    std::shared_ptr<AnalysisTaps> taps = create_analysis_taps();
    LiveViewState view = create_live_view_state();
    uint64_t next_frame = 0;

    // Numbered frames straight into the frame ring, as whole batches of the tap would arrive.
    void send_frames(uint64_t count) {
        const std::vector<ScopeFrame> frames = numbered_frames(next_frame, count);
        // A failed assertion leaves only this helper, before the counter moves, and the calling
        // test runs on.
        ASSERT_TRUE(taps->frames.push_all(frames.data(), count));
        next_frame += count;
    }

    uint64_t live_analysis_frames() const {
        // Counts the frames still held: whole windows times their length, plus the unfinished one.
        // Two windows and 800 frames at 48 kHz make 10,400. Windows dropped from the history would
        // be missing from the sum.
        return view.live_analysis.history.size() * live_window_frames(view.live_analysis) +
               view.live_analysis.current.frame_count;
    }
};

TEST_F(LiveViewTest, StartsEmptyAndReportsWhenNothingArrived) {
    // The frame history has its full length from the start; how much of it is real is told by
    // valid_frames, not by its size.
    EXPECT_EQ(view.frame_history.size(), kFrameHistoryFrames);
    EXPECT_EQ(view.displayed_dry, silent_spectrum_frame());
    EXPECT_EQ(view.current_meters.momentary, -120.0f);
    EXPECT_EQ(view.rms.processed_right, -120.0f);
    EXPECT_FALSE(drain_live_analysis(view, *taps));
    EXPECT_EQ(view.frames_received, 0u);
    EXPECT_FALSE(has_live_signal(view));
}

TEST_F(LiveViewTest, TheNewestMeterSnapshotBecomesCurrent) {
    for (int i = 1; i <= 13; ++i) {
        MeterSnapshot snapshot;
        snapshot.momentary = static_cast<float>(-30 + i);
        taps->meters.push(&snapshot, 1);
    }
    // Meter data alone counts as news, even though no frame arrived. All 13 snapshots are taken in
    // one drain, and the last, −30 + 13 = −17, stays.
    EXPECT_TRUE(drain_live_analysis(view, *taps));
    EXPECT_EQ(view.current_meters.momentary, -17.0f);
    EXPECT_EQ(view.frames_received, 0u);
}

TEST_F(LiveViewTest, TheTraceHistoryKeepsTheNewest600Points) {
    std::vector<TracePoint> points(700);
    for (size_t i = 0; i < points.size(); ++i) points[i].momentary = static_cast<float>(i);
    ASSERT_EQ(taps->traces.push(points.data(), points.size()), 700u);
    EXPECT_TRUE(drain_live_analysis(view, *taps));
    // Of 700 points the oldest 100 are dropped, so the history runs from 100 to 699.
    ASSERT_EQ(view.trace_history.size(), 600u);
    EXPECT_EQ(view.trace_history.front().momentary, 100.0f);
    EXPECT_EQ(view.trace_history.back().momentary, 699.0f);
}

// The ring holds at most 16,384 frames: 8,192 beyond the history at most.
TEST_F(LiveViewTest, FramesBeyondTheHistoryGoOnlyToTheLiveAnalysis) {
    set_live_analysis_mode(view, 1);  // capture, so the frames the analysis saw can be read back
    send_frames(kScopeRingFrames);
    EXPECT_TRUE(drain_live_analysis(view, *taps));
    EXPECT_EQ(view.frames_received, kScopeRingFrames);
    EXPECT_EQ(view.valid_frames, kFrameHistoryFrames);
    EXPECT_EQ(view.frame_history.front().dry_left, 8192.0f);
    EXPECT_EQ(view.frame_history.back().dry_left, 16383.0f);
    // Every frame reached the live analysis once, in order: 3 windows of 4,800 and 1,984 in the fourth.
    EXPECT_EQ(live_analysis_frames(), kScopeRingFrames);
    const auto& first_window = *view.live_analysis.history.front().raw_frames;
    EXPECT_EQ(first_window.front().left, 0.0f);
    EXPECT_EQ(first_window.back().left, 4799.0f);
    EXPECT_EQ(view.live_analysis.current.raw_frames->back().left, 16383.0f);

    // A short drain shifts the history instead of replacing it: both ends move on by 800, from
    // 8,192 to 8,992 and from 16,383 to 17,183.
    send_frames(800);
    EXPECT_TRUE(drain_live_analysis(view, *taps));
    EXPECT_EQ(view.frames_received, kScopeRingFrames + 800);
    EXPECT_EQ(view.frame_history.front().dry_left, 8992.0f);
    EXPECT_EQ(view.frame_history.back().dry_left, 17183.0f);
    EXPECT_EQ(live_analysis_frames(), kScopeRingFrames + 800);
}

TEST_F(LiveViewTest, AnOverflowRestartsTheLiveAnalysisAndSkipsToTheNewestFrames) {
    send_frames(9600);
    drain_live_analysis(view, *taps);
    ASSERT_EQ(view.live_analysis.history.size(), 2u);

    // The first drain emptied the ring, so all of these fit and the overflow flag has to be set by
    // hand.
    send_frames(kScopeRingFrames);
    taps->frame_overflow.store(true);
    EXPECT_TRUE(drain_live_analysis(view, *taps));
    EXPECT_FALSE(taps->frame_overflow.load());
    EXPECT_EQ(view.frames_received, 9600 + kScopeRingFrames);
    // The frame history still takes the newest 8,192 of the 16,384 frames, so it starts at 9,600 +
    // 8,192 = 17,792.
    EXPECT_EQ(view.frame_history.front().dry_left, 9600.0f + 8192.0f);
    EXPECT_EQ(view.frame_history.back().dry_left, 9600.0f + 16383.0f);
    EXPECT_EQ(live_analysis_frames(), 0u);  // nothing fed this time
    // The frames passed over are consumed as well; left in the ring, they would turn up in the
    // next drain as if they were new.
    EXPECT_EQ(taps->frames.popped_count(), taps->frames.pushed_count());

    // With the flag cleared, feeding resumes from an empty analysis: only these 800 frames count,
    // not the 9,600 from before the overflow.
    send_frames(800);
    drain_live_analysis(view, *taps);
    EXPECT_EQ(live_analysis_frames(), 800u);
}

TEST_F(LiveViewTest, ARateChangeClearsEveryHistory) {
    send_frames(kFrameHistoryFrames);
    TracePoint point;
    taps->traces.push(&point, 1);
    drain_live_analysis(view, *taps);
    ASSERT_FALSE(view.waterfall.empty());
    ASSERT_EQ(view.trace_history.size(), 1u);

    // Each pair is the rate stored in the taps and the rate the view takes up, which is held
    // between 8,000 and 384,000.
    const std::pair<uint32_t, uint32_t> rates[] = {{96000, 96000}, {1000, 8000}, {500000, 384000}};
    for (auto [stored, clamped] : rates) {
        taps->rate.store(stored);
        // The reset by itself is not news: nothing was in the rings, so the drain returns false
        // although it cleared the view.
        EXPECT_FALSE(drain_live_analysis(view, *taps));
        EXPECT_EQ(view.rate, clamped);
        EXPECT_EQ(view.live_analysis.rate, clamped);
        EXPECT_EQ(view.valid_frames, 0u);
        EXPECT_TRUE(view.trace_history.empty());
        EXPECT_TRUE(view.waterfall.empty());
        EXPECT_EQ(view.waterfall_counter, 0u);
        EXPECT_EQ(view.displayed_processed, silent_spectrum_frame());
        EXPECT_EQ(view.frame_history.back(), ScopeFrame{});
        send_frames(kFrameHistoryFrames);  // fill again for the next case
        drain_live_analysis(view, *taps);
    }
}

TEST_F(LiveViewTest, AModeChangeReplacesTheLiveAnalysis) {
    send_frames(9600);
    drain_live_analysis(view, *taps);
    ASSERT_EQ(live_analysis_frames(), 9600u);
    // Setting the same mode again must not discard what was gathered; only a real change starts
    // afresh, since windows filled in another mode may lack the raw frames.
    set_live_analysis_mode(view, 0);  // unchanged: kept
    EXPECT_EQ(live_analysis_frames(), 9600u);
    set_live_analysis_mode(view, 1);
    EXPECT_EQ(live_analysis_frames(), 0u);
    EXPECT_EQ(view.analysis_mode, 1);
}

TEST_F(LiveViewTest, TheWaterfallTakesARowEveryTwentyFourthOfASecond) {
    // 2,000 frames per row at 48 kHz; display frames of 800 give rows at 2,400, 4,000, 6,400, ...
    std::vector<uint64_t> positions;
    for (int i = 0; i < 60; ++i) {
        send_frames(800);
        drain_live_analysis(view, *taps);
        // The newest row's position equals the frames received only if this very drain took the
        // row.
        if (!view.waterfall.empty() && view.waterfall.front().position == view.frames_received)
            positions.push_back(view.frames_received);  // a row was taken by this drain
    }
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[0], 2400u);
    // The remainder carries over: the row at 2,400 comes 400 frames late, so the next is due after
    // 1,600 more, at 4,000. Restarting the count from zero would put it at 4,800.
    EXPECT_EQ(positions[1], 4000u);
    EXPECT_EQ(positions[2], 6400u);
    ASSERT_EQ(view.waterfall.size(), kWaterfallRows);
    EXPECT_GT(view.waterfall[0].position, view.waterfall[1].position);  // newest first
    // The row holds the processed spectrum as measured, before smoothing.
    const SpectrumFrame processed = compute_spectrum_frame(view.analyser, 48000, view.frame_history, ScopeHalf::Processed);
    EXPECT_EQ(view.waterfall.front().spectrum, processed.spectrum);
}

TEST_F(LiveViewTest, ScopeTracesStepThroughTheHistoryByRate) {
    // The stride is the rate divided by 24,000, at least 1 and at most 12. At 384 kHz the division
    // gives 16, but 639 × 16 = 10,224 would reach past the 8,192 frames held, while 639 × 12 =
    // 7,668 stays inside.
    const std::pair<uint32_t, uint64_t> strides[] = {{8000, 1}, {23999, 1}, {48000, 2}, {96000, 4}, {384000, 12}};
    for (auto [rate, stride] : strides) {
        taps->rate.store(rate);
        // These frames wait in the ring when the drain sees the new rate; the reset must come
        // first and the frames after it, or the traces would be empty.
        send_frames(kFrameHistoryFrames);
        drain_live_analysis(view, *taps);
        const float newest = view.frame_history.back().dry_left;
        for (uint64_t i : {uint64_t{0}, uint64_t{1}, uint64_t{639}}) {
            // Point 0 is the newest frame and each further point lies one stride earlier.
            const float expected = newest - static_cast<float>(i * stride);
            EXPECT_EQ(view.dry_trace[i], (StereoFrame{expected, 0.0f})) << rate << " Hz, point " << i;
            EXPECT_EQ(view.processed_trace[i], (StereoFrame{-expected, 0.0f})) << rate << " Hz, point " << i;
        }
    }
}

// A quarter-scale 1 kHz sine on the dry left, its half on the processed left; the right sides silent.
TEST_F(LiveViewTest, LevelsAndSpectraFollowTheSignal) {
    std::vector<ScopeFrame> frames(800);
    uint64_t n = 0;
    for (int drains = 0; drains < 20; ++drains) {
        for (ScopeFrame& f : frames) {
            const auto x = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * 1000.0 * n++ / 48000.0));
            f = ScopeFrame{x, 0.0f, 0.5f * x, 0.0f};
        }
        taps->frames.push_all(frames.data(), frames.size());
        drain_live_analysis(view, *taps);
    }
    // A sine's RMS is its amplitude over √2, here about −15.05 dB. Halving the amplitude takes off
    // 6.02 dB, and a silent side reads the floor of −120 dB.
    EXPECT_NEAR(view.rms.dry_left, 20.0f * std::log10(0.25f / std::sqrt(2.0f)), 0.05f);
    EXPECT_NEAR(view.rms.processed_left, view.rms.dry_left - 6.0206f, 0.05f);
    EXPECT_EQ(view.rms.dry_right, -120.0f);
    // The upper-mids tone band holds the sine; smoothing has settled close to the measured level.
    const SpectrumFrame dry = compute_spectrum_frame(view.analyser, 48000, view.frame_history, ScopeHalf::Dry);
    EXPECT_NEAR(view.displayed_dry.tone_levels[2], dry.tone_levels[2], 0.01f);
    EXPECT_GT(view.displayed_dry.tone_levels[2], view.displayed_processed.tone_levels[2]);
    EXPECT_TRUE(has_live_signal(view));
}

TEST_F(LiveViewTest, SmoothingRisesFastAndFallsSlowly) {
    std::vector<ScopeFrame> loud(kFrameHistoryFrames);
    // All four channels carry the same sine, and it fills the whole history, so a single drain
    // measures the full level.
    for (uint64_t i = 0; i < loud.size(); ++i) {
        const auto x = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * i / 48000.0));
        loud[i] = ScopeFrame{x, x, x, x};
    }
    taps->frames.push_all(loud.data(), loud.size());
    drain_live_analysis(view, *taps);
    const SpectrumFrame measured = compute_spectrum_frame(view.analyser, 48000, view.frame_history, ScopeHalf::Dry);
    // From the floor a level jumps to the measured value; the correlation moves a quarter of the way.
    EXPECT_EQ(view.displayed_dry.tone_levels[0], measured.tone_levels[0]);
    EXPECT_FLOAT_EQ(view.displayed_dry.correlation, 0.25f * measured.correlation);
    // Rising band energy over 8,192 frames at 48 kHz: e = exp(−(8192/48000)/0.046).
    const float e = static_cast<float>(std::exp(-(8192.0 / 48000.0) / 0.046));
    const BandEnergy band = measured.bands[10];
    // The small absolute term keeps the tolerance above zero even for a band with next to no
    // energy.
    EXPECT_NEAR(view.displayed_dry.bands[10].left, band.left * (1.0f - e), 1e-6f * band.left + 1e-12f);

    const float shown = view.displayed_dry.tone_levels[0];
    const std::vector<ScopeFrame> quiet(kFrameHistoryFrames);
    taps->frames.push_all(quiet.data(), quiet.size());
    drain_live_analysis(view, *taps);
    // Silence now fills the history, so the target is −120 dB and the level falls by 15 % of the
    // distance: from −10 dB it would go to −26.5 dB.
    EXPECT_FLOAT_EQ(view.displayed_dry.tone_levels[0], shown + (-120.0f - shown) * 0.15f);
}

TEST_F(LiveViewTest, HasLiveSignalAfter4096FramesOrAnAudibleToneLevel) {
    // Numbered frames are enormous as samples and would measure as loud, so the displayed levels
    // are reset after each drain to leave the frame count as the only cause.
    const auto quiet_displays = [&] {
        view.displayed_dry.tone_levels.fill(-120.0f);
        view.displayed_processed.tone_levels.fill(-120.0f);
    };
    send_frames(4095);
    drain_live_analysis(view, *taps);
    quiet_displays();
    EXPECT_FALSE(has_live_signal(view));
    view.displayed_processed.tone_levels[1] = -75.0f;  // at −75 dB a tone band still counts as silent
    EXPECT_FALSE(has_live_signal(view));
    // The limit is exclusive, and one band of either the dry or the processed side is enough.
    view.displayed_processed.tone_levels[3] = -74.9f;
    EXPECT_TRUE(has_live_signal(view));
    quiet_displays();
    view.displayed_dry.tone_levels[0] = -74.9f;
    EXPECT_TRUE(has_live_signal(view));

    // The 4,096th frame alone turns the answer, with every tone level at the floor.
    send_frames(1);
    drain_live_analysis(view, *taps);
    quiet_displays();
    EXPECT_TRUE(has_live_signal(view));
}

TEST_F(LiveViewTest, DrainingAllocatesNothingOutsideCaptureMode) {
    const std::vector<ScopeFrame> backlog = numbered_frames(0, kScopeRingFrames);
    const std::vector<ScopeFrame> display_frame = numbered_frames(0, 800);
    const std::vector<TracePoint> points(700);
    taps->frames.push_all(backlog.data(), backlog.size());  // window completions, shifts and spectra all happen
    taps->traces.push(points.data(), points.size());

    // Counting starts after the test's own vectors are built, so only the pushes and drains are
    // measured.
    const test_support::AllocationCounter counter;
    drain_live_analysis(view, *taps);
    // 40 display frames add 32,000 frames, so windows complete, the history shifts and waterfall
    // rows are taken many times over.
    for (int i = 0; i < 40; ++i) {
        taps->frames.push_all(display_frame.data(), display_frame.size());
        drain_live_analysis(view, *taps);
    }
    taps->frames.push_all(backlog.data(), backlog.size());
    // The overflow and the rate change below take the reset paths, which must clear containers
    // without giving up or asking for memory.
    taps->frame_overflow.store(true);
    drain_live_analysis(view, *taps);
    taps->rate.store(44100);
    drain_live_analysis(view, *taps);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
}

// The renderer's side and the user interface's side together: a second of a sine through a real chain,
// drained once per 60 Hz display frame.
TEST(LiveAnalysisEndToEnd, ASecondThroughTheChainFillsTheView) {
    const std::shared_ptr<AnalysisTaps> taps = create_analysis_taps();
    LiveViewState view = create_live_view_state();
    MixbusProcessor processor = create_mixbus_processor(48000, default_patch());
    // The tap writes into the same taps the view drains, which is what joins the two sides.
    ScopeTapState tap = create_scope_tap_state(taps, 48000);
    int drains_with_news = 0;
    for (uint64_t n = 0; n < 48000; ++n) {
        const auto x = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * n / 48000.0));
        process_monitored_frame(processor, StereoFrame{x, x});
        // The tap takes its frame from the processor, so it must run after the frame was processed
        // and before the next one.
        tap_scope_frame(tap, processor);
        if ((n + 1) % 800 == 0) {
            const MeterSnapshot snapshot = meter_snapshot(processor);
            // Pushed before the drain, so each of the 60 drains has news even without counting the
            // frames.
            taps->meters.push(&snapshot, 1);
            drains_with_news += drain_live_analysis(view, *taps) ? 1 : 0;
        }
    }
    EXPECT_EQ(drains_with_news, 60);
    // A batch is 48,000 / 375 = 128 frames. 800 is not a multiple of it, so a single drain can
    // leave a part batch behind, but the full second divides evenly.
    EXPECT_EQ(view.frames_received, 48000u);  // 375 whole batches
    EXPECT_EQ(view.trace_history.size(), 100u);
    EXPECT_EQ(view.valid_frames, kFrameHistoryFrames);
    EXPECT_EQ(view.waterfall.size(), kWaterfallRows);
    EXPECT_EQ(view.current_meters.momentary, meter_snapshot(processor).momentary);
    EXPECT_NEAR(view.rms.dry_left, 20.0f * std::log10(0.25f / std::sqrt(2.0f)), 0.05f);
    EXPECT_EQ(view.rms.dry_left, view.rms.dry_right);
    EXPECT_GT(view.rms.processed_left, -40.0f);
    EXPECT_EQ(view.live_analysis.history.size(), 10u);  // ten whole windows of 100 ms
    // All ten windows hold signal, out of the 28 that make full coverage.
    EXPECT_FLOAT_EQ(live_analysis_coverage(view.live_analysis), 10.0f / 28.0f);
    EXPECT_GT(view.displayed_dry.tone_levels[1], -30.0f);  // 440 Hz lies in the low mids
    EXPECT_NEAR(view.displayed_dry.correlation, 1.0f, 0.01f);
    EXPECT_TRUE(has_live_signal(view));
    // The last drain took everything, and with nothing pushed since, another has no news.
    EXPECT_FALSE(drain_live_analysis(view, *taps));
}

}  // namespace
}  // namespace veltrane
