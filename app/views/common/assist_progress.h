#pragma once
// The header strip while Mix Assist waits for its analysis: what it waits for, how far it is, and "Cancel".

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// Analysis progress 0..1: the live coverage for hosted or live input, else the job's while one runs.
float assist_progress_fraction(const StudioView& view);

// Draws into `strip` (the header strip); "Cancel" pushes `CloseMixAssist`.
void draw_assist_progress(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& strip, UiActions& actions);

}  // namespace veltrane
