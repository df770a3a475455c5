#pragma once
// The size classes of the kit's push-style controls (buttons, icon buttons, selects, text inputs,
// segmented controls) and their metrics in points.

#include <cstdint>

#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class ControlSize : uint8_t {
    Auto = 0,  // Medium in a comfortable theme, else the compact metrics
    Small = 1,
    Medium = 2,
    Large = 3,
};

struct ControlMetrics {
    float height = 0.0f;
    float padding_x = 0.0f;      // buttons
    float icon_box = 0.0f;       // buttons
    float text_size = 0.0f;      // the label
    uint8_t corner_radius = 0;   // 0 with square corners
};

// Secondary text inside a control (a shortcut hint).
inline constexpr float kControlHintTextSize = 11.0f;

// The metrics of a size in the theme's density; square corners (a style whose window corner radii are all
// 0, `has_square_corners`) give corner radius 0.
ControlMetrics control_metrics(ControlSize size, const KitTheme& theme, bool square_corners);

}  // namespace veltrane::ui_kit
