/*
 * Draws the tone curve's band nodes and turns gestures on them into edits. A frame runs in two
 * passes: tone_panel places the nodes from the effective patch and lets each one take pointer and
 * key input, which also settles the active node; then it paints the isolated band, the probe and
 * the nodes. The patch is read and not written: edits are appended to the actions, so this frame
 * still paints the values it began with. Screen positions become frequencies through
 * axis_frequency, and gains come from tone_response_curve, so nodes and probe read the same curve.
 */
#include "app/panes/plot/tone_panel.h"

#include <algorithm>
#include <cmath>

#include "app/views/common/analysis_palette.h"
#include "app/views/common/curve_sampling.h"
#include "app/views/common/edit_actions.h"
#include "app/views/common/slider_access.h"
#include "app/views/common/spectrum_fill.h"
#include "core/mixbus/tone_stage.h"
#include "engine/assist/tonal_fit.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/ui.h"
#include "toolkit/ui/ui_state.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;
using toolkit::scale_colour;

// A band without a frequency id moves in gain but not along the axis; its node then sits at
// kAirFrequency.
struct ToneBand {
    ParamId gain;
    std::optional<ParamId> frequency;
};
// The order matters: tone_nodes leaves earlier bands where the curve puts them and moves later
// ones out of their way.
constexpr ToneBand kBands[] = {{ParamId::Bass, ParamId::BassFrequency},
                               {ParamId::Body, ParamId::BodyFrequency},
                               {ParamId::Presence, ParamId::PresenceFrequency},
                               {ParamId::Air, std::nullopt}};
// The tone gains zeroed to isolate one band.
constexpr ParamId kToneGains[] = {ParamId::LowCut, ParamId::Bass, ParamId::Body, ParamId::Presence, ParamId::Air};

constexpr float kNodeGainLimit = 9.5f;
constexpr float kNodeClearance = 23.0f;
// Larger than the clearance, so when two nodes coincide the pushed one ends 26 points away and
// clears the 23-point limit.
constexpr float kNodePush = 26.0f;
constexpr float kNodeHitSize = 24.0f;
constexpr float kToneFineDrag = 0.15f;

// tone_response_curve works in place: the buffer goes in holding frequencies and comes back
// holding gains in dB, hence the one-element array.
float curve_gain_at(const Patch& patch, uint32_t rate, float frequency) {
    float value[1] = {frequency};
    tone_response_curve(patch, rate, value);
    return value[0];
}

Rect tone_plot_rect(const PlotScale& s) { return {{s.left, s.top}, {s.right, s.bottom}}; }

// The frequency under x on the logarithmic axis.
float axis_frequency(const PlotScale& s, float x) {
    // Spans 20 Hz at the left edge to 20 kHz at the right; halfway is 20 × √1000, about 632 Hz.
    // The width must not be zero, which tone_panel checks before calling. An x outside the plot
    // extrapolates beyond that range.
    return 20.0f * std::pow(1000.0f, (x - s.left) / (s.right - s.left));
}

// Arrow presses on a focused node: ±0.25 dB (0.05 with Shift) up and down, × e^(±1/24) (e^(±1/120) with
// Shift) right and left. Only changes are pushed.
void step_node_by_keys(toolkit::Context& ctx, toolkit::WidgetId id, const ToneNode& node, float gain,
                       UiActions& actions) {
    // Claims the arrow keys for the focused node, so that they edit its values instead of moving
    // the focus to another widget.
    toolkit::FocusLockFilter lock;
    lock.horizontal_arrows = true;
    lock.vertical_arrows = true;
    toolkit::set_focus_lock_filter(ctx, id, lock);
    toolkit::InputState& input = ctx.input();
    const toolkit::Modifiers held = input.modifiers();
    // Presses are consumed under the modifiers now held, so Shift+arrow counts too. Several
    // presses in one frame add up, and opposite ones cancel to zero and push nothing.
    const auto presses = [&](toolkit::Key key) { return static_cast<float>(input.consume_key(held, key)); };
    const float up = presses(toolkit::Key::ArrowUp) - presses(toolkit::Key::ArrowDown);
    const float right = presses(toolkit::Key::ArrowRight) - presses(toolkit::Key::ArrowLeft);
    if (up != 0.0f) push_set_value(actions, node.gain_id, gain + up * (held.shift ? 0.05f : 0.25f));
    // For a band without a frequency the sideways presses have been consumed by now but change
    // nothing. Otherwise the step is a ratio, even on the logarithmic axis: one press right takes
    // 1000 Hz to about 1043 Hz, or to about 1008 Hz with Shift.
    if (right != 0.0f && node.frequency_id) {
        push_set_value(actions, *node.frequency_id, node.frequency * std::exp(right / (held.shift ? 120.0f : 24.0f)));
    }
}

