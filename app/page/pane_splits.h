#pragma once
// The studio page's three pane splits: the preset library on the left of the central area, the meter
// column on the right of the rest, and the controls pane below the report centre. Each split's default size
// follows the room it is given, and a pane is dropped when the area becomes too narrow for it. The sizes a
// user drags are kept by the kit's remembered split for as long as the program runs, and a pane dragged
// back to its default keeps no entry. UI thread.

#include "toolkit/widget_id.h"
#include "ui_kit/components/split_pane/split_pane.h"

namespace veltrane {

struct PaneSplitSpec {
    toolkit::WidgetId id = toolkit::WidgetId::from_number(0);
    float default_size = 0.0f;  // points
    float min_pane = 0.0f;      // points
    float min_rest = 0.0f;      // points
    ui_kit::SplitSide side = ui_kit::SplitSide::Left;
};

// The narrowest central area that shows the library, and the narrowest room beside it that shows the meters.
inline constexpr float kLibraryMinArea = 800.0f;
inline constexpr float kMetersMinArea = 640.0f;

// For a central area `width` points wide.
PaneSplitSpec library_split_spec(float width);
// For the room beside the library, `width` points wide.
PaneSplitSpec meters_split_spec(float width);
// For the room under the title and transport bands left of the meters, `height` points high.
PaneSplitSpec detail_split_spec(float height);

// The kit split's options for a page split: remembered, and removed when back at the default.
ui_kit::SplitPaneOptions split_options(const PaneSplitSpec& spec);

// Runs the remembered kit split of this page split in `ui`: `body(pane ui)` draws the pane, and the rest's
// rectangle is returned.
template <typename Body>
toolkit::Rect show_pane_split(toolkit::Ui& ui, const PaneSplitSpec& spec, Body&& body) {
    return ui_kit::show_split_pane_remembered(ui, split_options(spec), std::forward<Body>(body)).secondary;
}

}  // namespace veltrane
