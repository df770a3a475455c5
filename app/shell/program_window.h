#pragma once
// The program's window: its options, the creator the event loop calls once the window exists, and the
// window outcome of the command line.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/views/preferences/product_links.h"
#include "toolkit/shell/native_options.h"

namespace veltrane {

// Title "Veltrane", 1180 × 760 points, the application id "com.ostrelsoftware.veltrane" as the window class
// and the folder of the persisted memory (none when no data folder can be named), the product mark as
// the icon, and a GL surface without multisampling, depth or stencil.
toolkit::shell::NativeOptions native_window_options();

// With VELTRANE_SCREENSHOT naming a PNG file: the window is written there at the first settled frame that
// asks for no repaint, or after 20 seconds at the latest, and the loop then ends as after a close.
void apply_screenshot_request(toolkit::shell::NativeOptions& options);

// The creator: moves the start file into the application object it builds, which runs `update_dialog` after
// each studio frame (empty: no update checker).
std::unique_ptr<toolkit::shell::App> create_app(toolkit::shell::CreationContext& creation,
                                                std::optional<std::string>& start_file, std::string& error,
                                                UpdateDialogSlot update_dialog = {});

// Runs the event loop with `creator` until the window closes: 0 after a normal end; 1 after an error of the
// loop or the creator, reported as one "Veltrane: " line on `errors`.
int run_window_outcome(const toolkit::shell::NativeOptions& options, const toolkit::shell::AppCreator& creator,
                       std::FILE* errors);

}  // namespace veltrane
