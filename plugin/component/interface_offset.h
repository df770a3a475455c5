#pragma once
// Which of the component's seven interface tables answers an interface id.

#include <optional>

namespace veltrane::plugin {

// The component's interface tables in the order they lie in the object.
enum class InterfacePosition {
    PluginBase = 0,  // also FUnknown
    Component = 1,
    AudioProcessor = 2,
    EditController = 3,
    UnitInfo = 4,
    ProgramListData = 5,
    ProcessContextRequirements = 6,
};

// The table for the 16 bytes at `iid`, by exact comparison; none for any id the component does not answer.
std::optional<InterfacePosition> find_interface_offset(const void* iid);

}  // namespace veltrane::plugin