// One node's pointer and keyboard handling; true when it is being dragged.
bool handle_node(toolkit::Ui& ui, const toolkit::Response& r, const ToneNode& node, const Patch& patch,
                 const PlotScale& plot, StageTabState& tabs, UiActions& actions) {
    toolkit::Context& ctx = ui.ctx();
    const float gain = patch_value(patch, node.gain_id);
    if (r.clicked) toolkit::request_focus(ctx, r.id);
    // The frame that starts a drag opens the edit and moves nothing; values follow in the dragged
    // branch and the edit is committed when the drag stops.
    if (r.drag_started) {
        push_edit(actions, audition::BeginEdit{});
        tabs.selected = kToneTab;
    } else if (r.double_clicked) {
        // Both resets sit between one BeginEdit and one CommitEdit, so gain and frequency go back
        // as a single edit.
        push_edit(actions, audition::BeginEdit{});
        push_set_value(actions, node.gain_id, 0.0f);
        if (node.frequency_id) push_set_value(actions, *node.frequency_id, param_spec(*node.frequency_id).default_value);
        push_edit(actions, audition::CommitEdit{});
    } else if (r.dragged) {
        const float k = ctx.input().modifiers().shift ? kToneFineDrag : 1.0f;
        // The full plot height stands for 20 dB, and y grows downward, hence the minus. On a plot
        // 200 points high, 10 points up add 1 dB, or 0.15 dB with Shift. The base is the gain
        // parameter, not the height of the node, which also includes the other bands.
        push_set_value(actions, node.gain_id, gain - k * r.drag_delta.y * 20.0f / (plot.bottom - plot.top));
        if (node.frequency_id) {
            push_set_value(actions, *node.frequency_id, axis_frequency(plot, node.rest.x + k * r.drag_delta.x));
        }
    } else if (toolkit::has_focus(ctx, r.id)) {
        step_node_by_keys(ctx, r.id, node, gain, actions);
    }
    // Kept outside the chain above, so the commit follows any value pushed in the same frame.
    if (r.drag_stopped) push_edit(actions, audition::CommitEdit{});
    if (r.hovered) ctx.output().cursor = toolkit::CursorIcon::Grab;
    return r.dragged;
}

// The active band alone: every other tone gain zeroed, filled against the 0-dB line and outlined.
void paint_isolated_band(const toolkit::Painter& painter, const Patch& patch, ParamId active, uint32_t rate,
                         const PlotScale& plot, Color32 c) {
    // Works on a copy, so the patch being shown keeps its other bands.
    Patch alone = patch;
    for (ParamId id : kToneGains) {
        if (id != active) set_patch_value(alone, id, 0.0f);
    }
    std::vector<Vec2> curve = log_frequency_curve(plot, alone, rate);
    const float y0 = tone_to_y(plot, 0.0f);
    toolkit::Mesh band;
    band.vertices.reserve(2 * curve.size());
    band.indices.reserve(6 * curve.size());
    for (const Vec2& p : curve) {
        // Opacity grows with the distance from the 0-dB line and is full from 26 points on: at 13
        // points d is 0.5 and the curve edge gets 0.16 of the colour. Where the band does nothing
        // the fill vanishes.
        const float d = std::min(std::abs(p.y - y0) / 26.0f, 1.0f);
        const auto at = band.add_vertex(p, scale_colour(c, 0.32f * d));
        band.add_vertex({p.x, y0}, scale_colour(c, 0.035f * d));
        // Each point adds a pair, curve vertex then 0-dB vertex, so curve vertices have even
        // indices. The first pair has no predecessor; later ones close a quad with vertices at - 2
        // and at - 1.
        if (at == 0) continue;
        band.add_triangle(at - 2, at - 1, at);
        band.add_triangle(at, at - 1, at + 1);
    }
    painter.add(toolkit::MeshShape{std::move(band)});
    painter.add(solid_polyline(std::move(curve), 1.0f, scale_colour(c, 0.47f)));
}

