/*
 * Builds the component, counts its references and hands out its interfaces. A query goes through
 * find_interface_offset to a position and through interface_at to an address, and adds to the one
 * count; release deletes the object when that count reaches zero. terminate and the destructor
 * share terminate_plugin_component, which closes the host link, and initialize opens the link
 * again.
 */
#include "plugin/component/plugin_component.h"

#include "plugin/call_guard.h"

namespace veltrane::plugin {

using namespace vst3;

PluginComponent* build_plugin_component() { return new PluginComponent(); }

namespace {
// What the processor is built for until the host's set-up.
constexpr std::uint32_t kInitialSampleRate = 48000;
constexpr std::size_t kInitialMaxBlockSize = 8192;
}  // namespace

PluginComponent::PluginComponent()
    : session_(std::make_shared<PluginSession>()),
      host_link_(create_host_link()),
      processor_(build_processor(session_, kInitialSampleRate, kInitialMaxBlockSize)) {}

// Members then go in reverse order: the processor first, then the handles to the host link and the session,
// each record freed when its last holder lets it go.
PluginComponent::~PluginComponent() {
    // An exception leaving a destructor would end the process, so a failure while closing is held
    // here.
    guard_call([&] { terminate_plugin_component(); });
}

// Each cast moves the pointer to that base's own table inside the object. Returning plain this as
// void* would give every caller the same address, and calls would land in the wrong table.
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

void PluginComponent::terminate_plugin_component() {
    active_.store(false);
    processing_.store(false);
    close_host_link(*host_link_);
}

tresult PluginComponent::queryInterface(const TUID iid, void** obj) noexcept {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    const std::optional<InterfacePosition> position = find_interface_offset(iid);
    if (!position) return kNoInterface;
    references_.add();
    *obj = interface_at(*position);
    return kResultOk;
}

uint32 PluginComponent::addRef() noexcept { return references_.add(); }

uint32 PluginComponent::release() noexcept {
    const int64 remaining = references_.drop();
    // Decided on the value drop returned; reading the count again could race with another holder's
    // release. remaining is a local, so it can still be returned after the delete.
    if (remaining == 0) delete this;
    return static_cast<uint32>(remaining);
}

// The host context is not kept.
tresult PluginComponent::initialize(FUnknown*) noexcept {
    reopen_host_link(*host_link_);
    return kResultOk;
}

tresult PluginComponent::terminate() noexcept {
    return guard_call(kResultFalse, [&] {
        terminate_plugin_component();
        return kResultOk;
    });
}

uint32 PluginComponent::getProcessContextRequirements() noexcept { return 0; }

}  // namespace veltrane::plugin
