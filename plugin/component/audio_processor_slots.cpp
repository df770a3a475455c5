// IAudioProcessor slots of the plug-in component.
#include "plugin/component/plugin_component.h"

#include <cmath>

#include "base/numbers.h"
#include "core/mixbus/mixbus_processor.h"
#include "plugin/audio/block_processing.h"
#include "plugin/call_guard.h"
#include "plugin/null_reference.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {

constexpr int32 kLargestBlock = 131072;
constexpr double kLowestRate = 8000.0;
constexpr double kHighestRate = 384000.0;

}  // namespace

// One input bus, stereo or mono, and one stereo output bus; the processor is not rebuilt.
tresult PluginComponent::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                            int32 numOuts) noexcept {
    if (outputs == nullptr || inputs == nullptr || numIns != 1 || numOuts != 1 || outputs[0] != kStereo) {
        return kResultFalse;
    }
    if (inputs[0] != kMono && inputs[0] != kStereo) return kResultFalse;
    setup_.input_channels.store(inputs[0] == kMono ? 1 : 2, std::memory_order_relaxed);
    return kResultTrue;
}

tresult PluginComponent::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) noexcept {
    if (index != 0 || is_null_reference(arr)) return kInvalidArgument;
    if (dir == kOutput) {
        arr = kStereo;
    } else if (dir == kInput) {
        arr = setup_.input_channels.load(std::memory_order_relaxed) == 1 ? kMono : kStereo;
    } else {
        return kInvalidArgument;
    }
    return kResultOk;
}

// 64-bit processing is not offered.
tresult PluginComponent::canProcessSampleSize(int32 symbolicSampleSize) noexcept {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

// The chain's latency, the limiter's look-ahead, the same at every sample rate and with Bypass on.
uint32 PluginComponent::getLatencySamples() noexcept { return static_cast<uint32>(kLimiterLookahead); }

// Refused while active; otherwise the processor is rebuilt for the new rate and block size, under the lock.
tresult PluginComponent::setupProcessing(ProcessSetup& setup) noexcept {
    if (is_null_reference(setup)) return kInvalidArgument;
    if (setup.maxSamplesPerBlock < 1 || setup.maxSamplesPerBlock > kLargestBlock ||
        !(setup.sampleRate >= kLowestRate && setup.sampleRate <= kHighestRate)) {
        return kInvalidArgument;
    }
    if (active_.load()) return kInvalidArgument;
    if (setup.symbolicSampleSize != kSample32) return kResultFalse;
    return guard_call(kResultFalse, [&] {
        const BreakableLock<PluginProcessor>::Guard processor = processor_.lock();
        if (!processor) return kResultFalse;
        const uint32 rate = saturating_cast<uint32>(std::round(setup.sampleRate));
        *processor = build_processor(session_, rate, static_cast<std::size_t>(setup.maxSamplesPerBlock));
        setup_.sample_rate.store(rate, std::memory_order_relaxed);
        setup_.max_block_size.store(setup.maxSamplesPerBlock, std::memory_order_relaxed);
        return kResultOk;
    });
}

// Stopping resets the processor only when the lock is free at once: a stop that meets a block skips the reset.
tresult PluginComponent::setProcessing(TBool state) noexcept {
    processing_.store(state != 0);
    if (state != 0) return kResultOk;
    return guard_call(kResultFalse, [&] {
        const BreakableLock<PluginProcessor>::Guard processor = processor_.try_lock();
        if (processor) reset_processor_state(*processor);
        return kResultOk;
    });
}

tresult PluginComponent::process(ProcessData& data) noexcept {
    return guard_call(kResultFalse, [&] { return process_block(is_null_reference(data) ? nullptr : &data, processor_, setup_); });
}

uint32 PluginComponent::getTailSamples() noexcept {
    return setup_.sample_rate.load(std::memory_order_relaxed) / 2 + static_cast<uint32>(kLimiterLookahead);
}

}  // namespace veltrane::plugin
