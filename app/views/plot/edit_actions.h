#pragma once
// Chain edits leave the views as audition-command actions, carried out after the frame.

#include <vector>

#include "app/state/ui_action.h"
#include "engine/api/audition_command.h"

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

}  // namespace veltrane
