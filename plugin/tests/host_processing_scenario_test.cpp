// A host's whole processing run through the built bundle, in the order Linux hosts call: load, create,
// initialise, connect, exchange state, set up, process a few hundred blocks with automation, tear down and
// unload. The output must equal the reference loop's. Also: a host queue that throws breaks the processor lock.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_stream.h"
#include "plugin/tests/loaded_plugin.h"
#include "plugin/tests/processing_fixture.h"
#include "plugin/tests/reference_player.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;
using testing::BlockBuffers;
using testing::HostPoint;
using testing::ReferencePlayer;
using testing::test_signal;

class HostProcessingScenario : public LoadedPlugin {
protected:
    // Creation, initialisation, the handler and the state exchange, as hosts begin.
    void open_instance() {
        component_ = create<IComponent>(kIComponentIid);
        ASSERT_TRUE(component_);
        ASSERT_EQ(component_->initialize(nullptr), kResultOk);
        // The controller is queried from the component itself, so both interfaces belong to one
        // object, and `initialize` must succeed a second time through the other interface.
        controller_ = query_interface<IEditController>(component_.get(), kIEditControllerIid);
        ASSERT_TRUE(controller_);
        ASSERT_EQ(controller_->initialize(nullptr), kResultOk);
        TUID controller_class{};
        // The refusal tells the host that there is no separate controller class to create.
        EXPECT_EQ(component_->getControllerClassId(controller_class), kResultFalse);
        ASSERT_EQ(controller_->setComponentHandler(&handler_), kResultOk);
        MockStream state;
        ASSERT_EQ(component_->getState(&state), kResultOk);
        ASSERT_EQ(controller_->setComponentState(&state), kResultOk);
        processor_ = query_interface<IAudioProcessor>(component_.get(), kIAudioProcessorIid);
        ASSERT_TRUE(processor_);
    }

    // The order matters: VST3 wants the arrangement and the setup settled before the component is
    // made active, and processing starts last. `max_block` is the upper limit for `numSamples` in
    // later `process` calls.
    void start(int max_block) {
        SpeakerArrangement in = kStereo;
        SpeakerArrangement out = kStereo;
        ASSERT_EQ(processor_->setBusArrangements(&in, 1, &out, 1), kResultTrue);
        ProcessSetup setup{kRealtime, kSample32, max_block, 48000.0};
        ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component_->activateBus(kAudio, kInput, 0, 1), kResultOk);
        ASSERT_EQ(component_->activateBus(kAudio, kOutput, 0, 1), kResultOk);
        ASSERT_EQ(component_->setActive(1), kResultOk);
        ASSERT_EQ(processor_->setProcessing(1), kResultOk);
    }

    // Undoes `start` and `open_instance` in reverse. The processor and controller references go
    // first, so the component's release can reach 0, and the factory goes before the module that
    // holds its code.
    void close_instance() {
        EXPECT_EQ(processor_->setProcessing(0), kResultOk);
        EXPECT_EQ(component_->setActive(0), kResultOk);
        EXPECT_EQ(controller_->setComponentHandler(nullptr), kResultOk);
        EXPECT_EQ(controller_->terminate(), kResultOk);
        EXPECT_EQ(component_->terminate(), kResultOk);
        processor_.release();
        controller_.release();
        EXPECT_EQ(component_.release(), 0u);
        EXPECT_EQ(handler_.held(), 0);
        factory_.release();
        EXPECT_TRUE(module_->close());
    }

    // Declared before the interface references, so it is destroyed after them and outlives the
    // pointer the plug-in holds.
    MockComponentHandler handler_;
    Ref<IComponent> component_;
    Ref<IEditController> controller_;
    Ref<IAudioProcessor> processor_;
};

