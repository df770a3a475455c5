#pragma once
// A component built in this process, where tests can reach its session and processor lock, with buffers
// for its blocks that are set up once, so that nothing a block needs is allocated while it runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/component/plugin_component.h"
#include "plugin/tests/host/mock_parameter_changes.h"

namespace veltrane::plugin::testing {

struct ComponentReleaser {
    void operator()(PluginComponent* component) const { component->release(); }
};
using OwnedComponent = std::unique_ptr<PluginComponent, ComponentReleaser>;

// A deterministic stereo test signal: two detuned tones with a little noise, loud enough to make the
// dynamics and the limiter work.
inline float test_signal(int channel, std::int64_t frame) {
    std::uint32_t noise = static_cast<std::uint32_t>(frame) * 1664525u + 1013904223u + static_cast<std::uint32_t>(channel);
    noise ^= noise >> 13;
    const double tone = std::sin(0.031 * static_cast<double>(frame) + channel) +
                        0.5 * std::sin(0.0071 * static_cast<double>(frame) * (1 + channel));
    return static_cast<float>(0.45 * tone + 0.05 * (static_cast<double>(noise % 2001) / 1000.0 - 1.0));
}

// The host's side of blocks: input and output buses over buffers of `capacity` frames per channel.
struct BlockBuffers {
    explicit BlockBuffers(int capacity)
        : input_left(static_cast<std::size_t>(capacity)),
          input_right(static_cast<std::size_t>(capacity)),
          output_left(static_cast<std::size_t>(capacity)),
          output_right(static_cast<std::size_t>(capacity)) {
        input_channels = {input_left.data(), input_right.data()};
        output_channels = {output_left.data(), output_right.data()};
        input_bus.numChannels = 2;
        input_bus.channelBuffers32 = input_channels.data();
        output_bus.numChannels = 2;
        output_bus.channelBuffers32 = output_channels.data();
        data.processMode = vst3::kRealtime;
        data.symbolicSampleSize = vst3::kSample32;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input_bus;
        data.outputs = &output_bus;
        data.inputParameterChanges = &changes;
    }

    // The next `frames` of the test signal from `position` on, into the input channels.
    void fill_input(int frames, std::int64_t position) {
        for (int i = 0; i < frames; ++i) {
            input_left[static_cast<std::size_t>(i)] = test_signal(0, position + i);
            input_right[static_cast<std::size_t>(i)] = test_signal(1, position + i);
        }
    }

    // Silence in the input channels for `frames`.
    void silence_input(int frames) {
        std::fill_n(input_left.begin(), frames, 0.0f);
        std::fill_n(input_right.begin(), frames, 0.0f);
    }
    // A process context whose transport plays or is stopped.
    void transport(bool playing) {
        context.state = playing ? vst3::kProcessContextPlaying : 0u;
        data.processContext = &context;
    }

    // Output written into the input buffers.
    void process_in_place() { output_channels = input_channels; }
    // One input channel, as a host with a mono input bus hands it.
    void mono_input() { input_bus.numChannels = 1; }

    std::vector<float> input_left, input_right, output_left, output_right;
    std::array<float*, 2> input_channels{};
    std::array<float*, 2> output_channels{};
    vst3::AudioBusBuffers input_bus{};
    vst3::AudioBusBuffers output_bus{};
    test_host::MockParameterChanges changes;
    vst3::ProcessContext context{};
    vst3::ProcessData data{};
};

// Configures `component` as a host does before processing: arrangements, set-up, activation.
inline void start_processing(vst3::IAudioProcessor& processor, vst3::IComponent& component, double rate,
                             int max_block, vst3::SpeakerArrangement input = vst3::kStereo) {
    vst3::SpeakerArrangement in = input;
    vst3::SpeakerArrangement out = vst3::kStereo;
    ASSERT_EQ(processor.setBusArrangements(&in, 1, &out, 1), vst3::kResultTrue);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, max_block, rate};
    ASSERT_EQ(processor.setupProcessing(setup), vst3::kResultOk);
    ASSERT_EQ(component.setActive(1), vst3::kResultOk);
    ASSERT_EQ(processor.setProcessing(1), vst3::kResultOk);
}

class InProcessComponent : public ::testing::Test {
protected:
    vst3::IAudioProcessor& processor() { return *component_; }
    vst3::IComponent& as_component() { return *component_; }
    PluginSession& session() { return *component_->session(); }

    OwnedComponent component_{build_plugin_component()};
};

}  // namespace veltrane::plugin::testing
