// IComponent slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

#include <cstring>

namespace veltrane::plugin {

using namespace vst3;

// There is no separate controller class: the component is its own controller.
tresult PluginComponent::getControllerClassId(TUID classId) noexcept {
    if (classId == nullptr) return kInvalidArgument;
    std::memset(classId, 0, sizeof(TUID));
    return kResultFalse;
}

// The mode is ignored.
tresult PluginComponent::setIoMode(IoMode) noexcept { return kResultOk; }

int32 PluginComponent::getBusCount(MediaType, BusDirection) noexcept { return 0; }
tresult PluginComponent::getBusInfo(MediaType, BusDirection, int32, BusInfo&) noexcept { return kNotImplemented; }
tresult PluginComponent::getRoutingInfo(RoutingInfo&, RoutingInfo&) noexcept { return kNotImplemented; }
tresult PluginComponent::activateBus(MediaType, BusDirection, int32, TBool) noexcept { return kNotImplemented; }
tresult PluginComponent::setActive(TBool) noexcept { return kNotImplemented; }

}  // namespace veltrane::plugin
