/*
 * Carries preset library requests from the UI to a worker thread and turns failures into text for
 * the user. A request goes through ensure_preset_worker, which starts the worker if needed and
 * then sends, with one request in flight at a time. The reply is picked up later by polling. A
 * refused request becomes a FailureReport, which show_preset_error_status maps to a message.
 */
#include "app/shell/preset_requests.h"

#include "engine/api/engine_error.h"

namespace veltrane {

Result<std::unique_ptr<PresetWorker>, IoError> resolve_preset_directory(const WakeHandle& wake) {
    Result<std::filesystem::path, IoError> folder = preset_library_folder();
    if (!folder) return fail(folder.error());
    return spawn_preset_worker(std::move(*folder), wake);
}

uint8_t send_preset_request(PresetWorker* worker, const ProgramHistory& history, PresetRequest request) {
    const uint8_t busy = code_of(EngineError::Busy);
    // The null test comes first, so busy() is called only on an existing worker; both cases answer
    // the same code.
    if (worker == nullptr || worker->busy()) return busy;
    return worker->send(std::move(request), effective_patch(history.current()));
}

Result<void, FailureReport> ensure_preset_worker(StudioState& app, PresetRequest request) {
    if (auto started = ensure_preset_worker(app.presets, app.wake); !started) {
        // The folder is looked up again only to choose the text: no folder at all, or a folder
        // whose worker did not start.
        Result<std::filesystem::path, IoError> folder = preset_library_folder();
        if (!folder) {
            return fail(FailureReport{EngineError::Write, {},
                                      "no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder"});
        }
        return fail(FailureReport{EngineError::Write, folder->string(),
                                  "the presets worker could not start: " + started.error().message});
    }
    // Read before the send, which answers a busy worker and an ended one with the same code; this
    // flag tells the two texts apart.
    const bool in_flight = app.presets->busy();
    if (send_preset_request(app.presets.get(), app.audition.main(), std::move(request)) == kSuccessCode) return {};
    return fail(FailureReport{EngineError::Busy, {},
                              in_flight ? "the library is still answering the previous request"
                                        : "the presets worker has stopped"});
}

std::optional<PresetReply> poll_preset_worker(PresetWorker* worker) {
    if (worker == nullptr) return std::nullopt;
    return worker->try_receive();
}

void reload_preset_library(StudioState& app) {
    if (app.presets && app.presets->busy()) return;
    if (app.page.preset_sheet_mode != PendingPresetOperation::None) return;
    if (auto sent = ensure_preset_worker(app, library_request::List{}); !sent) {
        show_preset_error_status(app, sent.error());
    }
}

void show_preset_error_status(StudioState& app, const FailureReport& failure) {
    std::string details = failure_details(failure);
    switch (failure.error) {
        case EngineError::PresetName: show_failure(app.files, "Choose a different name", std::move(details)); return;
        case EngineError::Duplicate: show_failure(app.files, "Name already in use", std::move(details)); return;
        case EngineError::Conflict:
            show_failure(app.files, "This preset changed in another window", std::move(details));
            // The mode has to be None before the reload, which returns early otherwise. The reload
            // can call back into this function, but only with Write or Busy, so it cannot loop
            // through this case.
            app.page.preset_sheet_mode = PendingPresetOperation::None;
            reload_preset_library(app);
            return;
        case EngineError::Busy: show_failure(app.files, "Finish the current task first", std::move(details)); return;
        default: show_failure(app.files, "File error", std::move(details)); return;
    }
}

}  // namespace veltrane