TEST_F(HostProcessingScenario, HundredsOfAutomatedBlocksMatchTheReference) {
    open_instance();
    start(256);
    ReferencePlayer reference(48000, default_program());
    BlockBuffers buffers(256);
    const ParamID ids[] = {4, 20, 34, 39};
    // `changes` is given pointers to these queues, so the vector is sized once and must not grow
    // while they are in use.
    std::vector<MockParamValueQueue> queues(4);
    // The fixed seed repeats the same run each time, so a failing block and frame can be found
    // again.
    std::mt19937 random(99);
    std::int64_t position = 0;

    for (int block = 0; block < 300; ++block) {
        // Between 1 and 256 frames, never above the maximum given to `start`.
        const int frames = 1 + static_cast<int>(random() % 256);
        buffers.changes.clear();
        std::vector<std::vector<HostPoint>> points(4);
        std::vector<float> before(4);
        for (std::size_t q = 0; q < 4; ++q) {
            // One parameter is automated per block, in turn: block 0 moves id 4, block 1 id 20,
            // block 2 id 34, block 3 id 39, and block 4 id 4 again.
            if (block % 4 != static_cast<int>(q)) continue;
            queues[q].clear();
            queues[q].id = ids[q];
            const int offset = static_cast<int>(random() % frames);
            const double value = std::uniform_real_distribution<double>(0.0, 1.0)(random);
            queues[q].add(offset, value);
            points[q].push_back({offset, value});
            buffers.changes.add(&queues[q]);
            // Has to be read before the reference plays this block, since `automate` needs the
            // value from which the block's change starts.
            before[q] = normalized_parameter_value(ids[q], reference.program());
        }
        buffers.data.numSamples = frames;
        buffers.fill_input(frames, position);
        ASSERT_EQ(processor_->process(buffers.data), kResultOk);
        for (int t = 0; t < frames; ++t) {
            for (std::size_t q = 0; q < 4; ++q) {
                // Runs before the frame is computed, so a change at offset `t` is already heard in
                // frame `t`.
                if (!points[q].empty()) reference.automate(ids[q], points[q], before[q], t);
            }
            const StereoFrame expected = reference.frame({test_signal(0, position + t), test_signal(1, position + t)});
            // Compares bits, not values: no rounding difference is allowed, and 0.0 and -0.0 count
            // as different.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(buffers.output_left[static_cast<std::size_t>(t)]),
                      std::bit_cast<std::uint32_t>(expected.left))
                << "block " << block << ", frame " << t;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(buffers.output_right[static_cast<std::size_t>(t)]),
                      std::bit_cast<std::uint32_t>(expected.right))
                << "block " << block << ", frame " << t;
        }
        // Keeps the test signal continuous across blocks of different lengths.
        position += frames;
    }
    close_instance();
}

TEST_F(HostProcessingScenario, ThrowingHostQueueBreaksTheProcessorLock) {
    open_instance();
    start(256);
    BlockBuffers buffers(256);
    MockParamValueQueue queue;
    queue.id = 4;
    queue.add(0, 0.5);
    queue.throw_on_get_point = true;
    buffers.changes.add(&queue);
    buffers.data.numSamples = 128;
    // The exception must end inside `process` and reach the host as a result code.
    EXPECT_EQ(processor_->process(buffers.data), kResultFalse);

    // With the throwing queue gone, the next refusal can only come from the state the first
    // failure left behind.
    buffers.changes.clear();
    // The output is filled with 7 so that a 0 afterwards proves the refused call still wrote
    // silence.
    std::fill(buffers.output_left.begin(), buffers.output_left.end(), 7.0f);
    buffers.fill_input(128, 0);
    EXPECT_EQ(processor_->process(buffers.data), kResultFalse);
    EXPECT_EQ(buffers.output_left[0], 0.0f);
    // One bit for each silent channel: 1 for left plus 2 for right.
    EXPECT_EQ(buffers.output_bus.silenceFlags, 3u);

    EXPECT_EQ(processor_->setProcessing(0), kResultOk);
    EXPECT_EQ(component_->setActive(0), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
    // Stopping does not repair the lock: a new setup and a new activation are both refused.
    EXPECT_EQ(processor_->setupProcessing(setup), kResultFalse);
    EXPECT_EQ(component_->setActive(1), kResultFalse);
    // Stops and deactivates a second time, which must succeed on an instance that is already
    // stopped.
    close_instance();
}

}  // namespace
}  // namespace veltrane::plugin::test_host
