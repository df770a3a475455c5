// Set-up, buses and activation of a component, called as a host does before and between processing runs.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "plugin/text/host_text.h"
#include "plugin/tests/processing_fixture.h"

namespace veltrane::plugin {
namespace {

using namespace testing;
using namespace vst3;

// These tests drive one freshly built component through the calls a host makes outside a block,
// and check each result code together with the state that can be read back. Limits, refusals and
// bus layouts are judged through the tail, the latency, the session's rate and the bus queries, so
// a refused call that still changed something shows up. The last test compares the audio of two
// components fed the same signal, since a reset can only be heard in the output. The fixture
// builds a new component for each test, so no set-up carries over.
class ProcessorSetupSlots : public InProcessComponent {};

// The accepted range is 1 to 131072 frames and 8000 to 384000 Hz, both ends included, and each
// refused case lies just outside one end. The component is never activated here, so a refusal
// comes from the values alone.
TEST_F(ProcessorSetupSlots, BlockSizeAndRateLimits) {
    struct Case {
        int32 max_block;
        double rate;
        tresult expected;
    };
    // NaN needs its own case because each ordered comparison with it is false: a check written as
    // "below the minimum or above the maximum" would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c : {Case{0, 48000.0, kInvalidArgument}, Case{131073, 48000.0, kInvalidArgument},
                         Case{512, 7999.9, kInvalidArgument}, Case{512, 384000.1, kInvalidArgument},
                         Case{512, nan, kInvalidArgument}, Case{-1, 48000.0, kInvalidArgument},
                         Case{131072, 384000.0, kResultOk}, Case{1, 8000.0, kResultOk}}) {
        ProcessSetup setup{kRealtime, kSample32, c.max_block, c.rate};
        EXPECT_EQ(processor().setupProcessing(setup), c.expected) << c.max_block << " frames at " << c.rate;
    }
}

TEST_F(ProcessorSetupSlots, RateIsRoundedAndGivesTheTail) {
    // Before any set-up the tail equals 384 frames, the latency, plus 24000, half of 48000.
    EXPECT_EQ(processor().getTailSamples(), 24384u);
    ProcessSetup setup{kRealtime, kSample32, 512, 44100.5};
    ASSERT_EQ(processor().setupProcessing(setup), kResultOk);
    // 44100.5 rounds to 44101, and half of that, cut to 22050, plus 384 gives 22434. A rate of
    // 44100 would give the same tail, so only the session's rate proves the rounding.
    EXPECT_EQ(processor().getTailSamples(), 22434u);
    EXPECT_EQ(session().taps->rate.load(), 44101u);
}

TEST_F(ProcessorSetupSlots, RefusedSetupChangesNothing) {
    // At 96000 Hz the tail would be 48000 + 384 = 48384, so an unchanged 24384 shows that the rate
    // was not taken over before the sample size was refused.
    ProcessSetup doubles{kRealtime, kSample64, 256, 96000.0};
    EXPECT_EQ(processor().setupProcessing(doubles), kResultFalse);
    EXPECT_EQ(processor().getTailSamples(), 24384u);

    // The second refusal has another cause: these values are valid, but set-up is not accepted
    // while the component is active.
    ASSERT_EQ(as_component().setActive(1), kResultOk);
    ProcessSetup valid{kRealtime, kSample32, 256, 96000.0};
    EXPECT_EQ(processor().setupProcessing(valid), kInvalidArgument);
    EXPECT_EQ(processor().getTailSamples(), 24384u);
    // The block size is still the first one: 8192 frames pass the size check.
    BlockBuffers buffers(8192);
    // Had either refused set-up stored its 256 frames, a block of 8192 would be over the limit.
    buffers.data.numSamples = 8192;
    EXPECT_EQ(processor().process(buffers.data), kResultOk);
}

