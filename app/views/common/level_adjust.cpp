/*
 * Answers from the StudioView alone, taking Bypass and Amount from the program's effective patch.
 */
#include "app/views/common/level_adjust.h"

#include "core/mixbus/patch.h"

namespace veltrane {

bool can_adjust_level(const StudioView& view) {
    const Patch& patch = view.program.effective;
    // Bypass counts as off below 0.5, and an Amount of exactly 10 is enough.
    return !view.hosted && !view.live && view.analysis != nullptr && !view.job_active &&
           !view.proposal_selected.has_value() && patch_value(patch, ParamId::Bypass) < 0.5f &&
           patch_value(patch, ParamId::Amount) >= 10.0f;
}

}  // namespace veltrane
