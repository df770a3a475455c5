// IEditController slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

namespace veltrane::plugin {

using namespace vst3;

tresult PluginComponent::setComponentState(IBStream*) { return kNotImplemented; }
int32 PluginComponent::getParameterCount() { return 0; }
tresult PluginComponent::getParameterInfo(int32, ParameterInfo&) { return kNotImplemented; }
tresult PluginComponent::getParamStringByValue(ParamID, ParamValue, String128) { return kNotImplemented; }
tresult PluginComponent::getParamValueByString(ParamID, TChar*, ParamValue&) { return kNotImplemented; }
ParamValue PluginComponent::normalizedParamToPlain(ParamID, ParamValue) { return 0.0; }
ParamValue PluginComponent::plainParamToNormalized(ParamID, ParamValue) { return 0.0; }
ParamValue PluginComponent::getParamNormalized(ParamID) { return 0.0; }
tresult PluginComponent::setParamNormalized(ParamID, ParamValue) { return kNotImplemented; }
tresult PluginComponent::setComponentHandler(IComponentHandler*) { return kNotImplemented; }
IPlugView* PluginComponent::createView(FIDString) { return nullptr; }

}  // namespace veltrane::plugin
