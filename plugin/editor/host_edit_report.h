#pragma once
// Telling the host what the user changed in the Program, as begin and perform edits of host parameters (each
// parameter begun once per gesture), or as one values-changed message when no parameter's value moved.

#include "engine/api/program.h"
#include "plugin/host/open_host_edits.h"

namespace veltrane::plugin {

// A changed morph (a NaN counts as changed) is reported as the A/B blend (id 39); changed scenes as every id,
// 0 to 38 in order, whose value in the effective Patch differs; scenes that changed with no effective value
// (a preset marker, say) as one values-changed message.
void report_program_change(OpenHostEdits& edits, HostEditSink& sink, const Program& before, const Program& after);

}  // namespace veltrane::plugin
