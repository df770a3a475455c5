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
    if (worker == nullptr || worker->busy()) return busy;
    return worker->send(std::move(request), effective_patch(history.current()));
}

uint8_t ensure_preset_worker(StudioState& app, PresetRequest request) {
    if (!ensure_preset_worker(app.presets, app.wake)) return code_of(EngineError::Write);
    return send_preset_request(app.presets.get(), app.audition.main(), std::move(request));
}

std::optional<PresetReply> poll_preset_worker(PresetWorker* worker) {
    if (worker == nullptr) return std::nullopt;
    return worker->try_receive();
}

void reload_preset_library(StudioState& app) {
    if (app.presets && app.presets->busy()) return;
    if (app.page.preset_sheet_mode != PendingPresetOperation::None) return;
    const uint8_t code = ensure_preset_worker(app, library_request::List{});
    if (code != kSuccessCode) show_preset_error_status(app, code);
}

void show_preset_error_status(StudioState& app, uint8_t code) {
    switch (code) {
        case code_of(EngineError::PresetName): show_failure(app.files, "Choose a different name"); return;
        case code_of(EngineError::Duplicate): show_failure(app.files, "Name already in use"); return;
        case code_of(EngineError::Conflict):
            show_failure(app.files, "This preset changed in another window");
            app.page.preset_sheet_mode = PendingPresetOperation::None;
            reload_preset_library(app);
            return;
        case code_of(EngineError::Busy): show_failure(app.files, "Finish the current task first"); return;
        default: show_failure(app.files, "File error"); return;
    }
}

}  // namespace veltrane
