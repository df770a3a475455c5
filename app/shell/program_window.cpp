/*
 * Prepares the program's window and runs it. native_window_options gives the base options,
 * apply_screenshot_request changes them when the environment asks for a capture, and
 * run_window_outcome hands options and creator to the toolkit's loop and turns the result into an
 * exit code.
 */
#include "app/shell/program_window.h"

#include <climits>
#include <cstdlib>

#include "app/shell/cpu_presenter.h"
#include "app/shell/program_app.h"
#include "toolkit/memory/memory_file.h"
#include "toolkit/shell/run_native.h"
#include "ui_kit/images/program_artwork.h"

namespace veltrane {
namespace {

constexpr double kScreenshotTimeoutSeconds = 20.0;

}  // namespace

toolkit::shell::NativeOptions native_window_options() {
    toolkit::shell::NativeOptions options;
    options.title = "Veltrane";
    options.app_name = "Veltrane";
    options.inner_size = {1180.0f, 760.0f};
    options.app_id = "com.ostrelsoftware.veltrane";
    options.decorated = false;  // the studio page draws its own title band, window buttons and resize edges
    const std::span<const uint8_t> icon = ui_kit::product_mark_png();
    options.icon_png.assign(icon.begin(), icon.end());
    options.cpu_presenter = new_cpu_presenter;
    // Without a path, memory_file keeps its default value.
    if (auto memory_file = toolkit::default_memory_file_path()) options.memory_file = std::move(*memory_file);
    return options;
}

void apply_screenshot_request(toolkit::shell::NativeOptions& options) {
    const char* file = std::getenv("VELTRANE_SCREENSHOT");
    // An unset variable and an empty one both leave the options as they were.
    if (file == nullptr || *file == '\0') return;
    options.screenshot = file;
    // The largest int puts no practical limit on the frame number, which leaves the timeout as the
    // bound.
    options.screenshot_last_frame = INT_MAX;
    options.screenshot_timeout = kScreenshotTimeoutSeconds;
}

std::unique_ptr<toolkit::shell::App> create_app(toolkit::shell::CreationContext& creation,
                                                std::optional<std::string>& start_file, std::string& error,
                                                UpdateDialogSlot update_dialog) {
    // start_file is moved from here: it still counts as holding a value, but its text can no
    // longer be relied on, so the caller must not read it again.
    auto app = build_app(creation, std::move(start_file), std::move(update_dialog));
    if (!app) {
        error = app.error();
        return nullptr;
    }
    return std::move(*app);
}

int run_window_outcome(const toolkit::shell::NativeOptions& options, const toolkit::shell::AppCreator& creator,
                       std::FILE* errors) {
    // The result tests true only on failure, so an empty one means a normal end.
    const auto failure = toolkit::shell::run_native(options, creator);
    if (!failure) return 0;
    std::fprintf(errors, "Veltrane: %s\n", failure->message.c_str());
    return 1;
}

}  // namespace veltrane
