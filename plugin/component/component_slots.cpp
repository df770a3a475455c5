// IComponent slots of the plug-in component.
#include "plugin/component/plugin_component.h"

#include <cstring>
#include <iterator>

#include "plugin/call_guard.h"
#include "plugin/null_reference.h"
#include "plugin/text/host_text.h"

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

namespace {

// One audio input and one audio output bus, each at index 0; no event buses.
bool is_audio_bus(MediaType type, BusDirection direction) {
    return type == kAudio && static_cast<uint32>(direction) <= static_cast<uint32>(kOutput);
}

}  // namespace

int32 PluginComponent::getBusCount(MediaType type, BusDirection dir) noexcept {
    return is_audio_bus(type, dir) ? 1 : 0;
}

tresult PluginComponent::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) noexcept {
    if (!is_audio_bus(type, dir) || index != 0 || is_null_reference(bus)) return kInvalidArgument;
    const bool mono_input = dir == kInput && setup_.input_channels.load(std::memory_order_relaxed) == 1;
    bus.mediaType = kAudio;
    bus.direction = dir;
    bus.channelCount = mono_input ? 1 : 2;
    copy_to_string128(mono_input ? "Mono" : "Stereo", bus.name, std::size(bus.name));
    bus.busType = kMain;
    bus.flags = kDefaultActive;
    return kResultOk;
}

tresult PluginComponent::getRoutingInfo(RoutingInfo&, RoutingInfo&) noexcept { return kNotImplemented; }

// Allowed in any state; takes effect with the next block.
tresult PluginComponent::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) noexcept {
    if (!is_audio_bus(type, dir) || index != 0) return kInvalidArgument;
    (dir == kInput ? setup_.input_bus_active : setup_.output_bus_active).store(state != 0, std::memory_order_relaxed);
    return kResultOk;
}

// Activation resets the processor once; deactivation leaves it alone.
tresult PluginComponent::setActive(TBool state) noexcept {
    if (state == 0) {
        processing_.store(false);
        active_.store(false);
        return kResultOk;
    }
    if (active_.load()) return kResultOk;
    return guard_call(kResultFalse, [&] {
        const BreakableLock<PluginProcessor>::Guard processor = processor_.lock();
        if (!processor) return kResultFalse;
        reset_processor_state(*processor);
        active_.store(true);
        return kResultOk;
    });
}

}  // namespace veltrane::plugin
