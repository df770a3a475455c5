/*
 * Handles the component's interface lookup and lifetime. queryInterface turns an interface id into
 * a position, takes a reference and hands out the pointer of the matching base class; release
 * deletes the object when the last reference goes.
 */
#include "plugin/abi/component/plugin_component.h"

namespace veltrane::plugin {

using namespace vst3;

PluginComponent* build_plugin_component() { return new PluginComponent(); }

// The class has several interface bases, each with its own place in the object. The static_cast
// moves the pointer to the right one before it becomes void*, after which the compiler can no
// longer adjust it.
void* PluginComponent::interface_at(InterfacePosition position) noexcept {
    switch (position) {
        case InterfacePosition::PluginBase: return static_cast<PluginBaseTable*>(this);
        case InterfacePosition::Component: return static_cast<IComponent*>(this);
        case InterfacePosition::AudioProcessor: return static_cast<IAudioProcessor*>(this);
        case InterfacePosition::EditController: return static_cast<IEditController*>(this);
        case InterfacePosition::UnitInfo: return static_cast<IUnitInfo*>(this);
        case InterfacePosition::ProgramListData: return static_cast<IProgramListData*>(this);
        case InterfacePosition::ProcessContextRequirements: return static_cast<IProcessContextRequirements*>(this);
    }
    return nullptr;
}

tresult PluginComponent::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    const std::optional<InterfacePosition> position = find_interface_offset(iid);
    if (!position) return kNoInterface;
    // Taken only once the id is known, so a refused query leaves the count unchanged and *obj
    // null.
    references_.add();
    *obj = interface_at(*position);
    return kResultOk;
}

uint32 PluginComponent::addRef() { return references_.add(); }

uint32 PluginComponent::release() {
    const int64 remaining = references_.drop();
    // The count is returned from a local because no member may be read after the delete.
    if (remaining == 0) delete this;
    return static_cast<uint32>(remaining);
}

tresult PluginComponent::initialize(FUnknown*) { return kNotImplemented; }
tresult PluginComponent::terminate() { return kNotImplemented; }

uint32 PluginComponent::getProcessContextRequirements() { return 0; }

}  // namespace veltrane::plugin