TEST_F(ProcessorSetupSlots, SampleSizeLatencyAndBusCounts) {
    EXPECT_EQ(processor().canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor().canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(processor().getLatencySamples(), 384u);
    ASSERT_EQ(component_->setParamNormalized(38, 1.0), kResultOk);  // Bypass on
    // The latency stays the same with bypass on, so a host's delay compensation does not have to
    // change when bypass is switched.
    EXPECT_EQ(processor().getLatencySamples(), 384u);

    EXPECT_EQ(as_component().getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(as_component().getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(as_component().getBusCount(kEvent, kInput), 0);
    // Directions other than input and output count no buses, on both sides of the valid pair; a
    // direction used as an index unchecked would read outside a table here.
    EXPECT_EQ(as_component().getBusCount(kAudio, 2), 0);
    EXPECT_EQ(as_component().getBusCount(kAudio, -1), 0);
    BusInfo info{};
    EXPECT_EQ(as_component().getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);
    EXPECT_EQ(as_component().getBusInfo(kEvent, kOutput, 0, info), kInvalidArgument);
    RoutingInfo routing{};
    EXPECT_EQ(as_component().getRoutingInfo(routing, routing), kNotImplemented);
    // Each of these calls has one wrong argument: a bus index past the only bus, a media type
    // without buses, then an unknown direction.
    EXPECT_EQ(as_component().activateBus(kAudio, kOutput, 1, 0), kInvalidArgument);
    EXPECT_EQ(as_component().activateBus(kEvent, kOutput, 0, 0), kInvalidArgument);
    EXPECT_EQ(as_component().activateBus(kAudio, 2, 0, 0), kInvalidArgument);
}

// Builds a string up to the terminating zero, so that comparisons look at the text and not at the
// array's address.
std::u16string bus_name(const BusInfo& info) { return std::u16string(info.name); }

TEST_F(ProcessorSetupSlots, MonoInputArrangement) {
    BusInfo output{};
    ASSERT_EQ(as_component().getBusInfo(kAudio, kOutput, 0, output), kResultOk);
    EXPECT_EQ(output.channelCount, 2);
    EXPECT_EQ(bus_name(output), u"Stereo");
    EXPECT_EQ(output.direction, kOutput);
    EXPECT_EQ(output.busType, kMain);
    EXPECT_EQ(output.flags, kDefaultActive);

    SpeakerArrangement in = kMono;
    SpeakerArrangement out = kStereo;
    // The layout is changed while the component is inactive, and the bus info read afterwards must
    // follow it in both channel count and name.
    ASSERT_EQ(processor().setBusArrangements(&in, 1, &out, 1), kResultTrue);
    BusInfo input{};
    ASSERT_EQ(as_component().getBusInfo(kAudio, kInput, 0, input), kResultOk);
    EXPECT_EQ(input.channelCount, 1);
    EXPECT_EQ(bus_name(input), u"Mono");
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(processor().getBusArrangement(kInput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, kMono);
    ASSERT_EQ(processor().getBusArrangement(kOutput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, kStereo);
    EXPECT_EQ(processor().getBusArrangement(kOutput, 1, arrangement), kInvalidArgument);
    EXPECT_EQ(processor().getBusArrangement(2, 0, arrangement), kInvalidArgument);

    // Refused layouts keep the mono input.
    constexpr SpeakerArrangement k51 = 0x3f;
    SpeakerArrangement two_inputs[] = {kStereo, kStereo};
    SpeakerArrangement mono_out = kMono;
    SpeakerArrangement surround = k51;
    EXPECT_EQ(processor().setBusArrangements(two_inputs, 2, &out, 1), kResultFalse);
    // Only the first entry of two_inputs counts here, a stereo input that is fine by itself, so
    // the mono output is what causes the refusal.
    EXPECT_EQ(processor().setBusArrangements(two_inputs, 1, &mono_out, 1), kResultFalse);
    EXPECT_EQ(processor().setBusArrangements(&surround, 1, &out, 1), kResultFalse);
    EXPECT_EQ(processor().setBusArrangements(nullptr, 1, &out, 1), kResultFalse);
    EXPECT_EQ(processor().setBusArrangements(&in, 1, nullptr, 1), kResultFalse);
    // Some of the refused calls offered a stereo input, so a call that stored its input before
    // checking the rest would read back as stereo here.
    ASSERT_EQ(processor().getBusArrangement(kInput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, kMono);
}

// Runs `blocks` blocks of the test signal through `component` and returns the output, left then right.
std::vector<float> run_blocks(PluginComponent& component, int blocks, std::int64_t& position, BlockBuffers& buffers) {
    std::vector<float> output;
    for (int b = 0; b < blocks; ++b) {
        buffers.data.numSamples = 256;
        buffers.fill_input(256, position);
        // The caller's position moves on with each block, so a later call continues the signal
        // where this one stopped.
        position += 256;
        EXPECT_EQ(component.process(buffers.data), kResultOk);
        // The samples are copied out after each block because the next one overwrites the buffers.
        // The result alternates 256 left and 256 right frames.
        output.insert(output.end(), buffers.output_left.begin(), buffers.output_left.begin() + 256);
        output.insert(output.end(), buffers.output_right.begin(), buffers.output_right.begin() + 256);
    }
    return output;
}

TEST_F(ProcessorSetupSlots, ActivatingTwiceResetsOnce) {
    // The twin gets the same set-up and signal but none of the extra calls, so it shows what an
    // undisturbed component puts out.
    OwnedComponent twin(build_plugin_component());
    start_processing(processor(), as_component(), 48000.0, 256);
    start_processing(*twin, *twin, 48000.0, 256);
    BlockBuffers buffers(256);
    std::int64_t position = 0, twin_position = 0;
    const std::vector<float> first = run_blocks(*component_, 8, position, buffers);
    // Both components can share the buffers: one run ends before the other begins, and each block
    // refills its input first. Separate positions give both of them frames 0 to 2047.
    EXPECT_EQ(first, run_blocks(*twin, 8, twin_position, buffers));

    EXPECT_EQ(as_component().setActive(1), kResultOk);  // already active: no reset
    EXPECT_EQ(run_blocks(*component_, 8, position, buffers), run_blocks(*twin, 8, twin_position, buffers));

    // Stopping while the lock is free resets: the output differs from the twin's from then on.
    EXPECT_EQ(processor().setProcessing(0), kResultOk);
    // Both get frames 4096 to 4607, but only the twin still carries the history of the earlier
    // blocks. The component is still active, so its blocks return kResultOk even after
    // setProcessing(0).
    EXPECT_NE(run_blocks(*component_, 2, position, buffers), run_blocks(*twin, 2, twin_position, buffers));
}

}  // namespace
}  // namespace veltrane::plugin
