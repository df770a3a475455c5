#pragma once
// The Image page's mono layout: the left, right and mono-sum lanes with the mix's level change in mono, and
// the fold-down spectrum that marks what each band loses.

#include <vector>

#include "app/state/studio_view.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/field/stereo_field_view.h"
#include "studio_kit/components/analysis/fold_lanes.h"

namespace veltrane {

// How many of the newest live trace points the lanes show.
inline constexpr size_t kLiveFoldFrames = 250;

// The lanes' frames: the offline analysis' slot peaks, else the newest 250 live trace points' processed
// left, right and mid peaks, placed at the end of 250 frames whose earlier ones stay zero.
std::vector<studio_kit::FoldFrame> fold_frames(const StudioView& view, const FieldSource& source);

void fold_down_layout(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
                      const AnalysisPalette& colours);

}  // namespace veltrane
