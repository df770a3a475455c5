/*
 * Holds the table of listen modes and finds a row by its mode byte, not by its position.
 */
#include "app/views/common/listen_modes.h"

namespace veltrane {

const std::array<ListenModeRow, 4> kListenModes{{
    {"Stereo", 0, ui_kit::IconId::Headphones},
    {"Mono", 1, ui_kit::IconId::Speaker},
    {"Sides", 2, ui_kit::IconId::SlidersHorizontal},
    {"Delta", kListenModeDelta, ui_kit::IconId::Waveform},
}};

const ListenModeRow& listen_mode_row(uint8_t mode) {
    for (const ListenModeRow& row : kListenModes)
        if (row.mode == mode) return row;
    // The first row doubles as the fallback, so Stereo has to stay first.
    return kListenModes[0];
}

}  // namespace veltrane
