#pragma once
// What the overview plate's tape transport shows: in track mode (a loaded track with a positive duration,
// neither hosted nor live input) the play position within the track; otherwise the live time, the frames
// played at the device rate (hosted: while the host's transport played), without a total.

#include <array>

#include "studio_kit/components/analysis/tape_transport.h"

namespace veltrane {

struct StudioView;

struct OverviewReels {
    studio_kit::TapeTransportState state;
    std::array<float, 2> levels{};  // the head meter's rows: the output levels while live or playing, else 0
};

OverviewReels overview_reels(const StudioView& view);

}  // namespace veltrane
