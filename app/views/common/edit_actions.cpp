/*
 * Turns one frame's widget response into at most three audition actions, appended so that a change
 * lands between the begin and the end of its drag.
 */
#include "app/views/common/edit_actions.h"

#include <cmath>

#include "base/check.h"
#include "toolkit/ui/response.h"

namespace veltrane {

void emit_edit_actions(const toolkit::Response& response, UiActions& actions, uint32_t id, float value) {
    // Runs in frames that push nothing too, so a wrong id fails before anyone drags.
    VELTRANE_CHECK(id < static_cast<uint32_t>(kParamCount));
    if (response.drag_started) actions.push_back(ui_action::Audition{audition::BeginEdit{}});
    if (response.changed && std::isfinite(value)) {
        actions.push_back(ui_action::Audition{audition::SetValue{value, static_cast<ParamId>(id)}});
    }
    if (response.drag_stopped) actions.push_back(ui_action::Audition{audition::CommitEdit{}});
}

}  // namespace veltrane
