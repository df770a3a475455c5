// Set-up calls on the UI thread while the audio thread processes, as a careless host makes them. The fields
// process reads without the lock are atomics, so under ThreadSanitizer this is a clean race: every block is
// checked against the old or the new value, and no block waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin/tests/processing_fixture.h"

namespace veltrane::plugin {
namespace {

using namespace testing;
using namespace vst3;

TEST(ProcessingThreads, SetUpCallsAgainstProcessing) {
    OwnedComponent component(build_plugin_component());
    start_processing(*component, *component, 48000.0, 512);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        BlockBuffers buffers(512);
        while (!stop.load()) {
            buffers.data.numSamples = 64 + blocks.load() % 448;
            buffers.fill_input(buffers.data.numSamples, 0);
            const tresult result = component->process(buffers.data);
            EXPECT_TRUE(result == kResultOk || result == kResultFalse || result == kInvalidArgument) << result;
            blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < 40; ++round) {
        SpeakerArrangement in = round % 2 == 0 ? kMono : kStereo;
        SpeakerArrangement out = kStereo;
        EXPECT_EQ(component->setBusArrangements(&in, 1, &out, 1), kResultTrue);
        EXPECT_EQ(component->activateBus(kAudio, round % 3 == 0 ? kInput : kOutput, 0, round % 2), kResultOk);
        EXPECT_EQ(component->setProcessing(0), kResultOk);
        EXPECT_EQ(component->setActive(0), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, 256 + 256 * (round % 2), round % 2 == 0 ? 44100.0 : 48000.0};
        EXPECT_EQ(component->setupProcessing(setup), kResultOk);
        EXPECT_EQ(component->setActive(1), kResultOk);
        EXPECT_EQ(component->setProcessing(1), kResultOk);
        EXPECT_EQ(component->setParamNormalized(4, (round % 10) / 10.0), kResultOk);
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(blocks.load(), 0);
}

}  // namespace
}  // namespace veltrane::plugin
