// The state slots of the plug-in component, IComponent's and IEditController's. None of them takes the
// processor lock: they reach the Program through the snapshot cell only, so saving and loading never hold up
// the audio thread.
#include "plugin/component/plugin_component.h"

#include "plugin/call_guard.h"
#include "plugin/state/state_stream.h"

namespace veltrane::plugin {

using namespace vst3;

tresult ComponentTable::getState(IBStream* state) noexcept {
    auto& component = static_cast<PluginComponent&>(*this);
    if (state == nullptr) return kInvalidArgument;
    guard_call([&] { flush_host_edits(*component.host_link_); });
    return component.write_state(state);
}

tresult EditControllerTable::getState(IBStream* state) noexcept {
    return static_cast<PluginComponent&>(*this).write_state(state);
}

tresult PluginComponent::write_state(IBStream* stream) noexcept {
    return guard_call(kResultFalse, [&] { return write_plugin_state(stream, session_->program); });
}

tresult PluginComponent::setState(IBStream* state) noexcept {
    return guard_call(kInvalidArgument, [&] { return read_plugin_state(state, session_->program); });
}

tresult PluginComponent::setComponentState(IBStream* state) noexcept { return setState(state); }

}  // namespace veltrane::plugin
