// IAudioProcessor slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

namespace veltrane::plugin {

using namespace vst3;

tresult PluginComponent::setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) {
    return kNotImplemented;
}
tresult PluginComponent::getBusArrangement(BusDirection, int32, SpeakerArrangement&) { return kNotImplemented; }
tresult PluginComponent::canProcessSampleSize(int32) { return kNotImplemented; }
uint32 PluginComponent::getLatencySamples() { return 0; }
tresult PluginComponent::setupProcessing(ProcessSetup&) { return kNotImplemented; }
tresult PluginComponent::setProcessing(TBool) { return kNotImplemented; }
tresult PluginComponent::process(ProcessData&) { return kNotImplemented; }
uint32 PluginComponent::getTailSamples() { return 0; }

}  // namespace veltrane::plugin
