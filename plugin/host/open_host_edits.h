#pragma once
// The editor's record of which host parameters it has begun an edit of and not yet ended, so the host hears
// exactly one begin and one end around each gesture's performs.

#include <array>
#include <cstdint>

#include "engine/api/program.h"
#include "plugin/automation/host_parameters.h"
#include "plugin/host/host_edit_sink.h"

namespace veltrane::plugin {

struct OpenHostEdits {
    // 1 while a begin has been sent for the id and no end yet.
    std::array<std::uint8_t, kHostParameterCount> open{};
};

// Reports the current value of a valid id in `program`: a begin first when the edit is not open, then a
// perform with the normalized value.
void notify_host_edit(OpenHostEdits& edits, HostEditSink& sink, vst3::ParamID id, const Program& program);

// Ends every open edit, in id order.
void end_all_host_edits(OpenHostEdits& edits, HostEditSink& sink);

}  // namespace veltrane::plugin
