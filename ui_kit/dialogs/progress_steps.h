#pragma once
// The progress sheet's list of steps: a numbered marker per step joined by connectors, the label beside
// it, each in the look of its state (pending, active with its pulse ring, done with a tick, failed with
// "!"). Keeps no state: the caller passes the pulse's phase. UI thread.

#include <span>
#include <vector>

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/progress_sheet.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The rows of a list `width` wide whose labels, laid out at 12 points in the label column
// max(max(width, 200) − 46, 80), are `label_heights` high: stacked 4 points apart from `top`.
std::vector<toolkit::Rect> progress_step_rows(float left, float top, float width, std::span<const float> label_heights);

// The pulse ring of the active step at phase p (period 1.8 s): radius 10.1 + 2.8·a and alpha
// round(base · (1 − 0.65·a)) with a = 0.5 − 0.5·cos(2π·p), base 105 dark or 80 light.
struct PulseRing {
    float radius = 0.0f;
    uint8_t alpha = 0;
};
PulseRing step_pulse_ring(float phase, bool dark);

// A 12-point gap, a divider over the available width, a 12-point gap, then the steps. `pulse_phase`
// is ignored under reduced motion, which draws no ring.
void show_progress_steps(toolkit::Ui& region, const KitTheme& theme, std::span<const ProgressStep> steps,
                         float pulse_phase);

}  // namespace veltrane::ui_kit
