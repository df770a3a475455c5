#pragma once
// Telling the host what the user changed in the Program, so that every host parameter keeps its value in the
// effective Patch: the parameters the user edited as begin and perform edits (each begun once per gesture),
// and a values-changed message when the host must read the values again.

#include "engine/api/program.h"
#include "plugin/host/open_host_edits.h"

namespace veltrane::plugin {

// A changed morph (a NaN counts as changed) is reported as the A/B blend (id 39). Changed scenes are reported
// as every id, 0 to 38 in order, whose value in the effective Patch differs. A scene switch or blend that moves
// the effective values, a changed selection or preset marker, and changed scenes whose effective values did
// not move are one values-changed message: values that followed the morph are read again by the host rather
// than recorded as edits of their own (automation of both would fight over the scenes).
void report_program_change(OpenHostEdits& edits, HostEditSink& sink, const Program& before, const Program& after);

}  // namespace veltrane::plugin
