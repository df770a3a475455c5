// The plug-in's process call as a host drives it through the built bundle: 512-frame blocks at 48 kHz with
// the first factory program (scene A "Silk Radio") loaded from getProgramData, on loud material. Reported
// as CPU time per block over the block's real-time budget (512 / 48000 s; target ≤ 2 % on one core). Its peer
// in the same run: a MixbusProcessor with the same Patch fed the same blocks frame by frame through
// process_monitored_frame (target: the plug-in within 1.1× of it). A second plug-in case automates three
// parameters with one point per 64 frames, reported without a target.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/loud_material.h"
#include "core/mixbus/factory_presets.h"
#include "core/mixbus/mixbus_processor.h"
#include "plugin/vst3/component.h"
#include "plugin/vst3/units.h"
#include "plugin/tests/host/mock_parameter_changes.h"
#include "plugin/tests/host/mock_stream.h"
#include "plugin/tests/host/plugin_test_host.h"

namespace {

using namespace veltrane;
using namespace veltrane::plugin::test_host;
namespace vst3 = veltrane::vst3;

constexpr int kBlock = 512;
constexpr double kBlockSeconds = static_cast<double>(kBlock) / kRate;

struct Planar {
    std::vector<float> left, right;
};

Planar planar_material() {
    const std::vector<StereoFrame> frames = loud_material(2);
    Planar planar;
    for (const StereoFrame& frame : frames) {
        planar.left.push_back(frame.left);
        planar.right.push_back(frame.right);
    }
    return planar;
}

void report_budget(benchmark::State& state) {
    // CPU seconds per block over the block's duration.
    state.counters["budget_fraction"] =
        benchmark::Counter(kBlockSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void plugin_blocks(benchmark::State& state, bool automate) {
    static const Planar material = planar_material();
    auto loaded = PluginModule::load(std::filesystem::path(VELTRANE_BINARY_DIR) / "bin/Veltrane.vst3");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    std::unique_ptr<PluginModule> module = std::move(loaded.value());
    {
        void* object = nullptr;
        module->factory()->createInstance(vst3::kVeltraneClassId.tuid(), vst3::kIComponentIid.tuid(), &object);
        Ref<vst3::IComponent> component(static_cast<vst3::IComponent*>(object));
        auto processor = query_interface<vst3::IAudioProcessor>(component.get(), vst3::kIAudioProcessorIid);
        auto programs = query_interface<vst3::IProgramListData>(component.get(), vst3::kIProgramListDataIid);
        MockStream program;
        programs->getProgramData(0, 0, &program);
        component->setState(&program);
        vst3::SpeakerArrangement in = vst3::kStereo, out = vst3::kStereo;
        processor->setBusArrangements(&in, 1, &out, 1);
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kBlock, static_cast<double>(kRate)};
        processor->setupProcessing(setup);
        component->setActive(1);
        processor->setProcessing(1);

        std::array<float, kBlock> out_left{}, out_right{};
        std::array<float*, 2> inputs{}, outputs{out_left.data(), out_right.data()};
        vst3::AudioBusBuffers input_bus{2, 0, {inputs.data()}};
        vst3::AudioBusBuffers output_bus{2, 0, {outputs.data()}};
        MockParameterChanges changes;
        std::array<MockParamValueQueue, 3> queues;
        const vst3::ParamID ids[] = {4, 13, 39};
        vst3::ProcessData data{vst3::kRealtime, vst3::kSample32, kBlock, 1, 1, &input_bus, &output_bus,
                               automate ? &changes : nullptr, nullptr, nullptr, nullptr, nullptr};
        std::size_t position = 0;
        for (auto _ : state) {
            if (position + kBlock > material.left.size()) position = 0;
            inputs = {const_cast<float*>(material.left.data() + position), const_cast<float*>(material.right.data() + position)};
            if (automate) {
                changes.clear();
                for (std::size_t q = 0; q < queues.size(); ++q) {
                    queues[q].clear();
                    queues[q].id = ids[q];
                    for (int offset = 0; offset < kBlock; offset += 64) {
                        queues[q].add(offset, 0.3 + 0.4 * static_cast<double>((offset / 64 + position / kBlock) % 2));
                    }
                    changes.add(&queues[q]);
                }
            }
            processor->process(data);
            benchmark::DoNotOptimize(out_left.data());
            position += kBlock;
        }
        processor->setProcessing(0);
        component->setActive(0);
    }
    module->close();
    report_budget(state);
}

void plugin_process(benchmark::State& state) { plugin_blocks(state, false); }
void plugin_process_automated(benchmark::State& state) { plugin_blocks(state, true); }

// The peer: the chain alone on the same blocks, with the same Patch.
void peer_mixbus_processor(benchmark::State& state) {
    static const Planar material = planar_material();
    MixbusProcessor chain = create_mixbus_processor(kRate, factory_preset_patches()[0]);
    std::array<float, kBlock> out_left{}, out_right{};
    std::size_t position = 0;
    for (auto _ : state) {
        if (position + kBlock > material.left.size()) position = 0;
        for (int t = 0; t < kBlock; ++t) {
            const std::size_t n = position + static_cast<std::size_t>(t);
            const StereoFrame out = process_monitored_frame(chain, {material.left[n], material.right[n]});
            out_left[static_cast<std::size_t>(t)] = out.left;
            out_right[static_cast<std::size_t>(t)] = out.right;
        }
        benchmark::DoNotOptimize(out_left.data());
        position += kBlock;
    }
    report_budget(state);
}

}  // namespace

BENCHMARK(peer_mixbus_processor);
BENCHMARK(plugin_process);
BENCHMARK(plugin_process_automated);
