#include "plugin/editor/host_edit_report.h"

namespace veltrane::plugin {

namespace {

// Reports every id 0 to 38 whose effective value differs; whether there was one.
bool report_changed_values(OpenHostEdits& edits, HostEditSink& sink, const Program& before, const Program& after) {
    const Patch old_patch = effective_patch(before);
    const Patch new_patch = effective_patch(after);
    bool any_value = false;
    for (vst3::ParamID id = 0; id < static_cast<vst3::ParamID>(kParamCount); ++id) {
        const auto patch_id = static_cast<ParamId>(id);
        if (patch_value(old_patch, patch_id) == patch_value(new_patch, patch_id)) continue;
        notify_host_edit(edits, sink, id, after);
        any_value = true;
    }
    return any_value;
}

}  // namespace

void report_program_change(OpenHostEdits& edits, HostEditSink& sink, const Program& before, const Program& after) {
    const bool morph_moved = !(before.morph == after.morph);
    if (morph_moved) notify_host_edit(edits, sink, kBlendParameterId, after);
    if (!(before.scenes == after.scenes)) {
        if (!report_changed_values(edits, sink, before, after)) sink.send({HostEditKind::values_changed, 0, 0.0});
        return;
    }
    // Only the morph or the selection changed: the host reads the values again when they moved with it, or
    // when nothing it sees changed at all.
    if (!morph_moved || !(effective_patch(before) == effective_patch(after))) {
        sink.send({HostEditKind::values_changed, 0, 0.0});
    }
}

}  // namespace veltrane::plugin
