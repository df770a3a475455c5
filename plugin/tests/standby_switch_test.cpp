// The standby chain an editor's audition override plays on, the metering and listening that only an editor
// turns on, and the proof that none of it, nor anything else process does, allocates.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <thread>

#include "base/test_support/allocation_counter.h"
#include "core/mixbus/mixbus_processor.h"
#include "plugin/component/factory_programs.h"
#include "plugin/tests/processing_fixture.h"

namespace veltrane::plugin {
namespace {

using namespace testing;
using namespace vst3;
using test_host::MockParamValueQueue;

// Plays an audition override through the plug-in and compares its output with a reference that
// holds a live and a standby chain, frame by frame. Overrides reach the plug-in through a shared
// cell whose generation is raised before and after each write, so a reader can tell a half-written
// patch. The process calls then warm up the standby chain, fade to it and fade back once the
// override is withdrawn. Further tests cover offline blocks, bypass, metering and listening, and a
// long mixed run that must not allocate while another thread sometimes holds the processor's lock.
void publish_override(AuditionOverrideCell& cell, const Patch& patch) {
    cell.generation.fetch_add(1);
    const auto values = patch_values_by_id(patch);
    for (std::size_t id = 0; id < values.size(); ++id) cell.values[id].store(values[id]);
    cell.present.store(1);
    cell.generation.fetch_add(1);
}

// Clears only the present mark, inside the same pair of generation steps; the old values stay in
// the cell.
void withdraw_override(AuditionOverrideCell& cell) {
    cell.generation.fetch_add(1);
    cell.present.store(0);
    cell.generation.fetch_add(1);
}

// Used for the published override and for the reference's standby chain alike, so both sides play
// the same settings.
Patch override_patch() { return select_factory_program(19)->patch; }

// The reference: a live chain and a standby chain of its own, mixed by a fade position stepped in f32.
struct ReferenceSwitch {
    // The step is worked out in double and narrowed once: 1/384 at 48000 Hz and 1/768 at 96000 Hz,
    // a fade of 8 ms. Both chains are prepared before their first frame.
    ReferenceSwitch(std::uint32_t rate, const Program& program)
        : live(create_mixbus_processor(rate, effective_patch(program))),
          standby(create_mixbus_processor(rate, override_patch())),
          step(static_cast<float>(1.0 / (rate * 0.008))) {
        prepare_mixbus_processor(live);
        prepare_mixbus_processor(standby);
    }

    // One frame: `armed` says whether the override is heard; the standby chain runs while armed or fading.
    StereoFrame frame(StereoFrame input, bool armed) {
        // The live chain runs on every frame, even when only the standby is heard, so that a fade
        // back meets a chain whose state is up to date.
        const StereoFrame l = process_monitored_frame(live, input);
        // Unarmed and fully faded out, the standby chain stands still and its state does not move.
        if (!armed && position == 0.0f) return l;
        const StereoFrame s = process_monitored_frame(standby, input);
        // During warm-up the standby chain takes the input but its output is dropped, and the fade
        // position stays at 0.
        if (warm_up > 0) {
            --warm_up;
            return l;
        }
        // The position moves before the mix, so the first frame after warm-up is already one step
        // in. The clamp makes the ends exactly 0 and 1.
        position = armed ? std::min(position + step, 1.0f) : std::max(position - step, 0.0f);
        // At either end the chain's frame is returned as it is, since the mixing formula could
        // round to a slightly different float and break the bit comparison.
        if (position == 1.0f) return s;
        if (position == 0.0f) return l;
        return {l.left + (s.left - l.left) * position, l.right + (s.right - l.right) * position};
    }

