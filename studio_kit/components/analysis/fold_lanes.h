#pragma once
// The fold-down view's three stacked lanes: each a band mirrored about its own centre line, tracing one
// magnitude of a series of frames over time, all three scaled to their common peak. Stateless: the caller
// owns the series and the hover.

#include <array>
#include <cstddef>
#include <span>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

struct FoldLanesStyle {
    toolkit::Color32 lanes[3];  // lane 0 (top) first
    toolkit::Color32 grid;
};

// One history frame: the three lanes' magnitudes, non-negative; values that are not finite are ignored.
using FoldFrame = std::array<float, 3>;

// Centres of the three lanes as fractions of the rect height from the top.
inline constexpr float kFoldLaneCentres[3] = {0.155f, 0.48f, 0.845f};

// Frames per drawn chunk: one chunk per point of width at most, never 0, saturating on an absurd count.
size_t fold_chunk_size(size_t frames, float width);

// Draws nothing on a rect under 8 wide or 12 tall. The hover line marks frame `hover_index` when it exists.
void paint_fold_lanes(const FoldLanesStyle& style, const toolkit::Painter& painter, const toolkit::Rect& rect,
                      std::span<const FoldFrame> frames, bool hovering, size_t hover_index);

}  // namespace veltrane::studio_kit
