// Block processing against a reference loop written afresh here: its own chain, the automation rule computed
// point by point, the values applied through the host-parameter rule and the blended Patch sent before every
// frame. The plug-in's output must match it bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "core/mixbus/mixbus_processor.h"
#include "plugin/audio/automation_queues.h"
#include "plugin/automation/host_parameters.h"
#include "plugin/tests/processing_fixture.h"
#include "plugin/tests/reference_player.h"

namespace veltrane::plugin {
namespace {

using namespace testing;
using test_host::MockParamValueQueue;
using testing::HostPoint;
using testing::ReferencePlayer;

// A Program with a part-way blend, so blend and scene edits both matter.
Program test_program() {
    Program program = default_program();
    program.morph = 0.3f;
    return program;
}

// One way of handing buffers to the plug-in. `name` only labels failure messages, so it may
// contain spaces.
struct Variant {
    const char* name;
    bool in_place;
    bool mono_input;
};

class ReferenceLoop : public InProcessComponent, public ::testing::WithParamInterface<Variant> {};

TEST_P(ReferenceLoop, OutputAndProgramMatchTheReferenceBitForBit) {
    const Variant variant = GetParam();
    // The session's Program is stored before processing starts, and the reference begins from the
    // same one. The outputs are compared from the very first frame, so both sides need the same
    // starting values.
    ASSERT_TRUE(store_program_snapshot(session().program, test_program()));
    constexpr int kMaxBlock = 512;
    start_processing(processor(), as_component(), 48000.0, kMaxBlock, variant.mono_input ? vst3::kMono : vst3::kStereo);
    ReferencePlayer reference(48000, test_program());

    BlockBuffers buffers(kMaxBlock);
    if (variant.in_place) buffers.process_in_place();
    if (variant.mono_input) buffers.mono_input();
    // The set mixes a continuous parameter (4, the bass) with a switch (33, contour enabled),
    // since the automation rule treats the two differently: one glides between points, the other
    // flips on a point's frame.
    const std::vector<vst3::ParamID> automated = {4, 13, 23, 33, 39};
    // Sized once and never resized, because `changes` is given the addresses of these elements and
    // the plug-in reads them during process().
    std::vector<MockParamValueQueue> queues(automated.size());
    // The fixed seed gives the same blocks and points on each run, so a failure can be repeated.
    std::mt19937 random(1234);

    std::int64_t position = 0;
    // 1 and 7 are shorter than the chain's runs of 8 frames, 64 is a whole number of runs and 512
    // is the largest block announced above. The 24 rounds use each size six times.
    const int sizes[] = {1, 7, 64, 512};
    for (int round = 0; round < 24; ++round) {
        // Each sounding block is followed by one of zero frames, which carries parameter changes
        // but no audio. Its changes must show in the next block, while `position` stays where it
        // is.
        for (const int frames : {sizes[round % 4], 0}) {
            buffers.changes.clear();
            std::vector<std::vector<HostPoint>> points(automated.size());
            std::vector<float> before(automated.size());
            for (std::size_t q = 0; q < automated.size(); ++q) {
                // Leaves points[q] empty, which the code below takes as the sign that this
                // parameter has no queue in this block.
                if (random() % 3 == 0) continue;  // this parameter is not automated in this block
                MockParamValueQueue& queue = queues[q];
                queue.clear();
                queue.id = automated[q];
                const int count = 1 + static_cast<int>(random() % 4);
                std::vector<int> offsets;
                // The test for 0 keeps the remainder from dividing by zero. Otherwise offsets lie
                // in 0 to frames - 1 and may repeat; in a block of one frame they are all 0.
                for (int i = 0; i < count; ++i) offsets.push_back(frames == 0 ? 0 : static_cast<int>(random() % frames));
                // The collector skips a point whose offset is lower than the one before it, but
                // the reference is given every point, so unsorted offsets would make the two
                // differ.
                std::sort(offsets.begin(), offsets.end());
                for (const int offset : offsets) {
                    const double value = std::uniform_real_distribution<double>(0.0, 1.0)(random);
                    queue.add(offset, value);
                    points[q].push_back({offset, value});
                }
                buffers.changes.add(&queue);
                // Read before the reference plays any frame of this block: it is the value from
                // which the glide to the first point starts.
                before[q] = normalized_parameter_value(automated[q], reference.program());
            }

            buffers.data.numSamples = frames;
            buffers.fill_input(frames, position);
            // In this variant the reference hears the left signal on both sides, so the right
            // buffer gets the same samples.
            if (variant.mono_input) std::copy_n(buffers.input_left.begin(), frames, buffers.input_right.begin());
            ASSERT_EQ(processor().process(buffers.data), vst3::kResultOk);

            // Without frames there is nothing to glide across, so only the last point of each
            // queue counts: with 0.2 and then 0.7, both at offset 0, the parameter ends on 0.7.
            if (frames == 0) {
                for (std::size_t q = 0; q < automated.size(); ++q) {
                    if (!points[q].empty()) reference.apply(automated[q], static_cast<float>(points[q].back().value));
                }
            }
            for (int t = 0; t < frames; ++t) {
                // All parameters take their values for frame `t` before the reference computes
                // that frame. Doing it afterwards would put the automation one frame late.
                for (std::size_t q = 0; q < automated.size(); ++q) {
                    if (!points[q].empty()) reference.automate(automated[q], points[q], before[q], t);
                }
                const StereoFrame expected =
                    reference.frame({test_signal(0, position + t), test_signal(variant.mono_input ? 0 : 1, position + t)});
                const float* out_left = buffers.output_channels[0];
                const float* out_right = buffers.output_channels[1];
                // Compares the bits and not the float values, so even 0.0 against -0.0 fails. An
                // assertion, not an expectation, because after one wrong frame the rest of the run
                // would mostly repeat the failure.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(out_left[t]), std::bit_cast<std::uint32_t>(expected.left))
                    << variant.name << ": block " << round << ", frame " << t;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(out_right[t]), std::bit_cast<std::uint32_t>(expected.right))
                    << variant.name << ": block " << round << ", frame " << t;
            }
            position += frames;
            // Goes through every host parameter, not just the automated ones, so an edit that
            // spills over into another parameter shows up. It runs after the empty blocks too.
            for (vst3::ParamID id = 0; id < kHostParameterCount; ++id) {
                ASSERT_EQ(component_->getParamNormalized(id),
                          static_cast<double>(normalized_parameter_value(id, reference.program())))
                    << "parameter " << id << " after block " << round;
            }
        }
    }
}

// The last argument builds the test names. GoogleTest allows no spaces in them, so `name` cannot
// be used here. No variant sets both flags, so the order in which they are tested does not matter.
INSTANTIATE_TEST_SUITE_P(Buffers, ReferenceLoop,
                         ::testing::Values(Variant{"separate buffers", false, false},
                                           Variant{"in place", true, false}, Variant{"mono input", false, true}),
                         [](const auto& info) { return std::string(info.param.in_place ? "InPlace" : info.param.mono_input ? "MonoInput" : "Separate"); });

// The live chain runs over whole stretches without automation, so points that land inside its runs of 8
// frames (a switch, a jump to a held value) must still act on their own frames.
struct SplitCase {
    // Becomes the end of the test's name, so it must be made of letters and digits.
    const char* name;
    vst3::ParamID parameter;
    // In order of offset. Two points may share an offset: the value then jumps on that frame from
    // the first to the second.
    std::vector<HostPoint> points;
};

class AutomationSplit : public InProcessComponent, public ::testing::WithParamInterface<SplitCase> {};

// Automates the middle one of three blocks and compares all three with the reference. The third
// has no points, so it shows that the last value is held and that the chain stays in step once
// automation ends.
TEST_P(AutomationSplit, ActsOnItsOwnFrame) {
    const SplitCase& c = GetParam();
    constexpr int kFrames = 512;
    ASSERT_TRUE(store_program_snapshot(session().program, test_program()));
    start_processing(processor(), as_component(), 48000.0, kFrames, vst3::kStereo);
    ReferencePlayer reference(48000, test_program());
    BlockBuffers buffers(kFrames);
    const vst3::ParamID id = c.parameter;
    std::int64_t position = 0;
    for (int block = 0; block < 3; ++block) {
        // The points come in the second block, after the chain has settled into its runs.
        MockParamValueQueue queue;
        // Must come before the block runs: after the second block `changes` still refers to that
        // block's queue, which was destroyed at the end of its loop pass.
        buffers.changes.clear();
        // Taken before the block's first frame, because the glide to the first point starts from
        // the value held until then.
        const float before = normalized_parameter_value(id, reference.program());
        if (block == 1) {
            queue.id = id;
            for (const HostPoint& point : c.points) queue.add(point.offset, point.value);
            buffers.changes.add(&queue);
        }
        buffers.data.numSamples = kFrames;
        buffers.fill_input(kFrames, position);
        ASSERT_EQ(processor().process(buffers.data), vst3::kResultOk);
        for (int t = 0; t < kFrames; ++t) {
            if (block == 1) reference.automate(id, c.points, before, t);
            const StereoFrame expected = reference.frame({test_signal(0, position + t), test_signal(1, position + t)});
            ASSERT_EQ(std::bit_cast<std::uint32_t>(buffers.output_channels[0][t]),
                      std::bit_cast<std::uint32_t>(expected.left))
                << c.name << ": block " << block << ", frame " << t;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(buffers.output_channels[1][t]),
                      std::bit_cast<std::uint32_t>(expected.right))
                << c.name << ": block " << block << ", frame " << t;
        }
        position += kFrames;
    }
}

