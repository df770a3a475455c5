/*
 * Works out how narrow the editor's change was and replays just that on the host's Program,
 * falling back to the whole edited Program when it was wider.
 */
#include "plugin/editor/program_merge.h"

#include "plugin/automation/host_parameters.h"

namespace veltrane::plugin {
namespace {

SceneSlot other_slot(SceneSlot slot) { return slot == SceneSlot::A ? SceneSlot::B : SceneSlot::A; }

bool only_selected_values_changed(const Program& before, const Program& edited) {
    return before.morph == edited.morph && before.selected == edited.selected &&
           before.selected_scene().preset == edited.selected_scene().preset &&
           before.scene(other_slot(before.selected)) == edited.scene(other_slot(edited.selected));
}

}  // namespace

Program merge_program_edit(const Program& before, const Program& edited, Program host) {
    if (before.scenes == edited.scenes) {
        set_program_morph(host, edited.morph);
        return host;
    }
    // Taking the edited Program whole drops whatever the host wrote meanwhile.
    if (!only_selected_values_changed(before, edited)) return edited;
    const Patch& old_patch = before.selected_scene().patch;
    const Patch& new_patch = edited.selected_scene().patch;
    for (int index = 0; index < kParamCount; ++index) {
        const auto id = static_cast<ParamId>(index);
        const float value = patch_value(new_patch, id);
        // Unchanged ids keep the host's value: if the user moved id 3 and the host id 7, the
        // result has both moves. Where both moved one id, the user's value wins.
        if (!(patch_value(old_patch, id) == value)) set_program_value(host, id, value);
    }
    return host;
}

}  // namespace veltrane::plugin
