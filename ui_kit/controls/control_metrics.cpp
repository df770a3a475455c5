/*
 * Maps a size class and the theme's density to fixed metrics.
 */
#include "ui_kit/controls/control_metrics.h"

namespace veltrane::ui_kit {

ControlMetrics control_metrics(ControlSize size, const KitTheme& theme, bool square_corners) {
    ControlMetrics m;
    switch (size) {
        case ControlSize::Auto:
            // Comfortable equals Medium; compact equals Small except for an icon box of 14.5
            // instead of 14.
            m = theme.comfortable ? ControlMetrics{28.0f, 12.0f, 16.0f, 13.0f, 4} : ControlMetrics{24.0f, 9.0f, 14.5f, 12.0f, 4};
            break;
        case ControlSize::Small:
            m = {24.0f, 9.0f, 14.0f, 12.0f, 4};
            break;
        case ControlSize::Medium:
            m = {28.0f, 12.0f, 16.0f, 13.0f, 4};
            break;
        case ControlSize::Large:
            m = {34.0f, 15.0f, 17.0f, 13.5f, 5};
            break;
    }
    // Applied last so that it overrides the radius of whichever size was chosen.
    if (square_corners) m.corner_radius = 0;
    return m;
}

}  // namespace veltrane::ui_kit
