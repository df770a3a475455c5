/*
 * Fetches a parameter's record from the chain's table, checking the id before it is cast to
 * ParamId.
 */
#include "app/views/common/controls/parameter_display.h"

#include "base/check.h"

namespace veltrane {

const ParameterDisplaySpec& parameter_display_spec(uint32_t id) {
    VELTRANE_CHECK_MSG(id < static_cast<uint32_t>(kParamCount), "parameter id above 38");
    return param_spec(static_cast<ParamId>(id));
}

}  // namespace veltrane
