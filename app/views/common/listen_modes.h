#pragma once
// The four listen modes as the listen chip, its popup and the Listen menu offer them: catalogue name, mode
// byte and icon. Plain data.

#include <array>
#include <cstdint>
#include <string_view>

#include "ui_kit/icons/icon_id.h"

namespace veltrane {

struct ListenModeRow {
    std::string_view name;  // catalogue key
    uint8_t mode;
    ui_kit::IconId icon;
};

// Stereo, Mono, Sides and Delta, in this order.
extern const std::array<ListenModeRow, 4> kListenModes;
inline constexpr uint8_t kListenModeDelta = 3;

// The row of a mode; a mode missing from the table shows as Stereo.
const ListenModeRow& listen_mode_row(uint8_t mode);

}  // namespace veltrane
