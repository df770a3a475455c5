// IEditController slots of the plug-in component.
#include "plugin/component/plugin_component.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "plugin/automation/host_parameters.h"
#include "plugin/call_guard.h"
#include "plugin/host/editor_tick_mark.h"
#include "plugin/text/host_text.h"
#include "plugin/text/parameter_text.h"
#include "plugin/view/editor_view.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {
// A typed text is read up to its zero unit, which must come within a String128.
constexpr std::size_t kTypedTextUnits = 128;
}  // namespace

// The Patch's parameters, then the A/B blend.
int32 PluginComponent::getParameterCount() noexcept { return kHostParameterCount; }

tresult PluginComponent::getParameterInfo(int32 paramIndex, ParameterInfo* info) noexcept {
    return guard_call(kResultFalse, [&] { return fill_parameter_info(static_cast<ParamID>(paramIndex), info); });
}

tresult PluginComponent::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) noexcept {
    if (!is_host_parameter(id) || !std::isfinite(valueNormalized) || string == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const float plain = denormalize_parameter(host_parameter_spec(id), narrow_host_value(valueNormalized));
        copy_to_string128(format_host_parameter_value(id, plain), string, std::size(String128{}));
        return kResultOk;
    });
}

tresult PluginComponent::getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) noexcept {
    if (!is_host_parameter(id) || string == nullptr || valueNormalized == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const std::optional<std::u32string> text = read_host_text(string, kTypedTextUnits);
        if (!text) return kResultFalse;
        const std::optional<float> plain = parse_parameter_text(id, *text);
        if (!plain) return kResultFalse;
        *valueNormalized = normalize_parameter(host_parameter_spec(id), *plain);
        return kResultOk;
    });
}

ParamValue PluginComponent::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) noexcept {
    if (!is_host_parameter(id)) return 0.0;
    return guard_call(0.0, [&] {
        return static_cast<ParamValue>(denormalize_parameter(host_parameter_spec(id), narrow_host_value(valueNormalized)));
    });
}

ParamValue PluginComponent::plainParamToNormalized(ParamID id, ParamValue plainValue) noexcept {
    if (!is_host_parameter(id)) return 0.0;
    return guard_call(0.0, [&] {
        return static_cast<ParamValue>(normalize_parameter(host_parameter_spec(id), narrow_host_value(plainValue)));
    });
}

// Edits the editor has queued reach the host first, so a host reading right after a gesture has already seen
// its begin and performs.
ParamValue PluginComponent::getParamNormalized(ParamID id) noexcept {
    if (!is_host_parameter(id)) return 0.0;
    return guard_call(0.0, [&] {
        flush_host_edits(*host_link_);
        const ProgramSnapshot snapshot = read_program_snapshot(session_->program);
        return static_cast<ParamValue>(normalized_parameter_value(id, snapshot.program));
    });
}

tresult PluginComponent::setParamNormalized(ParamID id, ParamValue value) noexcept {
    if (!is_host_parameter(id) || !std::isfinite(value)) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const float plain = denormalize_parameter(host_parameter_spec(id), narrow_host_value(value));
        const std::optional<HostEditWrite> written = write_host_edit(session_->program, id, plain);
        if (!written) return kResultFalse;
        if (host_values_moved_beside(id, written->before, written->after)) session_->host_values_moved.store(1);
        // An open editor's tick tells the host of moved values, at most once a tick. With none ticking, this
        // call does once its write is complete, and so also tells of values the host's automation moved on
        // the audio thread since; a host that reads or writes values from inside that restart starts no other.
        if (!editor_ticks(*session_)) send_moved_host_values(*host_link_, *session_);
        return kResultOk;
    });
}

tresult PluginComponent::setComponentHandler(IComponentHandler* handler) noexcept {
    return guard_call(kResultFalse, [&] { return store_component_handler(*host_link_, handler); });
}

// Only the exact name "editor" gives a view.
IPlugView* PluginComponent::createView(FIDString name) noexcept {
    if (name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
    return guard_call(static_cast<IPlugView*>(nullptr), [&] { return create_editor_view(session_, host_link_); });
}

}  // namespace veltrane::plugin