    MixbusProcessor live;
    MixbusProcessor standby;
    float step;
    float position = 0.0f;
    // A count of frames, not a time: the crossfade test expects 384 at both rates. It is not
    // refilled, so one reference covers a single arming.
    int warm_up = 384;
};

// The parameter is the sample rate, read by the TEST_P case. The TEST_F cases on this fixture fix
// 48000 Hz and must not call GetParam, which has no value there.
class StandbySwitch : public InProcessComponent, public ::testing::WithParamInterface<double> {
protected:
    // One block of `frames` through the plug-in; every frame must equal the reference's.
    void expect_block(BlockBuffers& buffers, ReferenceSwitch& reference, int frames, bool armed, std::int64_t& position,
                      std::vector<float>* fade = nullptr) {
        buffers.data.numSamples = frames;
        buffers.fill_input(frames, position);
        ASSERT_EQ(processor().process(buffers.data), kResultOk);
        for (int t = 0; t < frames; ++t) {
            const StereoFrame expected =
                reference.frame({test_signal(0, position + t), test_signal(1, position + t)}, armed);
            // Taken after the reference's frame, so each entry is the position that frame was
            // mixed with.
            if (fade) fade->push_back(reference.position);
            // Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 count as
            // different.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(buffers.output_left[static_cast<std::size_t>(t)]),
                      std::bit_cast<std::uint32_t>(expected.left))
                << "frame " << position + t;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(buffers.output_right[static_cast<std::size_t>(t)]),
                      std::bit_cast<std::uint32_t>(expected.right))
                << "frame " << position + t;
        }
        // Advanced after the loop so that the next block's test signal carries on where this one
        // ended.
        position += frames;
    }
};

