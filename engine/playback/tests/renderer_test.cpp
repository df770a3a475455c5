/*
 * Drives the renderer block by block over short synthetic tracks and checks the samples, the
 * cursor and the transport after each step. A test changes the transport or publishes settings
 * between two render calls, and the next block picks the change up. The cursor runs ahead of what
 * is heard by the chain's latency of 384 frames, so expectations on output samples are shifted by
 * MIXBUS_LATENCY while those on cursor positions are not. The closing test runs a factory preset
 * instead of the transparent chain and compares whole runs bit for bit across block sizes.
 */
#include "engine/playback/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

#include "core/mixbus/factory_presets.h"
#include "engine/playback/tests/renderer_harness.h"

namespace veltrane {
namespace {

using namespace renderer_testing;

constexpr float kTolerance = 1e-6f;

float constant_half(std::size_t) { return 0.5f; }
// Each frame's value names its position, so the output shows where the cursor reads.
float frame_number(std::size_t i) { return static_cast<float>(i) / 16384.0f; }

TEST(Renderer, ANonLoopingTrackPlaysFadesFlushesTheChainAndEnds) {
    Harness h(make_track(1000, constant_half));
    const std::vector<float> out = h.render(2000);

    for (std::size_t i = 0; i < MIXBUS_LATENCY; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    // The source fades in over 4 ms after the start and out over the last 4 ms before the range end.
    for (std::size_t k = 0; k < 1000; ++k) {
        // The envelope is the lowest of the two edge ramps and 1: frame 96 and frame 904 both get
        // 96 / 192 = 0.5, so their output is 0.25.
        const float fade = std::min({static_cast<float>(k) / kRamp, static_cast<float>(1000 - k) / kRamp, 1.0f});
        ASSERT_NEAR(out[MIXBUS_LATENCY + k], 0.5f * fade, kTolerance) << k;
    }
    for (std::size_t i = MIXBUS_LATENCY + 1000; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(h.transport().playing.load(), 0);
    EXPECT_TRUE(h.renderer->ended);
    EXPECT_EQ(h.transport().playhead.load(), 0.0f);

    // Paused after the end it stays ended; play again starts from the range start.
    h.render(100);
    EXPECT_TRUE(h.renderer->ended);
    h.transport().playing.store(1);
    h.render(500);
    EXPECT_FALSE(h.renderer->ended);
    EXPECT_EQ(h.cursor().position, 500u);
    // 500 frames have been read, but 384 of them are still inside the chain, so frame 116 is the
    // one heard: a playhead of 0.116.
    EXPECT_FLOAT_EQ(h.transport().playhead.load(), (500.0f - MIXBUS_LATENCY) / 1000.0f);
}

TEST(Renderer, ASelectionLoopsWithRepeatOffAndRemovingItWidensTheRange) {
    RenderSettings settings = transparent_settings();
    settings.selection = Passage{0.25f, 0.5f, -14.0f};
    Harness h(make_track(1000, frame_number), settings, 0.3f);
    EXPECT_EQ(h.cursor().position, 300u);
    EXPECT_EQ(h.cursor().range_start, 250u);
    EXPECT_EQ(h.cursor().range_end, 500u);

    h.render(3000);
    EXPECT_FALSE(h.renderer->ended);
    EXPECT_EQ(h.transport().playing.load(), 1);
    // 200 frames to the range end, then passes of 250: 2,800 = 11 passes and 50 frames.
    EXPECT_EQ(h.cursor().position, 300u);
    EXPECT_EQ(h.cursor().segment_start, 250u);

    settings.selection.reset();
    h.publish(settings);
    // One frame is enough to take the settings. Widening the range moves its bounds and leaves the
    // cursor where it was: position goes from 300 to 301 and segment_start keeps the 250 of the
    // last loop wrap.
    h.render(1);
    EXPECT_EQ(h.cursor().range_start, 0u);
    EXPECT_EQ(h.cursor().range_end, 1000u);
    EXPECT_EQ(h.cursor().position, 301u);
    EXPECT_EQ(h.cursor().segment_start, 250u);
    EXPECT_FALSE(h.renderer->playback->crossfade);
}

TEST(Renderer, ChangingOnlyTheSelectionLoudnessRestartsAtItsStartUnlessATransportSeekCame) {
    RenderSettings settings = transparent_settings();
    settings.selection = Passage{0.25f, 0.75f, -14.0f};
    Harness h(make_track(1000, frame_number), settings, 0.3f);
    h.render(100);
    EXPECT_EQ(h.cursor().position, 400u);

    settings.selection->loudness = -12.0f;
    h.publish(settings);
    h.render(10);
    // The restart at 250 has produced 10 frames. It is a soft seek, so the old cursor is read
    // alongside the new one and moves from 400 to 410.
    EXPECT_EQ(h.cursor().position, 260u);
    EXPECT_EQ(h.cursor().segment_start, 250u);
    ASSERT_TRUE(h.renderer->playback->crossfade);
    EXPECT_EQ(h.renderer->playback->crossfade->previous.position, 410u);

    h.render(1000);  // let the crossfade finish
    settings.selection->loudness = -10.0f;
    h.publish(settings);
    // Both changes reach the same block and ask for different positions; the transport's 600 must
    // win over the selection start at 250.
    h.transport().request_seek(0.6f);
    h.render(10);
    EXPECT_EQ(h.cursor().segment_start, 600u);
    EXPECT_EQ(h.cursor().position, 610u);
}

TEST(Renderer, ASeekWhilePlayingCrossfadesWithTheSmoothstepWeight) {
    // Loud before frame 5,000, quiet after it: the crossfade runs from one level to the other.
    Harness h(make_track(10000, [](std::size_t i) { return i < 5000 ? 1.0f : 0.25f; }));
    h.render(1000);
    h.transport().request_seek(0.6f);
    const std::vector<float> out = h.render(1000);

    const uint64_t length = h.renderer->playback->crossfade_length;
    ASSERT_EQ(length, kRate / 100);
    // The count starts at 1 because the first crossfade frame already carries some of the new
    // level. Halfway, at j = 240, t and w are both 0.5 and the output is 0.625; at j = 480 the new
    // cursor is heard alone at 0.25.
    for (uint64_t j = 1; j <= length; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(length);
        const float w = (3.0f - 2.0f * t) * t * t;
        ASSERT_NEAR(out[MIXBUS_LATENCY + j - 1], 1.0f + (0.25f - 1.0f) * w, kTolerance) << j;
    }
    EXPECT_FALSE(h.renderer->playback->crossfade);
    // The meters reset 384 frames after the crossfade ends: 1,000 frames into a countdown of 864.
    EXPECT_EQ(h.renderer->playback->meter_reset_countdown, 0u);
    EXPECT_EQ(h.cursor().position, 7000u);
}

TEST(Renderer, ASecondSeekDuringACrossfadeIsCarriedOutWhenItEnds) {
    Harness h(make_track(10000, frame_number));
    h.render(1000);
    h.transport().request_seek(0.6f);
    h.render(100);
    // The countdown is set when the crossfade starts, to its 480 frames plus the latency, so the
    // reset waits until the last of the old audio has left the chain.
    EXPECT_EQ(h.renderer->playback->meter_reset_countdown, 480u + MIXBUS_LATENCY - 100u);
    h.transport().request_seek(0.2f);
    h.render(500);
    // The first crossfade ends after 480 frames; the second seek starts on frame 481 and has run 120.
    ASSERT_TRUE(h.renderer->playback->crossfade);
    // Of these 500 frames 380 finish the first crossfade and 120 belong to the second. The cursor
    // started at 6,000 has been read for all 600 frames since the first seek, lately as the
    // outgoing side, and the new one for 120 from 2,000. The second seek also restarts the meter
    // countdown.
    EXPECT_EQ(h.renderer->playback->crossfade->done, 120u);
    EXPECT_EQ(h.renderer->playback->crossfade->previous.position, 6600u);
    EXPECT_EQ(h.cursor().position, 2120u);
    EXPECT_EQ(h.renderer->playback->meter_reset_countdown, 480u + MIXBUS_LATENCY - 120u);
}

TEST(Renderer, PauseRampsToSilenceThenBlocksAreSilentAndUnprocessed) {
    Harness h(make_track(10000, constant_half));
    h.render(1000);
    const uint64_t snapshots = h.snapshots_pushed();
    h.transport().playing.store(0);
    const std::vector<float> fading = h.render(300);
    // A single gain step is 1 / 192, which takes 0.5 to about 0.497; a lower first sample would
    // mean a jump instead of a ramp.
    EXPECT_GT(fading[0], 0.49f);
    for (std::size_t i = kRamp; i < fading.size(); ++i) ASSERT_EQ(fading[i], 0.0f) << i;
    EXPECT_EQ(h.snapshots_pushed(), snapshots + 1);
    const uint64_t position = h.cursor().position;
    // The chain runs until the gain has reached 0 (rounding may leave one more step), then rests.
    EXPECT_LE(position, 1000u + kRamp + 1);

    // The buffers start at 3 so that zeros afterwards prove the silence was written, not just left
    // in place.
    std::vector<float> left(64, 3.0f), right(64, 3.0f);
    render_block(*h.renderer, left, right);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(h.cursor().position, position);
    EXPECT_EQ(h.snapshots_pushed(), snapshots + 1);
}

TEST(Renderer, ASeekWhilePausedAppliesAtOnceAndPlayFadesInFromThere) {
    Harness h(make_track(10000, constant_half));
    h.render(1000);
    h.transport().playing.store(0);
    h.render(300);
    h.transport().request_seek(0.5f);
    h.render(16);
    // At zero gain the seek is a hard one: the cursor is replaced without a crossfade. It stays
    // exactly on 5,000 despite the 16 frames rendered, because a paused block reads no source.
    EXPECT_EQ(h.cursor().position, 5000u);
    EXPECT_FALSE(h.renderer->playback->crossfade);
    EXPECT_FALSE(h.renderer->processor.started);  // prepared afresh

    h.transport().playing.store(1);
    const std::vector<float> out = h.render(1000);
    // The fresh chain first gives out its latency as silence. The output gain's own ramp of 192
    // frames ends within those 384, so only the source's fade-in shows below.
    for (std::size_t i = 0; i < MIXBUS_LATENCY; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (std::size_t k = 0; k < 400; ++k) {
        const float fade = std::min(static_cast<float>(k) / kRamp, 1.0f);
        ASSERT_NEAR(out[MIXBUS_LATENCY + k], 0.5f * fade, kTolerance) << k;
    }
}

TEST(Renderer, ASeekPostedDuringThePauseFadeWaitsUntilTheGainIsZero) {
    Harness h(make_track(10000, constant_half));
    h.render(1000);
    h.transport().playing.store(0);
    h.render(50);
    h.transport().request_seek(0.5f);
    h.render(50);
    // After 100 of the 192 ramp frames there is still sound, so the old cursor plays on from 1,000
    // to 1,100 and the request is kept in pending_seek. The next 200 frames include the end of the
    // ramp, where the jump can no longer be heard.
    EXPECT_EQ(h.cursor().position, 1100u);
    EXPECT_TRUE(h.renderer->pending_seek);
    h.render(200);
    EXPECT_EQ(h.cursor().position, 5000u);
    EXPECT_FALSE(h.renderer->pending_seek);
}

TEST(Renderer, ATargetAtOrPastTheRangeEndStartsAtTheRangeStart) {
    const SharedTrack track = make_track(1000, constant_half);
    // The range end is exclusive, so frame 1,000 of 1,000 lies outside the range and falls back to
    // its start.
    EXPECT_EQ(init_playback_cursor(track, kRate, std::nullopt, 1.0f).cursor.position, 0u);
    EXPECT_EQ(init_playback_cursor(track, kRate, std::nullopt, 0.9996f).cursor.position, 0u);  // rounds to 1,000
    EXPECT_EQ(init_playback_cursor(track, kRate, std::nullopt, 0.4996f).cursor.position, 500u);
    EXPECT_EQ(init_playback_cursor(track, kRate, std::nullopt, -0.5f).cursor.position, 0u);
    EXPECT_EQ(init_playback_cursor(track, kRate, std::nullopt, NAN).cursor.position, 0u);
    const Passage selection{0.25f, 0.5f, -14.0f};
    EXPECT_EQ(init_playback_cursor(track, kRate, selection, 0.6f).cursor.position, 250u);
    EXPECT_EQ(init_playback_cursor(track, kRate, selection, 0.1f).cursor.position, 250u);
    EXPECT_EQ(init_playback_cursor(track, kRate, selection, 0.3f).cursor.position, 300u);

    const TrackPlayback playback = init_playback_cursor(track, 44100, std::nullopt, 0.0f);
    // Lengths follow the rate passed in, not the track's own: 44,100 / 100 = 441 frames, and a
    // fade of 176.4 frames that is not rounded.
    EXPECT_EQ(playback.crossfade_length, 441u);
    EXPECT_FLOAT_EQ(playback.fade_step, 1.0f / 176.4f);
    // 50 / 100 is 0 in whole numbers; the minimum of 1 keeps the crossfade weight from dividing by
    // zero.
    EXPECT_EQ(init_playback_cursor(track, 50, std::nullopt, 0.0f).crossfade_length, 1u);
}

TEST(Renderer, EveryProcessedBlockPushesOneSnapshotAndAResetPushesOneAtOnce) {
    Harness h(make_track(10000, constant_half));
    h.render(0);
    // Even an empty block pushes its snapshot.
    EXPECT_EQ(h.snapshots_pushed(), 1u);
    h.render(512);
    EXPECT_EQ(h.snapshots_pushed(), 2u);
    h.taps->loudness_reset_request.store(true);
    h.render(512);
    // Two more than before: one for the reset and one for the block itself.
    EXPECT_EQ(h.snapshots_pushed(), 4u);
    EXPECT_FALSE(h.taps->loudness_reset_request.load());
    EXPECT_EQ(h.taps->rate.load(), kRate);
}

TEST(Renderer, SlicesOfDifferentLengthsProcessOnlyTheShorter) {
    Harness h(make_track(10000, constant_half));
    // The value 7 marks samples that render_block has not written.
    std::vector<float> left(1000, 7.0f), right(600, 7.0f);
    render_block(*h.renderer, left, right);
    EXPECT_EQ(h.cursor().position, 600u);
    EXPECT_NE(left[599], 7.0f);
    EXPECT_TRUE(std::all_of(left.begin() + 600, left.end(), [](float v) { return v == 7.0f; }));
}

TEST(Renderer, LiveInputRunsTheBlockThroughTheChain) {
    Harness h(nullptr);
    EXPECT_FALSE(h.renderer->playback);
    std::vector<float> left(1000, 0.5f), right(1000, -0.25f);
    render_block(*h.renderer, left, right);
    for (std::size_t i = 0; i < MIXBUS_LATENCY; ++i) ASSERT_EQ(left[i], 0.0f) << i;
    // Frame 900 lies past both the latency and the gain ramp, so the constant input comes through
    // at full level.
    EXPECT_NEAR(left[900], 0.5f, kTolerance);
    EXPECT_NEAR(right[900], -0.25f, kTolerance);
    EXPECT_EQ(h.transport().playhead.load(), 0.0f);  // no track: the playhead is left alone
}

TEST(Renderer, NewSettingsReachTheChain) {
    Harness h(make_track(10000, constant_half));
    RenderSettings settings = transparent_settings();
    settings.compare = 1;
    settings.listen_mode = ListenMode::Mono;
    set_patch_value(settings.patch, ParamId::LimiterEnabled, 1.0f);
    h.publish(settings);
    h.render(16);
    EXPECT_EQ(h.renderer->settings, settings);
    EXPECT_EQ(h.renderer->processor.requested, settings.patch);
    EXPECT_TRUE(h.renderer->processor.loudness_match);
    EXPECT_EQ(h.renderer->processor.listen, ListenMode::Mono);
}


// The chain runs over stretches of a device block, split where a seek, a meter reset or the pause's end
// touches the frame loop; the output and the scope taps must not depend on where the device cuts its blocks.
// Block size 1 is the frame-by-frame reference.
struct DeviceRun {
    std::vector<float> left, right;
    std::vector<ScopeFrame> frames;
    std::vector<TracePoint> traces;
    MeterSnapshot meters;
};

// Appends what the ring holds: grows the vector by the full capacity, pops into the new part, then
// cuts it back to the number of items received.
template <typename T>
void drain_renderer_ring(SpscRing<T>& ring, std::vector<T>& into) {
    const std::size_t had = into.size();
    into.resize(had + ring.capacity());
    into.resize(had + ring.pop(into.data() + had, ring.capacity()));
}

DeviceRun run_with_block_size(std::size_t block) {
    constexpr std::size_t kSeekAt = 2051;  // 4 × 512 + 3: inside one of the chain's runs of 8
    // The seek's meter reset comes 864 frames later, also inside a run; the meters then read long enough
    // for an integrated loudness before the pause.
    constexpr std::size_t kPauseAt = 26000;
    constexpr std::size_t kTotal = 27000;
    RenderSettings settings;
    settings.patch = factory_preset_patches()[0];
    settings.compare = 1;  // the listening aids run too
    // The phase follows i² mod 9,973 and jumps from frame to frame, so reading a wrong frame would
    // show. The track is long enough not to end: after the seek to 30,000 the cursor is near
    // 53,950 at the pause.
    Harness h(make_track(60000, [](std::size_t i) { return 0.9f * std::sin(0.0123f * static_cast<float>(i * i % 9973)); }),
              settings);
    DeviceRun run;
    run.left.resize(kTotal);
    run.right.resize(kTotal);
    for (std::size_t done = 0; done < kTotal;) {
        if (done == kSeekAt) h.transport().request_seek(0.5f);
        if (done == kPauseAt) h.transport().playing.store(0);
        // Blocks are cut short at the seek and the pause so that both land on the same frame for
        // every block size. With 512, the block at 2,048 gets 3 frames and the next starts at
        // 2,051, which also makes the equality tests above hit.
        const std::size_t next_event = done < kSeekAt ? kSeekAt : done < kPauseAt ? kPauseAt : kTotal;
        const std::size_t count = std::min(block, next_event - done);
        render_block(*h.renderer, std::span(run.left).subspan(done, count), std::span(run.right).subspan(done, count));
        done += count;
        // Draining after each block keeps the backlog to one block, so the rings' fixed capacity
        // does not influence the comparison.
        drain_renderer_ring(h.taps->frames, run.frames);
        drain_renderer_ring(h.taps->traces, run.traces);
    }
    run.meters = meter_snapshot(h.renderer->processor);
    return run;
}

TEST(Renderer, OutputAndScopeTapsDoNotDependOnTheDeviceBlockSize) {
    const DeviceRun reference = run_with_block_size(1);
    // These two checks make sure there is something to compare: empty traces or a loudness at the
    // floor would match in any run.
    ASSERT_GT(reference.traces.size(), 50u);
    ASSERT_GT(reference.meters.integrated, -70.0f);
    // 7 cuts across the chain's runs of 8, while 64 and 512 are multiples of them.
    for (const std::size_t block : {7u, 64u, 512u}) {
        const DeviceRun run = run_with_block_size(block);
        for (std::size_t i = 0; i < reference.left.size(); ++i) {
            // Comparing bit patterns is stricter than comparing floats: it tells −0 from 0 and
            // would accept identical NaNs.
            ASSERT_EQ(std::bit_cast<uint32_t>(run.left[i]), std::bit_cast<uint32_t>(reference.left[i])) << block << " " << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(run.right[i]), std::bit_cast<uint32_t>(reference.right[i])) << block << " " << i;
        }
        EXPECT_TRUE(run.frames == reference.frames) << block;
        EXPECT_TRUE(run.traces == reference.traces) << block;
        EXPECT_EQ(run.meters.integrated, reference.meters.integrated) << block;
        EXPECT_EQ(run.meters.momentary, reference.meters.momentary) << block;
        EXPECT_EQ(run.meters.short_term, reference.meters.short_term) << block;
        EXPECT_EQ(run.meters.true_peak, reference.meters.true_peak) << block;
    }
}

}  // namespace
}  // namespace veltrane
