#pragma once
// The window's side of the worker "Veltrane presets": where the library lives, starting the worker on the
// first need, sending one request at a time with the effective Patch, taking the reply without waiting and
// the failure texts of a library request, with what failed and why for the sheet's technical details.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/shell/studio_state.h"
#include "base/result.h"
#include "engine/jobs/preset_worker.h"
#include "platform/files/io_error.h"

namespace veltrane {

using PresetRequest = LibraryRequest;
using PresetReply = LibraryReply;

// The worker on "Presets" in "Veltrane" in "Ostrel Software" in the user's data home; the I/O error "data
// directory" when no data home can be found.
Result<std::unique_ptr<PresetWorker>, IoError> resolve_preset_directory(const WakeHandle& wake);

// 15 while a request is in flight, without a worker or when the worker has ended (the request is dropped);
// otherwise the request goes with the history's effective Patch and the answer is 16.
uint8_t send_preset_request(PresetWorker* worker, const ProgramHistory& history, PresetRequest request);

// Starts the worker when it is not running, then sends. A worker that cannot start drops the request and
// answers Write with what stopped it (the next need tries again); a refused send answers Busy.
Result<void, FailureReport> ensure_preset_worker(StudioState& app, PresetRequest request);

// The reply to the request in flight once it arrived; a worker that ended answers the error 15.
std::optional<PresetReply> poll_preset_worker(PresetWorker* worker);

// Asks for the library list unless a request is in flight or the preset name sheet is open; a list that
// cannot be sent shows its failure text.
void reload_preset_library(StudioState& app);

// The failure sheet of a library request: PresetName "Choose a different name", Duplicate "Name already in
// use", Conflict "This preset changed in another window" (the sheet closes and the list is asked for again),
// Busy "Finish the current task first", any other "File error"; the failure's file and cause go to the
// technical details.
void show_preset_error_status(StudioState& app, const FailureReport& failure);

}  // namespace veltrane