TEST_P(StandbySwitch, WarmUpThenCrossfadeAndBack) {
    const double rate = GetParam();
    start_processing(processor(), as_component(), rate, 512);
    session().editor_byte.store(1);
    ReferenceSwitch reference(static_cast<std::uint32_t>(rate), default_program());
    BlockBuffers buffers(512);
    std::int64_t position = 0;
    expect_block(buffers, reference, 512, false, position);

    publish_override(session().audition_override, override_patch());
    std::vector<float> fade;
    // Six blocks are 3072 frames, enough for the 384 of warm-up and the longer fade of 769, with
    // the rest at full standby.
    for (int block = 0; block < 6; ++block) expect_block(buffers, reference, 512, true, position, &fade);
    // An exact 0 marks a warm-up frame here, because the first fade step already lifts the
    // position above it.
    const auto warm = std::count(fade.begin(), fade.end(), 0.0f);
    const auto fading = std::count_if(fade.begin(), fade.end(), [](float p) { return p > 0.0f && p < 1.0f; });
    EXPECT_EQ(warm, 384);
    // The frame that reaches 1 falls outside the count, hence the added one. At 96000 Hz the
    // nominal length is 768, but adding the rounded step 768 times stays just below 1, so it takes
    // one frame more.
    EXPECT_EQ(fading + 1, rate == 48000.0 ? 384 : 769) << "frames until the position reaches 1";

    withdraw_override(session().audition_override);
    fade.clear();
    for (int block = 0; block < 6; ++block) expect_block(buffers, reference, 512, false, position, &fade);
    EXPECT_EQ(fade.back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, StandbySwitch, ::testing::Values(48000.0, 96000.0));

TEST_F(StandbySwitch, OfflineBlockJumpsToTheLiveChain) {
    start_processing(processor(), as_component(), 48000.0, 512);
    session().editor_byte.store(1);
    ReferenceSwitch reference(48000, default_program());
    BlockBuffers buffers(512);
    std::int64_t position = 0;
    publish_override(session().audition_override, override_patch());
    // The 512 frames are 384 of warm-up and 128 of fade, which leaves the position near one third.
    expect_block(buffers, reference, 512, true, position);  // warm-up, then part of the fade
    ASSERT_GT(reference.position, 0.0f);
    ASSERT_LT(reference.position, 1.0f);

    // The override is still published, so the jump to the live chain comes from the offline mode
    // alone.
    buffers.data.processMode = kOffline;
    buffers.data.numSamples = 64;
    buffers.fill_input(64, position);
    ASSERT_EQ(processor().process(buffers.data), kResultOk);
    for (int t = 0; t < 64; ++t) {
        // The call is made to advance the reference chain; its monitored result is dropped, as
        // offline output is expected to be the chain's last output frame.
        process_monitored_frame(reference.live, {test_signal(0, position + t), test_signal(1, position + t)});
        const StereoFrame expected = last_output_frame(reference.live);
        ASSERT_EQ(buffers.output_left[static_cast<std::size_t>(t)], expected.left) << t;
        ASSERT_EQ(buffers.output_right[static_cast<std::size_t>(t)], expected.right) << t;
    }
    const auto guard = component_->processor().lock();
    // Offline must also clear the fade and disarm the standby, not just output the live chain for
    // this block.
    EXPECT_EQ(guard->fade_position, 0.0f);
    EXPECT_FALSE(guard->standby_armed);
}

TEST_F(StandbySwitch, BypassHoldsTheLiveChainWhileStandbyKeepsRunning) {
    ASSERT_EQ(component_->setParamNormalized(38, 1.0), kResultOk);
    start_processing(processor(), as_component(), 48000.0, 512);
    session().editor_byte.store(1);
    publish_override(session().audition_override, override_patch());
    BlockBuffers buffers(512);
    // Three blocks make 1536 frames, well past the warm-up, so a fade held at 0 afterwards is due
    // to the bypass.
    for (int block = 0; block < 3; ++block) {
        buffers.data.numSamples = 512;
        buffers.fill_input(512, block * 512);
        ASSERT_EQ(processor().process(buffers.data), kResultOk);
    }
    {
        // The guard sits in its own scope because process gives up with kResultFalse while the
        // lock is held, and the test calls it again below.
        const auto guard = component_->processor().lock();
        EXPECT_TRUE(guard->standby_armed);
        EXPECT_EQ(guard->warm_up_countdown, 0u) << "the standby chain ran its warm-up";
        EXPECT_EQ(guard->fade_position, 0.0f);
    }
    ASSERT_EQ(component_->setParamNormalized(38, 0.0), kResultOk);
    // A single frame, so the position must be exactly one step: a new warm-up would leave it at 0.
    buffers.data.numSamples = 1;
    ASSERT_EQ(processor().process(buffers.data), kResultOk);
    const auto guard = component_->processor().lock();
    EXPECT_EQ(guard->fade_position, guard->fade_step) << "the fade starts at once, with no new warm-up";
}

class Metering : public InProcessComponent {
protected:
    void SetUp() override { start_processing(processor(), as_component(), 48000.0, 512); }

    // The position carries on between calls, so consecutive runs feed one unbroken signal.
    void run(int blocks) {
        for (int block = 0; block < blocks; ++block) {
            buffers_.data.numSamples = 512;
            buffers_.fill_input(512, position_);
            position_ += 512;
            ASSERT_EQ(processor().process(buffers_.data), kResultOk);
        }
    }
    // Left and right equal but for the rounding of the chain's mono sum.
    bool last_block_mono() const {
        // Looks at the largest gap between the sides over the full 512 frames, so one stereo frame
        // is enough to answer no. The buffers hold just the last block of a run.
        float largest_difference = 0.0f;
        for (std::size_t i = 0; i < 512; ++i) {
            largest_difference = std::max(largest_difference, std::fabs(buffers_.output_left[i] - buffers_.output_right[i]));
        }
        return largest_difference < 1e-6f;
    }

    BlockBuffers buffers_{512};
    std::int64_t position_ = 0;
};

TEST_F(Metering, EditorGetsSnapshotsScopeFramesAndOneReset) {
    session().editor_byte.store(1);
    AnalysisTaps& taps = *session().taps;
    run(5);
    EXPECT_EQ(taps.meters.pushed_count(), 5u);
    EXPECT_EQ(taps.frames.pushed_count(), 5u * 512u);
    // Whole numbers: 2560 frames divided by 480 give 5 traces, with the rest not yet filling a
    // sixth.
    EXPECT_EQ(taps.traces.pushed_count(), 5u * 512u / 480u);

    taps.loudness_reset_request.store(true);
    run(1);
    EXPECT_FALSE(taps.loudness_reset_request.load()) << "taken by the block";
    MeterSnapshot snapshots[8];
    // The pops were left until now, so the five snapshots of the first run and the one of the
    // reset block arrive together; index 5 is the last of them.
    ASSERT_EQ(taps.meters.pop(snapshots, 8), 6u);
    EXPECT_GT(snapshots[5].output_peak_left, -120.0f);
}

TEST_F(Metering, ListenWordOnlyWithAnEditor) {
    // Set before there is an editor and left alone through the next step, so the change to mono
    // comes from the editor byte alone.
    session().listen_word.store(2);  // mono
    run(4);
    EXPECT_FALSE(last_block_mono()) << "no editor: normal listening";
    EXPECT_EQ(session().taps->meters.pushed_count(), 0u);
    EXPECT_EQ(session().taps->frames.pushed_count(), 0u);

    session().editor_byte.store(1);
    run(4);  // past the listen fade
    EXPECT_TRUE(last_block_mono());

    session().listen_word.store(8);  // reads as normal listening without compare
    run(4);
    EXPECT_FALSE(last_block_mono());
}

// Every kind of block, busy ones (a thread holds the lock) and refused ones among them.
TEST(ProcessAllocation, ThousandsOfBlocksAllocateNothing) {
    OwnedComponent component(build_plugin_component());
    start_processing(*component, *component, 48000.0, 512);
    PluginSession& session = *component->session();
    session.editor_byte.store(1);
    BlockBuffers buffers(512);
    std::vector<MockParamValueQueue> queues(3);
    const ParamID ids[] = {4, 33, 39};
    for (std::size_t q = 0; q < queues.size(); ++q) queues[q].id = ids[q];
    BlockBuffers refused(512);
    // Blocks of 64-bit samples are refused with kInvalidArgument, which puts the refusing path
    // under the allocation count too.
    refused.data.symbolicSampleSize = kSample64;

    // A handshake: the main loop raises hold to ask for the lock to be taken, and the thread
    // raises held once it has it.
    std::atomic<bool> hold{false};
    std::atomic<bool> held{false};
    std::atomic<bool> stop{false};
    std::thread holder([&] {
        while (!stop.load()) {
            if (!hold.load()) {
                std::this_thread::yield();
                continue;
            }
            {
                const auto guard = component->processor().lock();
                held.store(true);
                while (hold.load()) std::this_thread::yield();
            }
            // Cleared after the guard's scope has ended, so when the main loop sees held go false
            // the lock is free again.
            held.store(false);
        }
    });
    const Patch audition = override_patch();

    // Created once the component, buffers, queues and thread exist, so their set-up is not
    // counted.
    test_support::AllocationCounter counter;
    std::uint64_t busy_blocks = 0;
    for (int block = 0; block < 3000; ++block) {
        // Every fifth block is empty and the others run from 1 to 512 frames: block 1 has 38,
        // block 4 has 0, block 15 has 44.
        const int frames = (block % 5 == 4) ? 0 : 1 + (block * 37) % 512;
        buffers.changes.clear();
        for (std::size_t q = 0; q < queues.size(); ++q) {
            queues[q].clear();
            queues[q].add(0, ((block + q) % 10) / 10.0);
            // The second point lies in the middle of the block. With 0 or 1 frames it falls on
            // offset 0 like the first, so two points on one frame are covered too.
            queues[q].add(frames / 2, ((block * 3 + q) % 10) / 10.0);
            buffers.changes.add(&queues[q]);
        }
        // Published at blocks 100, 500 and so on and withdrawn 200 blocks later, so the run goes
        // through arming and fading in both directions several times.
        if (block % 400 == 100) publish_override(session.audition_override, audition);
        if (block % 400 == 300) withdraw_override(session.audition_override);
        if (block % 250 == 0) session.taps->loudness_reset_request.store(true);
        if (block % 100 == 50) {
            MeterSnapshot drained[512];
            session.taps->meters.pop(drained, 512);
        }
        buffers.data.numSamples = frames;
        if (block % 300 == 150) {
            hold.store(true);
            while (!held.load()) std::this_thread::yield();
            // The lock is let go only after this call returns, so process must give up at once;
            // waiting for the lock here would hang the test.
            if (component->process(buffers.data) == kResultFalse) ++busy_blocks;
            hold.store(false);
            while (held.load()) std::this_thread::yield();
            continue;
        }
        refused.data.numSamples = frames;
        EXPECT_EQ(component->process(refused.data), kInvalidArgument);
        EXPECT_EQ(component->process(buffers.data), kResultOk);
    }
    // Read before the thread is stopped and joined, so the count covers the loop and not the
    // shutdown.
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
    // Blocks 150, 450 and so on up to 2850 are the busy ones, ten in 3000.
    EXPECT_EQ(busy_blocks, 10u);
    stop.store(true);
    holder.join();
}

}  // namespace
}  // namespace veltrane::plugin
