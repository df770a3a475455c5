#pragma once
// The interactive part of the tone curve on the Tone and Overview tabs: four draggable band nodes, a probe
// that follows the pointer or the active node, the isolated response of the active band, and the reading
// the legend strip shows. Every edit leaves as an audition command; nothing is kept between frames but the
// toolkit's interaction and focus state under the node ids.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/plot_scale.h"
#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

struct ToneNode {
    ParamId gain_id = ParamId::Bass;
    std::optional<ParamId> frequency_id;  // none for Air
    float frequency = 0.0f;               // Hz
    toolkit::Vec2 rest;                   // where the curve puts the node
    toolkit::Vec2 drawn;                  // after pushing it clear of an earlier node
};

struct ToneReading {
    uint32_t state = 2;  // 0 present, 1 present with a spectrum level, 2 absent
    float spectrum_level = 0.0f;              // dB at the probe
    std::optional<ParamId> active_gain_id;    // of the active node
    float probe_frequency = 0.0f;             // Hz
    float curve_gain = 0.0f;                  // dB of the tone curve at the probe
    toolkit::Color32 curve_colour;
};

// Air has no frequency parameter and sits here.
inline constexpr float kAirFrequency = 8700.0f;

// The node of a band: its frequency, and its position on the tone curve of the patch at the rate, the
// gain held to ±9.5 dB so the node stays on the plot.
ToneNode tone_node_position(ParamId gain_id, std::optional<ParamId> frequency_id, const Patch& patch, uint32_t rate,
                            const PlotScale& plot);

// The four nodes, Bass, Body, Presence and Air, with each node that lies within 23 points of an earlier one
// (in x and in y) drawn 26 points nearer the plot's vertical centre.
std::vector<ToneNode> tone_nodes(const Patch& patch, uint32_t rate, const PlotScale& plot);

// Draws the probe, the isolated band and the nodes over the plot in the curve colour and handles the nodes'
// drags, double clicks and arrow keys; a drag selects the Tone tab. Edits are appended to the actions.
ToneReading tone_panel(toolkit::Ui& ui, const StudioView& view, StageTabState& tabs, const PlotScale& plot,
                       toolkit::Color32 curve_colour, UiActions& actions);

}  // namespace veltrane