void paint_dot(const toolkit::Painter& painter, Vec2 at, Color32 fill, Color32 ring) {
    painter.add(toolkit::CircleShape{at, 3.0f, fill, Stroke{1.0f, ring}});
}

void paint_node(const toolkit::Painter& painter, const ToneNode& node, bool active, Color32 c, Color32 background) {
    // A pushed node keeps a thin line and a small dot at the place on the curve it belongs to.
    if (node.drawn != node.rest) {
        painter.line_segment(node.drawn, node.rest, Stroke{1.0f, c});
        painter.circle_filled(node.rest, 2.3f, c);
    }
    const float r = active ? 8.0f : 5.1f;
    painter.circle_filled(node.drawn, r + 5.0f, scale_colour(c, active ? 0.19f : 0.085f));
    painter.add(toolkit::CircleShape{node.drawn, r, background, Stroke{1.6f, c}});
    painter.circle_filled(node.drawn, active ? 4.7f : 2.4f, c);
    if (active) painter.circle_filled(node.drawn, 2.0f, Color32::from_rgb(255, 255, 255));
}

}  // namespace

ToneNode tone_node_position(ParamId gain_id, std::optional<ParamId> frequency_id, const Patch& patch, uint32_t rate,
                            const PlotScale& plot) {
    const float frequency = frequency_id ? patch_value(patch, *frequency_id) : kAirFrequency;
    // Reads the whole curve, not the band's own gain, so neighbouring bands raise or lower this
    // node as well. The clamp limits the position alone: a curve at 12 dB puts the node at 9.5 dB
    // while the parameter keeps its value.
    const float gain = std::clamp(curve_gain_at(patch, rate, frequency), -kNodeGainLimit, kNodeGainLimit);
    const Vec2 at{frequency_to_x(plot, frequency), tone_to_y(plot, gain)};
    return {gain_id, frequency_id, frequency, at, at};
}

std::vector<ToneNode> tone_nodes(const Patch& patch, uint32_t rate, const PlotScale& plot) {
    std::vector<ToneNode> nodes;
    nodes.reserve(std::size(kBands));
    const float centre = 0.5f * (plot.top + plot.bottom);
    for (const ToneBand& band : kBands) {
        ToneNode node = tone_node_position(band.gain, band.frequency, patch, rate, plot);
        for (const ToneNode& earlier : nodes) {
            // Compares drawn positions, so a node already pushed counts where it is seen. One push
            // at most: with the centre at y 100, a second node at y 40 moves to 66 and the search
            // ends. Only drawn changes; rest stays on the curve.
            if (std::abs(earlier.drawn.x - node.drawn.x) < kNodeClearance &&
                std::abs(earlier.drawn.y - node.drawn.y) < kNodeClearance) {
                node.drawn.y += node.drawn.y < centre ? kNodePush : -kNodePush;
                break;
            }
        }
        nodes.push_back(node);
    }
    return nodes;
}

