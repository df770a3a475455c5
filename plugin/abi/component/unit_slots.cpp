// IUnitInfo and IProgramListData slots of the plug-in component.
#include "plugin/abi/component/plugin_component.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {
// The root unit and one unit per section of the chain.
constexpr int32 kUnitCount = 7;
// The one program list, of the factory programs.
constexpr ProgramListID kFactoryProgramListId = 0;
}  // namespace

int32 PluginComponent::getUnitCount() noexcept { return kUnitCount; }
tresult PluginComponent::getUnitInfo(int32, UnitInfo*) noexcept { return kNotImplemented; }
int32 PluginComponent::getProgramListCount() noexcept { return 1; }
tresult PluginComponent::getProgramListInfo(int32, ProgramListInfo*) noexcept { return kNotImplemented; }
tresult PluginComponent::getProgramName(ProgramListID, int32, String128) noexcept { return kNotImplemented; }
tresult PluginComponent::getProgramInfo(ProgramListID, int32, CString, String128) noexcept { return kNotImplemented; }
tresult PluginComponent::hasProgramPitchNames(ProgramListID, int32) noexcept { return kResultFalse; }
tresult PluginComponent::getProgramPitchName(ProgramListID, int32, int16, String128) noexcept {
    return kInvalidArgument;
}

UnitID PluginComponent::getSelectedUnit() noexcept { return selected_unit_; }

// Compared unsigned, so negative ids are refused too.
tresult PluginComponent::selectUnit(UnitID unitId) noexcept {
    if (static_cast<uint32>(unitId) >= static_cast<uint32>(kUnitCount)) return kInvalidArgument;
    selected_unit_ = unitId;
    return kResultOk;
}

// Every bus belongs to the root unit.
tresult PluginComponent::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID* unitId) noexcept {
    if (unitId == nullptr) return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
}

tresult PluginComponent::setUnitProgramData(int32, int32, IBStream*) noexcept { return kInvalidArgument; }

tresult PluginComponent::programDataSupported(ProgramListID listId) noexcept {
    return listId == kFactoryProgramListId ? kResultTrue : kResultFalse;
}
tresult PluginComponent::getProgramData(ProgramListID, int32, IBStream*) noexcept { return kNotImplemented; }
tresult PluginComponent::setProgramData(ProgramListID, int32, IBStream*) noexcept { return kNotImplemented; }

}  // namespace veltrane::plugin
