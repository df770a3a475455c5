#pragma once
// The stage tab the controls pane and the analysis panel share, written by either and read by both on the
// next frame.

#include <cstdint>

namespace veltrane {

inline constexpr uint8_t kToneTab = 0;
inline constexpr uint8_t kContourTab = 1;
inline constexpr uint8_t kDynamicsTab = 2;
inline constexpr uint8_t kImageTab = 4;
inline constexpr uint8_t kLimitTab = 5;
inline constexpr uint8_t kOverviewTab = 6;

struct StageTabState {
    uint8_t selected = kOverviewTab;  // 0 Tone, 1 Contour, 2 Dynamics, 3 Colour, 4 Image, 5 Limit, 6 Overview
    uint8_t depth_hidden = 0;         // hides the waterfall on the Overview tab
    uint8_t show_changes = 0;         // the report's show-changes flag; a tab click clears it
};

}  // namespace veltrane
