#pragma once
// The display row of each chain parameter: name (its catalogue key), unit kind, the stage page it belongs
// to, minimum, maximum and default. The row is the chain's own parameter record, so the views and the
// chain share one table; its normalise, denormalise and clamp operations are the chain's (patch.h).

#include <cstdint>

#include "core/mixbus/patch.h"

namespace veltrane {

using ParameterDisplaySpec = ParamSpec;

// The row of a parameter id 0 to 38; a higher id fails a check.
const ParameterDisplaySpec& parameter_display_spec(uint32_t id);

}  // namespace veltrane
