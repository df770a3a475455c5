#pragma once
// The state on the host's IBStream: a 4-byte little-endian payload length (at most 16384), then the payload,
// and nothing after it. Streams may move fewer bytes per call than asked; both loops carry on until every byte
// has moved and fail on a call that moves none, more than asked or answers an unexpected result.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/automation/program_snapshot_cell.h"
#include "plugin/vst3/host_data.h"

namespace veltrane::plugin {

// Fills `buffer` with exactly `size` bytes. A read answering kResultFalse with some bytes counts as a read.
bool read_stream_exact(vst3::IBStream& stream, char* buffer, std::size_t size);

// kInvalidArgument for a null stream or too many bytes; kResultFalse when a write fails.
vst3::tresult write_state_stream(vst3::IBStream* stream, std::string_view payload);

// The payload, or nothing for a null stream, a short or failing read or a length above the limit (the payload
// is then never asked for).
std::optional<std::string> read_state_stream(vst3::IBStream* stream);

// The current Program as a state: kResultFalse when the cell's Program is not valid or a write fails.
vst3::tresult write_plugin_state(vst3::IBStream* stream, const ProgramSnapshotCell& cell);

// Stores the Program a state holds; kInvalidArgument, and the cell untouched, for anything that does not read.
vst3::tresult read_plugin_state(vst3::IBStream* stream, ProgramSnapshotCell& cell);

}  // namespace veltrane::plugin
