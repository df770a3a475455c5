/*
 * Builds the application object for the standalone program by filling AppSettings with an ALSA
 * host and the window's hooks and passing them to new_app in unhosted mode. The audio thread
 * promoter is set before new_app, which starts the device worker.
 */
#include "app/shell/program_app.h"

#include "app/shell/picker/system_dialogs.h"
#include "platform/audio/alsa_host.h"
#include "platform/desktop/realtime_kit.h"
#include "platform/threads/audio_thread_priority.h"

namespace veltrane {

AppSettings program_app_settings() {
    AppSettings settings;
    settings.host = std::make_shared<AlsaHost>();
    return settings;
}

Result<std::unique_ptr<StudioApp>, std::string> build_app(toolkit::shell::CreationContext& creation,
                                                          std::optional<std::string> start_file,
                                                          UpdateDialogSlot update_dialog) {
    // An ordinary desktop account has no right to real-time scheduling; the desktop's RealtimeKit grants it.
    set_audio_thread_promoter(promote_audio_thread_directly_or_through_realtime_kit);
    AppSettings settings = program_app_settings();
    // new_app reads the slot and the wake callback from the settings, so both are filled in before
    // the call.
    settings.update_dialog = std::move(update_dialog);
    settings.analysis_wake = creation.analysis_wake;
    auto app = new_app(creation.context, false, std::move(start_file), settings);
    // On failure there is no state to attach the dialogs to, and the error goes back unchanged.
    if (app) {
        FileDialogHost& dialogs = (*app)->state().dialogs;
        init_file_dialog_host(dialogs, creation.x11_window);
        set_file_dialog_backend(dialogs, system_dialog_backend());
    }
    return app;
}

}  // namespace veltrane
