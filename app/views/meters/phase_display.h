#pragma once
// The meter column's phase display: how the energy of the stereo signal spreads over stereo directions, as a
// glowing fan over a half disc (mono straight up, the channels at the diagonals, anti-phase along the base)
// with the unprocessed input as an outline. The state follows the live signal from frame to frame in the
// toolkit's temporary memory, since the column keeps none of its own; an analysed track that is not playing
// shows its analysis instead.

#include <array>
#include <cstdint>

#include "studio_kit/components/analysis/phase_histogram.h"
#include "toolkit/color.h"
#include "toolkit/widget_id.h"

namespace veltrane::toolkit {
class Context;
class Painter;
class Ui;
}  // namespace veltrane::toolkit

namespace veltrane {

struct LiveViewState;
struct StudioView;

using studio_kit::PhaseDisplayState;

// What the temporary memory keeps under the live phase id: the live view's analysed-frame count at the last
// update and the state it led to.
struct LivePhaseSlot {
    uint64_t frames = 0;
    PhaseDisplayState state{};
};

// The id of the live phase slot, made from "vlt.phase".
toolkit::WidgetId live_phase_id();

// The state to draw this frame: the live slot when the live signal is what the views show (no analysed track,
// hosted, live input or a live signal), else the analysis's stereo sample taken at once, kept in the temporary
// memory until the points change.
// The fan (bins 0–193) follows the processed output, the outline (194–290) the unprocessed input.
PhaseDisplayState phase_meter_state(toolkit::Ui& ui, const StudioView& view);

// Advances the slot by the frames analysed since its last update (none: unchanged) and answers its state. A
// frame count of 0 or one that went back (a new or reset live view) starts from an empty slot.
PhaseDisplayState update_live_phase_state(toolkit::Context& ctx, toolkit::WidgetId slot_id, const LiveViewState& live);

// The half disc: three guide arcs, 49 spokes, the input outline, the fan as one mesh of 485 vertices with
// rays and glowing tip segments, and the centre mark. `ramp` runs from straight up to the base. Nothing under
// 16 × 10 points.
void paint_phase_display(const toolkit::Painter& painter, const toolkit::Rect& rect, const PhaseDisplayState& state,
                         toolkit::Color32 guide, toolkit::Color32 outline, const std::array<toolkit::Color32, 3>& ramp);
// The same with the guides kept under `id` as one shared mesh (see kept_shapes.h), apart from the live parts
// over them, so a frame in which only the readings move redraws only those.
void paint_phase_display(toolkit::Context& ctx, toolkit::WidgetId id, const toolkit::Painter& painter,
                         const toolkit::Rect& rect, const PhaseDisplayState& state, toolkit::Color32 guide,
                         toolkit::Color32 outline, const std::array<toolkit::Color32, 3>& ramp);

}  // namespace veltrane
