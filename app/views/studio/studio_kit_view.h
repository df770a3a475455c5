#pragma once
// What the studio page's kit pieces (title bar, toolbar buttons, Settings body, library header) read of the
// studio view: the page fills one of these from its view record each frame and hands it down by reference.
// Plain values; UI thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/infra/audio/route.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

// The audio devices as the Settings sheet reports them.
struct DeviceStatus {
    bool scanning = false;        // the device lists were asked for and have not arrived yet
    uint64_t input_dropouts = 0;  // input blocks lost since live input started
};

struct StudioKitView {
    uint8_t hosted = 0;  // non-zero inside a plug-in host: no window buttons, no device section
    ui_kit::LanguageCode language = ui_kit::language::English;
    bool live_input = false;
    bool reference = false;  // a reference track is loaded
    bool can_undo = false;
    bool can_redo = false;
    uint8_t listen_mode = 0;  // 0 stereo, 1 mono, 2 sides, 3 delta
    Route route;              // the audio configuration in force
    DeviceStatus devices;
    std::vector<std::string> output_devices;
    std::vector<std::string> input_devices;
};

}  // namespace veltrane
