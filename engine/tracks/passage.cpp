#include "engine/tracks/passage.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/numbers.h"

namespace veltrane {
namespace {

// fraction × frames in single precision, rounded half away from zero, saturated (negative and NaN give 0).
uint64_t frame_at(float fraction, uint64_t frames) {
    return saturating_cast<uint64_t>(std::round(fraction * static_cast<float>(frames)));
}

}  // namespace

FrameRange passage_frame_index(const Passage& passage, uint64_t frames) {
    VELTRANE_CHECK(frames >= 1);
    const uint64_t first = std::min(frame_at(passage.start, frames), frames - 1);
    const uint64_t end = std::clamp(frame_at(passage.end, frames), first + 1, frames);
    return {first, end};
}

bool passages_equal(const std::optional<Passage>& a, const std::optional<Passage>& b) { return a == b; }

}  // namespace veltrane
