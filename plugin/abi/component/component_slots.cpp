// IComponent slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

namespace veltrane::plugin {

using namespace vst3;

tresult PluginComponent::getControllerClassId(TUID) { return kNotImplemented; }
tresult PluginComponent::setIoMode(IoMode) { return kNotImplemented; }
int32 PluginComponent::getBusCount(MediaType, BusDirection) { return 0; }
tresult PluginComponent::getBusInfo(MediaType, BusDirection, int32, BusInfo&) { return kNotImplemented; }
tresult PluginComponent::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }
tresult PluginComponent::activateBus(MediaType, BusDirection, int32, TBool) { return kNotImplemented; }
tresult PluginComponent::setActive(TBool) { return kNotImplemented; }
tresult PluginComponent::setState(IBStream*) { return kNotImplemented; }
tresult PluginComponent::getState(IBStream*) { return kNotImplemented; }

}  // namespace veltrane::plugin
