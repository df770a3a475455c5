#pragma once
// The meter column's loudness trace: two series of loudness values (one pair per history frame, oldest
// first, newest at the right edge) against the loudness target, over a time grid and a dashed target line,
// as glowing traces with an area under the first series, end dots and a hover marker. Stateless: the
// column owns the history and passes it every frame.

#include <array>
#include <cstddef>
#include <span>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

// One history frame: (series A value, series B value). A value is valid when it is finite and above −100;
// any other value is a gap.
using LoudnessPair = std::array<float, 2>;

struct LoudnessHistoryStyle {
    toolkit::Rect rect;
    toolkit::Color32 grid;
    std::array<toolkit::Color32, 2> series;  // series A first
};

// The plot shows target − 8 (bottom) to target + 6 (top); a target that is not finite or not above −100
// counts as −18, others are clamped to [−60, 0]. The first `n` frames of `history` are drawn (never more than
// it holds). Hovering frame `hover_index` marks the raw values there.
void paint_loudness_history(const LoudnessHistoryStyle& style, const toolkit::Painter& painter,
                            std::span<const LoudnessPair> history, size_t n, float target, bool hovering,
                            size_t hover_index);

}  // namespace veltrane::studio_kit
