/*
 * Checks how a stretch of audio is chosen for comparison and how its frames are read. Passages are
 * given as fractions of the track, so the tests use round lengths and compute the expected frame
 * positions from them. They cover the limits on an excerpt, the order of preference between
 * selection, loudest passage and loudest slot, and the silence returned beyond the end. Live
 * captures follow the same reading rules but have no selection key.
 */
#include "engine/audition/comparison_source.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audition/tests/comparison_test_fixtures.h"

namespace veltrane {
namespace {

// Captured windows of the given frame counts (silent), as the live analysis hands them over.
LiveCapture capture_of(uint32_t rate, const std::vector<size_t>& window_sizes) {
    LiveCapture capture;
    // A vector built from a count holds zeroed frames, hence the silence.
    for (size_t frames : window_sizes) capture.windows.push_back(std::make_shared<std::vector<StereoFrame>>(frames));
    // A window is a tenth of a second in whole frames: 4,800 at 48,000, and 799 at 7,999 after
    // integer division.
    capture.window_frames = rate / 10;
    capture.rate = rate;
    return capture;
}

using comparison_test::sine_track;

// Needs a track source; std::get throws for one that holds live windows.
const TrackExcerpt& excerpt_of(const ComparisonSource& source) { return std::get<TrackExcerpt>(source.form); }

TEST(ComparisonExcerpt, RefusesUnusableSelections) {
    const SharedTrack track = sine_track(10.0);  // 480,000 frames
    // On 10 seconds a fraction of 0.1 is one second, so 0.5 to 0.539 gives the 0.39 s of the first
    // case.
    const ComparisonSource whole = *comparison_excerpt(*comparison_test::whole_track_source(track), {0.0f, 1.0f, -20.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Passage passage;
    } cases[] = {
        {"0.39 s", {0.5f, 0.539f, -20.0f}},
        {"start below 0", {-0.01f, 0.5f, -20.0f}},
        {"end past 1", {0.5f, 1.01f, -20.0f}},
        {"loudness not finite", {0.1f, 0.5f, nan}},
        {"start is NaN", {nan, 0.5f, -20.0f}},
    };
    for (const auto& c : cases) EXPECT_FALSE(comparison_excerpt(whole, c.passage)) << c.name;
    // Together with the 0.39 s case this puts the shortest accepted length between 0.39 and 0.41
    // s.
    EXPECT_TRUE(comparison_excerpt(whole, {0.5f, 0.541f, -20.0f})) << "0.41 s";
}

TEST(ComparisonExcerpt, LiveSourceHasNoExcerpts) {
    const auto live = live_comparison_source(capture_of(48000, std::vector<size_t>(3, 4800)));
    ASSERT_TRUE(live);
    EXPECT_FALSE(comparison_excerpt(*live, {0.0f, 1.0f, -20.0f}));
    // Without a passage there is nothing to form a key from, so the key is empty.
    EXPECT_FALSE(selection_key(*live));
}

TEST(ComparisonExcerpt, TwelveSecondsAreCutToEightWithEndMovedIn) {
    const SharedTrack track = sine_track(20.0);  // 960,000 frames
    // 0.6 of 20 seconds is 12 seconds. The start stays at 0.25 × 960,000 = 240,000, and the end
    // gives way.
    const Passage twelve{0.25f, 0.85f, -18.0f};
    const auto excerpt = comparison_excerpt(*comparison_test::whole_track_source(track), twelve);
    ASSERT_TRUE(excerpt);
    EXPECT_EQ(excerpt->frames, 8u * 48000u);
    EXPECT_EQ(excerpt_of(*excerpt).first, 240000u);
    const Passage key = *selection_key(*excerpt);
    EXPECT_FLOAT_EQ(key.start, 0.25f);
    EXPECT_FLOAT_EQ(key.end, 0.65f);  // (240,000 + 384,000) / 960,000
    // Shortening the passage does not recompute its loudness.
    EXPECT_EQ(key.loudness, -18.0f);
}

TEST(SelectAuditionPassage, UsesTheSelectionThenTheLoudestPassage) {
    const SharedTrack track = sine_track(20.0);
    TrackAnalysis analysis;
    analysis.loudest_passage = Passage{0.5f, 0.6f, -12.0f};
    const Passage selection{0.1f, 0.2f, -14.0f};

    // Two seconds lie within the limits, so the selection comes back unchanged and wins over the
    // loudest passage.
    EXPECT_EQ(*selection_key(select_audition_passage(track, analysis, selection)), selection);
    const Passage too_short{0.1f, 0.1195f, -14.0f};  // 0.39 s
    const ComparisonSource loudest = select_audition_passage(track, analysis, too_short);
    EXPECT_EQ(*selection_key(loudest), *analysis.loudest_passage);
    // 0.5 × 960,000 = 480,000, and the passage's tenth of the track is 96,000 frames, or two
    // seconds.
    EXPECT_EQ(excerpt_of(loudest).first, 480000u);
    EXPECT_EQ(loudest.frames, 48000u * 2);
}

TEST(SelectAuditionPassage, ShortTrackWithoutPassagesGivesTheWholeTrack) {
    const SharedTrack track = sine_track(5.0);
    TrackAnalysis analysis;
    analysis.integrated = -16.5f;
    analysis.slot_rms.assign(kOverviewSlots, 0.1f);
    // A clear peak late in the track, which must not matter: five seconds fit whole within the
    // eight-second limit.
    analysis.slot_rms[700] = 0.3f;
    const ComparisonSource source = select_audition_passage(track, analysis, std::nullopt);
    EXPECT_EQ(excerpt_of(source).first, 0u);
    EXPECT_EQ(source.frames, track->frames());
    // Lacking a passage of its own, the key covers 0 to 1 and takes the integrated loudness.
    EXPECT_EQ(*selection_key(source), (Passage{0.0f, 1.0f, -16.5f}));
}

TEST(SelectAuditionPassage, LongTrackCentresEightSecondsOnTheLoudestSlotLaterOnATie) {
    const SharedTrack track = sine_track(30.0);  // 1,440,000 frames
    TrackAnalysis analysis;
    analysis.slot_rms.assign(kOverviewSlots, 0.1f);
    analysis.slot_rms[100] = 0.5f;
    analysis.slot_rms[384] = 0.5f;  // the tie goes to the later slot
    const ComparisonSource middle = select_audition_passage(track, analysis, std::nullopt);
    // A slot spans 1,875 frames, so slot 384 starts at 720,000 and the excerpt four seconds
    // earlier, at 528,000. Slot 100 starts at 187,500, less than four seconds in, so choosing it
    // would give a different start.
    EXPECT_EQ(excerpt_of(middle).first, 384u * 1440000u / 768u - 4u * 48000u);
    EXPECT_EQ(middle.frames, 8u * 48000u);

    analysis.slot_rms.assign(kOverviewSlots, 0.1f);
    analysis.slot_rms[767] = 0.5f;  // near the end: the excerpt ends with the track
    const ComparisonSource last = select_audition_passage(track, analysis, std::nullopt);
    // Centring on slot 767 would start at 1,246,125 and run past the end; the start moves back to
    // 1,056,000 to keep the full eight seconds.
    EXPECT_EQ(excerpt_of(last).first, 1440000u - 8u * 48000u);
}

TEST(FrameAt, ReadsTheTrackExcerptAndTheLiveWindowsWithSilenceBeyond) {
    std::vector<float> samples{0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f};
    const SharedTrack track = track_from_interleaved(8000, samples).value();
    // An excerpt that reaches past the track's end reads silence there.
    const ComparisonSource excerpt{TrackExcerpt{track, 2, Passage{}}, 3, 8000};
    EXPECT_EQ(frame_at(excerpt, 0), (StereoFrame{0.3f, -0.3f}));
    EXPECT_EQ(frame_at(excerpt, 1), (StereoFrame{0.4f, -0.4f}));
    EXPECT_EQ(frame_at(excerpt, 2), StereoFrame{});
    // Index 3 is past the excerpt's own length. analyse_track depends on this silence when it
    // reads beyond the source to flush the latency.
    EXPECT_EQ(frame_at(excerpt, 3), StereoFrame{});

    LiveCapture capture = capture_of(8000, {800, 800});
    auto marked = std::make_shared<std::vector<StereoFrame>>(800);
    (*marked)[5] = {0.5f, -0.5f};
    capture.windows[1] = marked;
    const auto live = live_comparison_source(std::move(capture));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->frames, 1600u);
    // Windows are read end to end: index 805 is 800 frames of the first window plus frame 5 of the
    // second.
    EXPECT_EQ(frame_at(*live, 805), (StereoFrame{0.5f, -0.5f}));
    EXPECT_EQ(frame_at(*live, 1600), StereoFrame{});
}

TEST(LiveComparisonSource, NeedsWholeWindowsAtAValidRate) {
    EXPECT_FALSE(live_comparison_source(capture_of(48000, {})));
    EXPECT_FALSE(live_comparison_source(capture_of(48000, {4800, 4799})));
    // The window is whole for its rate, so the rate alone causes the refusal.
    EXPECT_FALSE(live_comparison_source(capture_of(7999, {799})));
    EXPECT_TRUE(live_comparison_source(capture_of(44100, {4410})));
}

}  // namespace
}  // namespace veltrane
