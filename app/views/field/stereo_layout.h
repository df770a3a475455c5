#pragma once
// The Image page's stereo layout: the vectorscope with its phase fan, where a horizontal drag changes
// Width, and the stereo-by-frequency field with its hover readout.

#include <span>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/field/stereo_field_view.h"

namespace veltrane {

void stereo_layout(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
                   const AnalysisPalette& colours, std::span<const float> phase_record, UiActions& actions);

}  // namespace veltrane
