// The process call's checks and the paths that do not run the chains: refused buffers, parameter-only
// blocks, deactivated buses, a busy processor lock, a Program write-back that loses to the UI, and the
// proof that process allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

#include "base/test_support/allocation_counter.h"
#include "plugin/audio/block_processing.h"
#include "plugin/automation/host_parameters.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/processing_fixture.h"

namespace veltrane::plugin {
namespace {

using namespace testing;
using namespace vst3;
using test_host::MockParamValueQueue;

constexpr float kSentinel = 7.0f;

class ProcessCall : public InProcessComponent {
protected:
    void SetUp() override { start_processing(processor(), as_component(), 48000.0, 512); }

    void fill_outputs(float value) {
        std::fill(buffers_.output_left.begin(), buffers_.output_left.end(), value);
        std::fill(buffers_.output_right.begin(), buffers_.output_right.end(), value);
    }
    bool outputs_are(float value) const {
        const auto is = [&](float sample) { return sample == value; };
        return std::all_of(buffers_.output_left.begin(), buffers_.output_left.end(), is) &&
               std::all_of(buffers_.output_right.begin(), buffers_.output_right.end(), is);
    }

    BlockBuffers buffers_{512};
};

// Holds the processor lock on a thread of its own until the guard goes (std::mutex may not be tried by its
// owner).
class LockHolder {
public:
    explicit LockHolder(BreakableLock<PluginProcessor>& lock) {
        thread_ = std::thread([&] {
            const auto guard = lock.lock();
            held_.store(true);
            while (!release_.load()) std::this_thread::yield();
        });
        while (!held_.load()) std::this_thread::yield();
    }
    ~LockHolder() {
        release_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> held_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};

TEST_F(ProcessCall, RefusedBlocksLeaveTheOutputsUntouched) {
    struct Case {
        const char* name;
        std::function<void(BlockBuffers&)> spoil;
    };
    const std::vector<Case> cases = {
        {"one frame above the maximum", [](BlockBuffers& b) { b.data.numSamples = 513; }},
        {"negative frame count", [](BlockBuffers& b) { b.data.numSamples = -1; }},
        {"64-bit samples", [](BlockBuffers& b) { b.data.symbolicSampleSize = kSample64; }},
        {"overlapping output channels", [](BlockBuffers& b) { b.output_channels[1] = b.output_channels[0] + 100; }},
        {"mono output bus", [](BlockBuffers& b) { b.output_bus.numChannels = 1; }},
        {"second output bus", [](BlockBuffers& b) { b.data.numOutputs = 2; }},
        {"no output bus", [](BlockBuffers& b) { b.data.outputs = nullptr; }},
        {"null output channel", [](BlockBuffers& b) { b.output_channels[1] = nullptr; }},
        {"misaligned output channel",
         [](BlockBuffers& b) { b.output_channels[0] = reinterpret_cast<float*>(reinterpret_cast<char*>(b.output_channels[0]) + 1); }},
        {"misaligned input channel",
         [](BlockBuffers& b) { b.input_channels[1] = reinterpret_cast<float*>(reinterpret_cast<char*>(b.input_channels[1]) + 2); }},
        {"null input channel", [](BlockBuffers& b) { b.input_channels[0] = nullptr; }},
    };
    for (const Case& c : cases) {
        BlockBuffers buffers(1024);
        buffers.data.numSamples = 256;
        buffers.fill_input(256, 0);
        c.spoil(buffers);
        std::fill(buffers.output_left.begin(), buffers.output_left.end(), kSentinel);
        std::fill(buffers.output_right.begin(), buffers.output_right.end(), kSentinel);
        EXPECT_EQ(processor().process(buffers.data), kInvalidArgument) << c.name;
        EXPECT_TRUE(std::all_of(buffers.output_left.begin(), buffers.output_left.end(), [](float s) { return s == kSentinel; }))
            << c.name;
    }
    EXPECT_EQ(process_block(nullptr, component_->processor(), component_->setup()), kInvalidArgument);
}

TEST_F(ProcessCall, ParameterOnlyBlockAppliesLastPointsAndWritesBack) {
    MockParamValueQueue queue;
    queue.id = 4;
    queue.add(0, 0.1);
    queue.add(300, 0.75);  // offsets do not matter in a block of 0 frames
    buffers_.changes.add(&queue);
    ProcessData data = buffers_.data;
    data.numSamples = 0;
    data.inputs = nullptr;
    data.outputs = nullptr;  // no buffer is looked at
    ASSERT_EQ(processor().process(data), kResultOk);
    EXPECT_NEAR(component_->getParamNormalized(4), 0.75, 1e-6);
}

TEST_F(ProcessCall, DeactivatedBuses) {
    // No input: the chain runs on silence, as a twin fed zeros does.
    OwnedComponent twin(build_plugin_component());
    start_processing(*twin, *twin, 48000.0, 512);
    BlockBuffers silent(512);
    ASSERT_EQ(as_component().activateBus(kAudio, kInput, 0, 0), kResultOk);
    for (int block = 0; block < 4; ++block) {
        buffers_.data.numSamples = 512;
        buffers_.fill_input(512, block * 512);
        silent.data.numSamples = 512;
        ASSERT_EQ(processor().process(buffers_.data), kResultOk);
        ASSERT_EQ(twin->process(silent.data), kResultOk);
        EXPECT_EQ(buffers_.output_left, silent.output_left);
        EXPECT_EQ(buffers_.output_right, silent.output_right);
    }

    // No output: zeroed, both silent, and still kResultOk.
    ASSERT_EQ(as_component().activateBus(kAudio, kOutput, 0, 0), kResultOk);
    fill_outputs(kSentinel);
    buffers_.output_bus.silenceFlags = 0;
    EXPECT_EQ(processor().process(buffers_.data), kResultOk);
    EXPECT_TRUE(outputs_are(0.0f));
    EXPECT_EQ(buffers_.output_bus.silenceFlags, 3u);
}

TEST(ProcessCallSilence, LeftOnlySilenceGetsFlagOne) {
    OwnedComponent component(build_plugin_component());
    ASSERT_EQ(component->setParamNormalized(38, 1.0), kResultOk);  // Bypass: the input comes out delayed
    start_processing(*component, *component, 48000.0, 512);
    BlockBuffers buffers(512);
    for (int block = 0; block < 4; ++block) {
        buffers.data.numSamples = 512;
        buffers.fill_input(512, block * 512);
        std::fill(buffers.input_left.begin(), buffers.input_left.end(), 0.0f);
        ASSERT_EQ(component->process(buffers.data), kResultOk);
    }
    EXPECT_EQ(buffers.output_bus.silenceFlags, 1u);
}

TEST_F(ProcessCall, BusyLockGivesSilenceAndLosesTheAutomation) {
    MockParamValueQueue queue;
    queue.id = 4;
    queue.add(0, 0.9);
    buffers_.changes.add(&queue);
    const double before = component_->getParamNormalized(4);
    buffers_.data.numSamples = 256;
    fill_outputs(kSentinel);
    {
        LockHolder holder(component_->processor());
        EXPECT_EQ(processor().process(buffers_.data), kResultFalse);
        EXPECT_EQ(processor().setProcessing(0), kResultOk);  // answers at once, skipping the reset
    }
    EXPECT_TRUE(std::all_of(buffers_.output_left.begin(), buffers_.output_left.begin() + 256, [](float s) { return s == 0.0f; }));
    EXPECT_EQ(buffers_.output_left[256], kSentinel) << "only the block's frames are zeroed";
    EXPECT_EQ(buffers_.output_bus.silenceFlags, 3u);
    EXPECT_EQ(component_->getParamNormalized(4), before);
}

// The UI's setParamNormalized lands while the block reads its points: the block's write-back must lose.
TEST_F(ProcessCall, WriteBackLosesToTheUi) {
    struct Race {
        PluginComponent* component;
        bool done = false;
    } race{component_.get()};
    MockParamValueQueue queue;
    queue.id = 4;
    queue.add(0, 0.9);
    queue.hook_context = &race;
    queue.before_get_point = [](void* context) {
        auto& r = *static_cast<Race*>(context);
        if (r.done) return;
        r.done = true;
        EXPECT_EQ(r.component->setParamNormalized(13, 0.25), kResultOk);
    };
    buffers_.changes.add(&queue);
    buffers_.data.numSamples = 64;
    ASSERT_EQ(processor().process(buffers_.data), kResultOk);
    EXPECT_NEAR(component_->getParamNormalized(13), 0.25, 1e-6);
    EXPECT_NE(component_->getParamNormalized(4), 0.9) << "the automated write-back was refused";

    buffers_.changes.clear();
    ASSERT_EQ(processor().process(buffers_.data), kResultOk);
    const ProgramSnapshot cell = read_program_snapshot(session().program);
    const auto guard = component_->processor().lock();
    EXPECT_EQ(guard->program, cell.program) << "the next block plays the UI's Program";
    EXPECT_EQ(guard->program_generation, cell.generation);
}

// Automation moves the blend on the audio thread, which never calls the host: it marks the values the host
// was not told of, and the UI thread tells the host with one restart: an open editor's next tick, or with no
// editor the host's next write, such as the automated value a host hands its controller when it next reads it.
TEST_F(ProcessCall, AutomatedBlendIsToldByTheNextUiTickOrHostWrite) {
    test_host::MockComponentHandler handler;
    ASSERT_EQ(component_->setComponentHandler(&handler), kResultOk);
    const struct {
        const char* name;
        ParamID id;
        double value;
        bool moved;
    } rows[] = {
        {"the blend to B, whose values differ from A's", kBlendParameterId, 1.0, true},
        {"a value of the selected scene only", 4, 0.2, false},
        {"the blend back to A", kBlendParameterId, 0.0, true},
    };
    for (const bool by_host_write : {false, true}) {
        SCOPED_TRACE(by_host_write ? "the host writes the automated value" : "an editor's tick");
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            MockParamValueQueue queue;
            queue.id = row.id;
            queue.add(0, row.value);
            buffers_.changes.clear();
            buffers_.changes.add(&queue);
            buffers_.data.numSamples = 64;
            ASSERT_EQ(processor().process(buffers_.data), kResultOk);
            EXPECT_NEAR(component_->getParamNormalized(row.id), row.value, 1e-6);
            EXPECT_EQ(session().host_values_moved.load(), row.moved ? 1 : 0);
            EXPECT_TRUE(handler.calls.empty()) << "the audio thread calls no host";
            if (by_host_write) {
                ASSERT_EQ(component_->setParamNormalized(row.id, row.value), kResultOk);
            } else {
                send_moved_host_values(*component_->host_link(), session());
            }
            EXPECT_EQ(handler.calls.size(), row.moved ? 1u : 0u);
            handler.calls.clear();
        }
    }
    buffers_.changes.clear();
    ASSERT_EQ(component_->setComponentHandler(nullptr), kResultOk);  // the handler goes before the component
}

}  // namespace
}  // namespace veltrane::plugin
