#pragma once
// A controls page below the tab strip: the dials of its layout and, on a stage page, the veil over them
// while the stage is off and the header with the stage's power switch and "Reset". UI thread.

#include <cstdint>

#include "app/state/ui_action.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StageLayout;
struct StageStyle;
struct StudioView;

// Draws the page's dials (Input and Low cut on the Tone page in the Overview look), then on a stage page
// the veil while the stage is off and the header. Run inside the page's scoped stage theme.
void stage_body(toolkit::Ui& ui, const StageLayout& layout, const StudioView& view, UiActions& actions, bool power,
                const StageStyle& style);

// The power switch, pushing the stage's enable switch flipped, and "Reset", pushing the stage's reset;
// neither reacts while a previewed sound locks editing.
void stage_header(toolkit::Ui& ui, const StudioView& view, UiActions& actions, const toolkit::Rect& header,
                  uint8_t tab, bool power);

}  // namespace veltrane
