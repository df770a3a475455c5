#pragma once
// Small, obviously fake versions of the application's pieces that the studio's kit pieces run: the title
// bar frame, the Settings sheet's rows (language, devices, buffer, the "Audio devices" head, the live
// source cell, "Reset mix"), the library header's buttons and the popup rows. Each records what it was
// handed, in call order, and draws a plain stand-in so the gallery has something to show. A scripted
// choice makes the device and buffer rows change the edited selection as a user's pick would.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/views/library/library_header.h"
#include "app/views/studio/popup_contents.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "app/state/studio_view.h"
#include "app/views/studio/title_bar.h"

namespace veltrane::testing {

// A studio view with two outputs, one input, 256 frames on the first output and the default input, and an
// undo step.
StudioView fake_studio_view(ui_kit::LanguageCode language = ui_kit::language::English);

// What the title bar frame was handed, copied out of the frame.
struct RecordedTitleBar {
    bool drag_allowed = false;
    bool maximized = false;
    uint8_t mode = 0;
    std::vector<std::string> menu_titles;
    std::vector<std::string> window_buttons;
    ui_kit::ChromeColours colours;
    toolkit::Rect region;  // the content region's maximum rectangle
};

struct StudioFakes {
    std::vector<std::string> calls;  // "language_row", "device_row Output", "reset_mix_row", …
    std::vector<RecordedTitleBar> title_bars;
    // Scripted picks, applied when the row runs: a device name (none: the system default) by row key, and a
    // buffer size.
    std::map<std::string, std::optional<std::string>> device_picks;
    std::optional<uint32_t> buffer_pick;
    // Raised by the title bar frame on every run when set: the changed flag it reports.
    uint8_t title_bar_changes = 0;
    float title_bar_content_height = 0.0f;  // extra height the frame asks for, to try the band's clip

    TitleBarContent title_bar_frame();
    SettingsSheetRows settings_rows();
    std::function<void(toolkit::Ui&)> header_buttons();
    PopupRows preset_context_menu();
    PopupRows loudness_target_items();
    ListenModeRows listen_mode_items();
};

}  // namespace veltrane::testing
