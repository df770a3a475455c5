#pragma once
// Chain edits leave the views as audition-command actions, carried out after the frame. An edit widget's
// response becomes the engine's edit requests: a drag is bracketed so the history makes one undo step of it,
// and a single change (a click on a track, a keyboard step, a typed value) becomes an undo step of its own.

#include <cstdint>
#include <variant>
#include <vector>

#include "app/state/ui_action.h"
#include "engine/api/audition_command.h"

namespace veltrane::toolkit {
struct Response;
}

namespace veltrane {

inline void push_edit(UiActions& actions, AuditionCommand command) { actions.push_back(ui_action::Audition{command}); }

inline void push_set_value(UiActions& actions, ParamId id, float value) {
    push_edit(actions, audition::SetValue{value, id});
}

// The audition commands among the actions, in order.
inline std::vector<AuditionCommand> audition_commands(const UiActions& actions) {
    std::vector<AuditionCommand> commands;
    for (const UiAction& action : actions) {
        if (const auto* edit = std::get_if<ui_action::Audition>(&action)) commands.push_back(edit->command);
    }
    return commands;
}

// Pushes, in this order: begin edit when a drag started this frame, set parameter with the value when the
// response reports a change, and end edit when a drag stopped this frame. A non-finite value is never
// sent (the change is dropped); a parameter id above 38 fails a check.
void emit_edit_actions(const toolkit::Response& response, UiActions& actions, uint32_t id, float value);

}  // namespace veltrane
