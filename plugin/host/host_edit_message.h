#pragma once
// One message from the editor to the host's IComponentHandler.

#include <cstdint>

#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

enum class HostEditKind : std::uint32_t {
    begin = 0,           // beginEdit(id)
    perform = 1,         // performEdit(id, value)
    end = 2,             // endEdit(id)
    values_changed = 3,  // restartComponent(kParamValuesChanged)
};

struct HostEditMessage {
    HostEditKind kind;
    vst3::ParamID parameter_id;  // a host parameter id, 0 to 39
    double value;                // the normalized value; used by perform only
};

}  // namespace veltrane::plugin
