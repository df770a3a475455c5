#pragma once
// The window's side of the worker "Veltrane presets": where the library lives, starting the worker on the
// first need, sending one request at a time with the effective Patch, taking the reply without waiting and
// the failure texts of a library request. Send codes: 16 sent, 15 refused, 5 the worker could not start.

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
// answers 5; the next need tries again.
uint8_t ensure_preset_worker(StudioState& app, PresetRequest request);

// The reply to the request in flight once it arrived; a worker that ended answers the error 15.
std::optional<PresetReply> poll_preset_worker(PresetWorker* worker);

// Asks for the library list unless a request is in flight or the preset name sheet is open; a list that
// cannot be sent shows its failure text.
void reload_preset_library(StudioState& app);

// The failure text of a library request's code: 7 "Choose a different name", 8 "Name already in use",
// 9 "This preset changed in another window" (the sheet closes and the list is asked for again), 15 "Finish
// the current task first", any other "File error".
void show_preset_error_status(StudioState& app, uint8_t code);

}  // namespace veltrane
