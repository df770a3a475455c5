/*
 * Looks an interface id up by linear search, comparing each entry's id with the bytes at the
 * pointer, and answers the position of the table that serves it.
 */
#include "plugin/component/interface_offset.h"

#include "plugin/vst3/facts.h"

namespace veltrane::plugin {
namespace {

struct InterfaceEntry {
    vst3::Uid iid;
    InterfacePosition position;
};

// FUnknown and IPluginBase share one position, so a query for FUnknown gives the same address
// whichever interface it starts from, as COM-style identity requires.
constexpr InterfaceEntry kInterfaces[] = {
    {vst3::kFUnknownIid, InterfacePosition::PluginBase},
    {vst3::kIPluginBaseIid, InterfacePosition::PluginBase},
    {vst3::kIComponentIid, InterfacePosition::Component},
    {vst3::kIAudioProcessorIid, InterfacePosition::AudioProcessor},
    {vst3::kIEditControllerIid, InterfacePosition::EditController},
    {vst3::kIUnitInfoIid, InterfacePosition::UnitInfo},
    {vst3::kIProgramListDataIid, InterfacePosition::ProgramListData},
    {vst3::kIProcessContextRequirementsIid, InterfacePosition::ProcessContextRequirements},
};

}  // namespace

std::optional<InterfacePosition> find_interface_offset(const void* iid) {
    for (const InterfaceEntry& entry : kInterfaces) {
        if (entry.iid.matches(iid)) return entry.position;
    }
    return std::nullopt;
}

}  // namespace veltrane::plugin
