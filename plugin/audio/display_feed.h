#pragma once
// Whether the processor feeds the editor's display rings this block. An editor that can be seen is fed while
// the host's transport plays, while input arrives and until the meters have settled after both stopped: a
// host calls `process` with silence while stopped, and rings that refill every block would have the editor
// draw an unchanged picture 60 times a second. An editor that cannot be seen is not fed at all.

#include <cstdint>

#include "core/mixbus/meter_snapshot.h"

namespace veltrane::plugin {

struct DisplayFeed {
    bool wanted = false;             // an editor is open and can be seen
    bool feeding = false;            // this block's scope frames and meters go to the rings
    std::uint64_t quiet_frames = 0;  // frames since the input, the transport or the meters last moved
    MeterSnapshot last_snapshot{};   // the last one pushed
};

// How long everything must stay still before the feed pauses: the spectrum's history and the waterfall's
// rows have filled with the silence by then.
inline constexpr double kDisplaySettleSeconds = 0.5;

// The host's transport as its process context tells it; Unknown when the host gave no context.
enum class HostTransport : std::uint8_t { Unknown, Stopped, Playing };

// At the start of a block at `rate`: `wanted` is whether an editor is open and can be seen.
void begin_display_block(DisplayFeed& feed, bool wanted, bool input_silent, HostTransport transport,
                         std::uint32_t rate);

// At the end of a block of `frames` with the chain's meters: whether to push the snapshot. A snapshot that
// differs visibly from the last one pushed (a meter still falling, a reset) keeps the feed awake.
bool end_display_block(DisplayFeed& feed, const MeterSnapshot& snapshot, std::uint64_t frames);

}  // namespace veltrane::plugin
