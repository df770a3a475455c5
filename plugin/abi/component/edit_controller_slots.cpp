// IEditController slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

#include "plugin/abi/call_guard.h"

namespace veltrane::plugin {

using namespace vst3;

tresult PluginComponent::setComponentState(IBStream*) noexcept { return kNotImplemented; }
// The Patch's parameters, then the A/B blend.
int32 PluginComponent::getParameterCount() noexcept { return kParamCount + 1; }
tresult PluginComponent::getParameterInfo(int32, ParameterInfo&) noexcept { return kNotImplemented; }
tresult PluginComponent::getParamStringByValue(ParamID, ParamValue, String128) noexcept { return kNotImplemented; }
tresult PluginComponent::getParamValueByString(ParamID, TChar*, ParamValue&) noexcept { return kNotImplemented; }
ParamValue PluginComponent::normalizedParamToPlain(ParamID, ParamValue) noexcept { return 0.0; }
ParamValue PluginComponent::plainParamToNormalized(ParamID, ParamValue) noexcept { return 0.0; }
ParamValue PluginComponent::getParamNormalized(ParamID) noexcept { return 0.0; }
tresult PluginComponent::setParamNormalized(ParamID, ParamValue) noexcept { return kNotImplemented; }
// The handler is stored through guard_call, so an exception thrown on the way becomes
// kResultFalse. Without it the exception would reach this noexcept boundary and terminate the
// host's process. The result has the type the lambda returns, and the fallback is converted to it.
tresult PluginComponent::setComponentHandler(IComponentHandler* handler) noexcept {
    return guard_call(kResultFalse, [&] { return store_component_handler(*host_link_, handler); });
}
IPlugView* PluginComponent::createView(FIDString) noexcept { return nullptr; }

}  // namespace veltrane::plugin
