/*
 * Visits the action and hands the kind it holds to its own run overload.
 */
#include "app/shell/ui_actions.h"

#include "app/shell/ui_action_kinds.h"

namespace veltrane {

void run_ui_action(StudioState& app, toolkit::Context& ctx, const UiAction& action) {
    std::visit([&](const auto& kind) { ui_action::run(app, ctx, kind); }, action);
}

}  // namespace veltrane
