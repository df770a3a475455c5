#include "plugin/host/open_host_edits.h"

#include "base/check.h"

namespace veltrane::plugin {

void notify_host_edit(OpenHostEdits& edits, HostEditSink& sink, vst3::ParamID id, const Program& program) {
    VELTRANE_CHECK(is_host_parameter(id));
    if (edits.open[id] != 1) {
        sink.send({HostEditKind::begin, id, 0.0});
        edits.open[id] = 1;
    }
    sink.send({HostEditKind::perform, id, static_cast<double>(normalized_parameter_value(id, program))});
}

void end_all_host_edits(OpenHostEdits& edits, HostEditSink& sink) {
    for (vst3::ParamID id = 0; id < kHostParameterCount; ++id) {
        const bool was_open = edits.open[id] != 0;
        edits.open[id] = 0;
        if (was_open) sink.send({HostEditKind::end, id, 0.0});
    }
}

}  // namespace veltrane::plugin
