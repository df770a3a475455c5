// IUnitInfo and IProgramListData slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

namespace veltrane::plugin {

using namespace vst3;

int32 PluginComponent::getUnitCount() { return 0; }
tresult PluginComponent::getUnitInfo(int32, UnitInfo&) { return kNotImplemented; }
int32 PluginComponent::getProgramListCount() { return 0; }
tresult PluginComponent::getProgramListInfo(int32, ProgramListInfo&) { return kNotImplemented; }
tresult PluginComponent::getProgramName(ProgramListID, int32, String128) { return kNotImplemented; }
tresult PluginComponent::getProgramInfo(ProgramListID, int32, CString, String128) { return kNotImplemented; }
tresult PluginComponent::hasProgramPitchNames(ProgramListID, int32) { return kNotImplemented; }
tresult PluginComponent::getProgramPitchName(ProgramListID, int32, int16, String128) { return kNotImplemented; }
UnitID PluginComponent::getSelectedUnit() { return 0; }
tresult PluginComponent::selectUnit(UnitID) { return kNotImplemented; }
tresult PluginComponent::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&) { return kNotImplemented; }
tresult PluginComponent::setUnitProgramData(int32, int32, IBStream*) { return kNotImplemented; }

tresult PluginComponent::programDataSupported(ProgramListID) { return kNotImplemented; }
tresult PluginComponent::getProgramData(ProgramListID, int32, IBStream*) { return kNotImplemented; }
tresult PluginComponent::setProgramData(ProgramListID, int32, IBStream*) { return kNotImplemented; }

}  // namespace veltrane::plugin
