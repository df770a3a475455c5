#pragma once
// One in-process plug-in instance whose processor plays the test signal 16 ms at a time, so an editor built on
// its session has moving meters; and the raster thread count the editor benchmarks draw with.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugin/tests/processing_fixture.h"

namespace veltrane::bench {

inline constexpr double kTickSeconds = 0.016;

// The repetitions' smallest figure, reported beside the median: the run least disturbed by the machine.
inline double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
inline constexpr int kRate = 48000;
inline constexpr int kTickFrames = kRate * 16 / 1000;

// VELTRANE_RASTER_THREADS, 2 when it is not set.
inline std::size_t raster_threads_asked() {
    const char* value = std::getenv("VELTRANE_RASTER_THREADS");
    return value != nullptr && std::atoi(value) > 0 ? static_cast<std::size_t>(std::atoi(value)) : 2;
}

class PlayingInstance {
public:
    PlayingInstance() {
        vst3::SpeakerArrangement in = vst3::kStereo;
        vst3::SpeakerArrangement out = vst3::kStereo;
        processor().setBusArrangements(&in, 1, &out, 1);
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kTickFrames, kRate};
        processor().setupProcessing(setup);
        component_->setActive(1);
        processor().setProcessing(1);
    }
    ~PlayingInstance() { processor().setProcessing(0); }
    PlayingInstance(const PlayingInstance&) = delete;
    PlayingInstance& operator=(const PlayingInstance&) = delete;

    plugin::PluginComponent& component() { return *component_; }

    // The processor's 16 ms of audio, which feed the meters: the host's work, not the editor's.
    void play_tick() {
        buffers_.fill_input(kTickFrames, position_);
        buffers_.data.numSamples = kTickFrames;
        processor().process(buffers_.data);
        position_ += kTickFrames;
    }

private:
    vst3::IAudioProcessor& processor() { return *component_; }

    plugin::testing::OwnedComponent component_{plugin::build_plugin_component()};
    plugin::testing::BlockBuffers buffers_{kTickFrames};
    std::int64_t position_ = 0;
};

}  // namespace veltrane::bench