// Counted in runs of 8 from the block's start, the bypass flips at 3, 13, 150 and 303 fall on
// places 3, 5, 6 and 7. RampThenHeldValue reaches 0.8 at frame 5, holds it to 11, glides to 0.1 at
// 203 and jumps to 0.9 on that same frame. The last jump of the third case, at 510, leaves only
// two frames of the block to show the new value.
INSTANTIATE_TEST_SUITE_P(
    Points, AutomationSplit,
    // 4 is the tone stage's bass. Paired points on one frame jump between held values; a jump late by a few
    // frames only shows where it misses a glide step, so the jumps fall at several places in a run of 8.
    ::testing::Values(SplitCase{"BypassFlips", static_cast<vst3::ParamID>(index_of(ParamId::Bypass)),
                                {{3, 1.0}, {13, 0.0}, {150, 1.0}, {303, 0.0}}},
                      SplitCase{"RampThenHeldValue", 4, {{5, 0.8}, {11, 0.8}, {203, 0.1}, {203, 0.9}}},
                      SplitCase{"JumpsBetweenHeldValues", 4,
                                {{0, 0.5}, {21, 0.5}, {21, 0.9}, {150, 0.9}, {150, 0.2}, {303, 0.2}, {303, 0.7},
                                 {510, 0.7}, {510, 0.1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule's own example: points at frames 4 and 8 from a current value of 0.
TEST(AutomationQueues, StraightLinesBetweenPointsAndSwitchesOnTheirFrames) {
    auto session = std::make_shared<PluginSession>();
    PluginProcessor processor = build_processor(session, 48000, 64);
    apply_normalized_parameter(4, processor.program, -8.0f);                      // Bass at normalized 0
    apply_normalized_parameter(33, processor.program, 0.0f);                      // Contour enabled off
    // The first glide starts from this value, so the expected numbers below hold only if it is
    // exactly 0.
    ASSERT_EQ(normalized_parameter_value(4, processor.program), 0.0f);

    MockParamValueQueue bass;
    bass.id = 4;
    bass.add(4, 0.2);
    bass.add(8, 0.6);
    MockParamValueQueue contour;
    contour.id = 33;
    contour.add(4, 1.0);
    contour.add(8, 0.0);
    test_host::MockParameterChanges changes;
    changes.add(&bass);
    changes.add(&contour);
    AutomationQueues queues;
    collect_parameter_changes(&changes, processor.program, 16, queues);
    ASSERT_EQ(queues.count, 2u);

    // The first line starts one frame before the block, at 0, and reaches 0.2 at frame 4 in five
    // steps of 0.04: frame 0 gives 0.04 and frame 3 gives 0.16. The second rises by 0.4 over four
    // frames, so frame 5 gives 0.3. Frame 9 lies past the last point and keeps 0.6.
    const float expected_bass[] = {0.04f, 0.08f, 0.12f, 0.16f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f};
    // A switch does not glide: it stays at 0 through frame 3, turns on exactly at frame 4 and off
    // again at frame 8.
    const float expected_contour[] = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
    for (int t = 0; t < 10; ++t) {
        for (std::uint32_t i = 0; i < queues.count; ++i) {
            // A false answer means the queue has nothing more to do. Marking it finished is left
            // to the caller, and a marked queue is not applied again on later frames.
            if (!queues.items[i].finished() && !apply_queued_change(queues.items[i], t, processor)) {
                queues.items[i].parameter = AutomationQueue::kFinishedQueue;
            }
        }
        EXPECT_FLOAT_EQ(normalized_parameter_value(4, processor.program), expected_bass[t]) << "frame " << t;
        EXPECT_EQ(normalized_parameter_value(33, processor.program), expected_contour[t]) << "frame " << t;
    }
    EXPECT_TRUE(processor.program_dirty);
}

// Queues the rule skips or drops, one table row each: which value parameter 4 ends the block on.
TEST(AutomationQueues, BadPointsAndQueuesAreSkipped) {
    struct Case {
        const char* name;
        std::vector<MockParamValueQueue::Point> points;
        float expected;  // normalized value of parameter 4 after the block; 0.5 = untouched
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The block has 16 frames, so valid offsets run from 0 to 15 and a point at 16 has no effect.
    // Most rows pair a bad point with a good one at 0.25, which shows that the bad point alone is
    // skipped and not its whole queue. In the row with decreasing offsets the later point at 2 is
    // the one dropped.
    const std::vector<Case> cases = {
        {"failing getPoint", {{2, 0.9, vst3::kResultFalse}, {3, 0.25}}, 0.25f},
        {"not finite", {{2, nan}, {3, 0.25}}, 0.25f},
        {"negative offset", {{-1, 0.9}, {3, 0.25}}, 0.25f},
        {"decreasing offset", {{3, 0.25}, {2, 0.9}}, 0.25f},
        {"clamped value", {{3, 7.0}}, 1.0f},
        {"first point at the block end", {{16, 0.9}}, 0.5f},
        {"every point bad", {{2, nan}, {3, 0.1, vst3::kInvalidArgument}}, 0.5f},
    };
    // Each row gets its own session and processor, so that 0.5 really means untouched and not a
    // value left by the row before.
    for (const Case& c : cases) {
        auto session = std::make_shared<PluginSession>();
        PluginProcessor processor = build_processor(session, 48000, 64);
        apply_normalized_parameter(4, processor.program, 0.0f);  // Bass at normalized 0.5
        MockParamValueQueue queue;
        queue.id = 4;
        for (const auto& point : c.points) queue.add(point.offset, point.value, point.result);
        test_host::MockParameterChanges changes;
        changes.add(&queue);
        AutomationQueues queues;
        collect_parameter_changes(&changes, processor.program, 16, queues);
        // Brings the queues to their end values without stepping through frames, so the parameter
        // lands on its last accepted point.
        finish_automation_queues(queues, processor);
        EXPECT_FLOAT_EQ(normalized_parameter_value(4, processor.program), c.expected) << c.name;
    }
}

TEST(AutomationQueues, FirstQueueOfAnIdWinsAndOnlyFortyEntriesAreRead) {
    auto session = std::make_shared<PluginSession>();
    PluginProcessor processor = build_processor(session, 48000, 64);
    std::vector<MockParamValueQueue> queues(42);
    test_host::MockParameterChanges changes;
    // Entries 0..39: parameter 4 twice (0.1 wins over 0.9), then 38 empty queues; entry 40: parameter 5.
    queues[0].id = 4;
    queues[0].add(0, 0.1);
    queues[1].id = 4;
    queues[1].add(0, 0.9);
    for (int i = 2; i < 40; ++i) queues[static_cast<std::size_t>(i)].id = 6;
    queues[40].id = 5;
    queues[40].add(0, 0.9);
    queues[41].id = 77;  // no such parameter
    queues[41].add(0, 0.9);
    for (auto& queue : queues) changes.add(&queue);

    // Entry 40 would move this parameter to 0.9 if it were read, so the value is kept to show that
    // it did not change.
    const float body_frequency_before = normalized_parameter_value(5, processor.program);
    AutomationQueues collected;
    collect_parameter_changes(&changes, processor.program, 8, collected);
    finish_automation_queues(collected, processor);
    // Only the first queue of parameter 4 takes a place: neither its repeat nor the 38 empty
    // queues are counted.
    EXPECT_EQ(collected.count, 1u);
    EXPECT_FLOAT_EQ(normalized_parameter_value(4, processor.program), 0.1f);
    EXPECT_EQ(normalized_parameter_value(5, processor.program), body_frequency_before);
}

}  // namespace
}  // namespace veltrane::plugin
