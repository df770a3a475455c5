// IAudioProcessor slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

#include "core/mixbus/true_peak_limiter.h"

namespace veltrane::plugin {

using namespace vst3;

tresult PluginComponent::setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) noexcept {
    return kNotImplemented;
}
tresult PluginComponent::getBusArrangement(BusDirection, int32, SpeakerArrangement&) noexcept {
    return kNotImplemented;
}
tresult PluginComponent::canProcessSampleSize(int32) noexcept { return kNotImplemented; }
// The chain's latency, the limiter's look-ahead, the same at every sample rate.
uint32 PluginComponent::getLatencySamples() noexcept { return static_cast<uint32>(kLimiterLookahead); }
tresult PluginComponent::setupProcessing(ProcessSetup&) noexcept { return kNotImplemented; }
tresult PluginComponent::setProcessing(TBool) noexcept { return kNotImplemented; }
tresult PluginComponent::process(ProcessData&) noexcept { return kNotImplemented; }
uint32 PluginComponent::getTailSamples() noexcept { return 0; }

}  // namespace veltrane::plugin
