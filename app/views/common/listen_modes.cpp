#include "app/views/common/listen_modes.h"

namespace veltrane {

const std::array<ListenModeRow, 4> kListenModes{{
    {"Stereo", 0, ui_kit::icon_by_code(121)},
    {"Mono", 1, ui_kit::icon_by_code(122)},
    {"Sides", 2, ui_kit::icon_by_code(101)},
    {"Delta", kListenModeDelta, ui_kit::icon_by_code(102)},
}};

const ListenModeRow& listen_mode_row(uint8_t mode) {
    for (const ListenModeRow& row : kListenModes)
        if (row.mode == mode) return row;
    return kListenModes[0];
}

}  // namespace veltrane