ToneReading tone_panel(toolkit::Ui& ui, const StudioView& view, StageTabState& tabs, const PlotScale& plot, Color32 c,
                       UiActions& actions) {
    // Starts as state 2, absent, and stays so on the early return and when there is neither an
    // active node nor a pointer over the plot.
    ToneReading reading;
    reading.curve_colour = c;
    // A plot without area has no axis to read edits from.
    if (!ramp_area_paintable(tone_plot_rect(plot))) return reading;
    toolkit::Context& ctx = ui.ctx();
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    const Patch& patch = view.program.effective;
    const uint32_t rate = view.device_rate;
    const std::vector<ToneNode> nodes = tone_nodes(patch, rate, plot);
    const toolkit::Painter painter = ui.painter().with_clip_rect(tone_plot_rect(plot));

    const toolkit::WidgetId eq = ui.id().child("eq");
    std::optional<size_t> active;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ToneNode& node = nodes[i];
        const Rect hit{node.drawn - Vec2{0.5f * kNodeHitSize, 0.5f * kNodeHitSize},
                       node.drawn + Vec2{0.5f * kNodeHitSize, 0.5f * kNodeHitSize}};
        // The id comes from the gain parameter rather than the loop index, so drag and focus state
        // stay with the band.
        const toolkit::Response r =
            ui.interact(hit, eq.child_number(static_cast<uint64_t>(node.gain_id)), toolkit::Sense::click_and_drag());
        describe_parameter_handle(ui, r, view.language, node.gain_id, patch_value(patch, node.gain_id));
        const bool dragged = handle_node(ui, r, node, patch, plot, tabs, actions);
        // The first hovered or focused node becomes active, but a dragged one takes over whatever
        // its place in the order, so passing over another node does not steal the highlight.
        if (dragged || (!active && (r.hovered || toolkit::has_focus(ctx, r.id)))) active = i;
    }

    reading.active_gain_id = active ? std::optional(nodes[*active].gain_id) : std::nullopt;
    const std::optional<Vec2> pointer = ctx.input().pointer().latest_pos;
    // Over the plot only where pointer input reaches the panel: a sheet or dialog above it takes the pointer.
    const bool pointer_over = ui.is_enabled() && pointer && tone_plot_rect(plot).contains(*pointer) &&
                              toolkit::layer_takes_pointer(ctx, toolkit::ui_state(ctx), ui.layer(), *pointer);
    if (active || pointer_over) {
        const float x = active ? nodes[*active].rest.x : pointer->x;
        const float frequency = axis_frequency(plot, x);
        // Not clamped like the node positions, so the reading shows the true gain even where the
        // node is held at 9.5 dB.
        const float gain = curve_gain_at(patch, rate, frequency);
        if (active) paint_isolated_band(painter, patch, nodes[*active].gain_id, rate, plot, c);
        painter.line_segment({x, plot.top}, {x, plot.bottom}, Stroke{1.0f, scale_colour(colours.secondary_text, 0.46f)});
        reading.state = 0;
        const SpectrumFrame* spectrum = shown_spectrum(view);
        // Without an audible spectrum the state stays 0, and spectrum_level keeps its default and
        // is not a measurement.
        if (spectrum != nullptr && has_audible_tone(*spectrum)) {
            reading.spectrum_level = sample_smoothed_curve(plot, spectrum->spectrum, x);
            paint_dot(painter, {x, level_to_y(plot, reading.spectrum_level)}, colours.teal, colours.background);
            reading.state = 1;
        }
        const float gain_y = tone_to_y(plot, gain);
        // An active node already marks this spot. A gain off the plot gets no dot but is still
        // reported in the reading.
        if (!active && gain_y >= plot.top && gain_y <= plot.bottom) paint_dot(painter, {x, gain_y}, c, colours.background);
        reading.probe_frequency = frequency;
        reading.curve_gain = gain;
    }
    // Nodes go last so they cover the band and the probe line. An empty active equals no index, so
    // every node is then drawn in its small form.
    for (size_t i = 0; i < nodes.size(); ++i) paint_node(painter, nodes[i], active == i, c, colours.background);
    return reading;
}

}  // namespace veltrane
