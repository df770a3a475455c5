#include "plugin/editor/host_edit_report.h"

namespace veltrane::plugin {

void report_program_change(OpenHostEdits& edits, HostEditSink& sink, const Program& before, const Program& after) {
    if (!(before.morph == after.morph)) notify_host_edit(edits, sink, kBlendParameterId, after);
    if (before.scenes == after.scenes) return;
    const Patch old_patch = effective_patch(before);
    const Patch new_patch = effective_patch(after);
    bool any_value = false;
    for (vst3::ParamID id = 0; id < static_cast<vst3::ParamID>(kParamCount); ++id) {
        const auto patch_id = static_cast<ParamId>(id);
        if (patch_value(old_patch, patch_id) == patch_value(new_patch, patch_id)) continue;
        notify_host_edit(edits, sink, id, after);
        any_value = true;
    }
    if (!any_value) sink.send({HostEditKind::values_changed, 0, 0.0});
}

}  // namespace veltrane::plugin
