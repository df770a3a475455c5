#pragma once
// The program's one application object: the toolkit drives it once per frame through its hooks. It owns
// the studio's state and workers; the plug-in's editor builds the same object in hosted mode.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/io_worker.h"
#include "app/shell/studio_state.h"
#include "app/views/preferences/product_links.h"
#include "base/result.h"
#include "toolkit/shell/native_options.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane {

using JobWorkerStarter = std::function<Result<std::unique_ptr<JobWorker>, ThreadStartError>(WakeHandle)>;
using IoWorkerStarter = std::function<Result<IoWorker, ThreadStartError>(WakeHandle, IoWorkerSettings)>;

// What the program takes from its surroundings; tests pass fake devices, their own languages and starters.
struct AppSettings {
    std::shared_ptr<AudioHost> host;  // the program's: the system's devices
    JobWorkerStarter start_job_worker = spawn_job_worker;
    IoWorkerStarter start_io_worker = spawn_io_worker;
    ui_kit::PreferredLanguagesSource preferred_languages = ui_kit::system_preferred_languages;
    UpdateDialogSlot update_dialog;  // filled by the program's entry; empty: no update checker
    // Asks the window for a frame that shows new analysis only (the playing transport's ticks); empty: such
    // a tick asks for a frame as every other wake does.
    std::function<void()> analysis_wake;
};

class StudioApp final : public toolkit::shell::App {
public:
    // With all defaults: the kit's fonts and the decorative families installed in `ctx`.
    StudioApp(toolkit::Context& ctx, bool hosted);

    // Keeps the window within its size limits, fits the content zoom to a small window, then runs the
    // controller step.
    void frame_logic(toolkit::Context& ctx) override;
    // The studio frame on the palette's background: the page, then the actions it pushed; last the update
    // dialog when the product runs the update checker.
    void frame_ui(toolkit::Context& ctx) override;
    // Settings live in the toolkit's persisted memory as they change, so save and exit have nothing to do.
    void save(toolkit::Memory&) override {}
    void on_exit() override {}
    double auto_save_interval() const override { return 30.0; }
    toolkit::Color32 clear_colour(const toolkit::Style&) const override;
    // Nothing left to come: no job runs or waits, no playback session is starting and no file dialog is open.
    bool settled() const override {
        return !state_.jobs.busy() && !state_.jobs.has_parked() && state_.files.status != kStatusPreparing &&
               !state_.dialogs.pending();
    }

    void set_update_dialog(UpdateDialogSlot slot) { update_dialog_ = std::move(slot); }

    StudioState& state() { return state_; }
    const StudioState& state() const { return state_; }

private:
    StudioState state_;
    UpdateDialogSlot update_dialog_;
};

// The application object in its first state: fonts, the dark studio palette, the starred presets and
// library entries, the program history (hosted: the default Program; otherwise the history's own), the
// taps and live view, an unarmed wake handle, and the status "Host input" (hosted) or "Ready".
std::unique_ptr<StudioApp> default_app_state(toolkit::Context& ctx, bool hosted);

// The application object with its workers running: the language resolved, the wake handle armed for
// `context`, the job worker started; outside the plug-in also the route read, the device worker started,
// the welcome flag and the recent projects read and the first job submitted (the start file, else the
// demo). The error of a worker thread that could not be started.
Result<std::unique_ptr<StudioApp>, std::string> new_app(const toolkit::ContextHandle& context, bool hosted,
                                                        std::optional<std::string> start_file,
                                                        const AppSettings& settings);

}  // namespace veltrane
