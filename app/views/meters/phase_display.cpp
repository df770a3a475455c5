/*
 * Turns stereo sample pairs into a phase state and paints that state as a half-disc fan.
 * phase_meter_state picks the source: an analysis is reduced once and reused while its points stay
 * the same, whereas a live view advances a slot by the frames received since the last call. Both
 * slots live in the context's memory, so a frame's picture can depend on earlier frames. Painting
 * reads a state without changing it; both paint_phase_display overloads run the same routine and
 * differ only in how they supply the guides, which go down first so that the readings lie over
 * them.
 */
#include "app/views/meters/phase_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "app/state/studio_view.h"
#include "app/views/common/analysis_palette.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/analysis/kept_shapes.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

using studio_kit::kPhaseBins;
using studio_kit::phase_point;
using studio_kit::phase_radius;
using studio_kit::scale_colour;
using studio_kit::StereoPair;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

namespace {

constexpr size_t kOfflineFrames = 4096;  // the histogram looks at no more
constexpr std::array<float, 3> kGuideRadii{0.34f, 0.67f, 1.0f};

// The engine's frames as the kit's (left, right) pairs, as many as fit.
template <typename Frame>
std::span<const StereoPair> as_pairs(std::span<const Frame> frames, std::span<StereoPair> out) {
    // The shorter length wins: 5000 frames into a buffer of 4096 keep the first 4096. The result
    // is a view of `out`, so that buffer has to outlive it, and entries that were not written stay
    // outside the view.
    const size_t n = std::min(frames.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i] = {frames[i].left, frames[i].right};
    return out.first(n);
}

// What the temporary memory keeps under the offline phase id: the analysis's stereo points and their state.
struct OfflinePhaseSlot {
    std::vector<StereoPoint> points;
    PhaseDisplayState state{};
};

bool same_stereo_points(std::span<const StereoPoint> a, std::span<const StereoPoint> b) {
    // The empty check keeps memcmp from receiving the null pointer an empty vector may hold.
    // Comparing bits rather than values lets a NaN match itself, so such points do not force a new
    // computation every frame.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// The analysis's sample taken at once; the meter column and the stereo field both draw it every frame, so it
// is computed again only when the points' bits change.
PhaseDisplayState offline_phase_state(toolkit::Context& ctx, const TrackAnalysis& analysis) {
    toolkit::Memory& memory = ctx.memory();
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("vlt.phase.offline");
    const OfflinePhaseSlot* cached = memory.find<OfflinePhaseSlot>(id);
    if (cached != nullptr && same_stereo_points(cached->points, analysis.stereo_points)) return cached->state;

    std::array<StereoPair, kOfflineFrames> buffer;
    const auto sample = as_pairs(std::span<const StereoPoint>(analysis.stereo_points), buffer);
    // The slot keeps its own copy of the points, because a later call has to compare the analysis
    // with what this state was made from.
    OfflinePhaseSlot fresh{analysis.stereo_points, {}};
    studio_kit::update_phase_histograms(fresh.state, {}, 0, sample, sample.size(), 0.0f);
    const PhaseDisplayState state = fresh.state;
    memory.write(id, std::move(fresh));
    return state;
}

// d = 0 straight up, 1 along the base; the ramp's middle colour at d = 0.5.
Color32 ramp_colour(const std::array<Color32, 3>& ramp, size_t bin) {
    // Bin 48 gives d = 0, bins 24 and 72 give 0.5, bins 0 and 96 give 1, so the colours mirror
    // about the vertical. The 96 is kPhaseBins − 1 and has to change with it.
    const float d = std::fabs(2.0f * static_cast<float>(bin) / 96.0f - 1.0f);
    if (d <= 0.5f) return studio_kit::mix_toward(ramp[0], ramp[1], 2.0f * d);
    // The factor 3 reaches the last colour before the base: bin 84 has d = 0.75 and is three
    // quarters of the way there, while bins 88 to 96 are held at it by the min.
    return studio_kit::mix_toward(ramp[1], ramp[2], std::min((d - 0.5f) * 3.0f, 1.0f));
}

// The three guide arcs and the spokes: they change only with the rectangle and the colour.
std::vector<toolkit::Shape> phase_guide_shapes(const Rect& rect, Color32 guide) {
    std::vector<toolkit::Shape> shapes;
    for (const float radius : kGuideRadii) {
        const Color32 colour = radius < 1.0f ? scale_colour(guide, 0.52f) : guide;
        shapes.push_back(studio_kit::open_path(studio_kit::phase_guide_points(rect, radius, {}), 1.0f, colour));
    }
    for (size_t b = 0; b < kPhaseBins; b += 2) {
        const bool full = b % 24 == 0;
        // Bins 0, 24, 48, 72 and 96 get a spoke from the centre. The other multiples of 8 get a
        // rim tick from 0.9, and the remaining even bins a shorter one from 0.96.
        const float from = full ? 0.0f : (b % 8 == 0 ? 0.9f : 0.96f);
        const Color32 colour = scale_colour(guide, full ? 0.94f : 0.72f);
        shapes.push_back(toolkit::SegmentShape{phase_point(rect, b, from), phase_point(rect, b, 1.0f), Stroke{1.0f, colour}});
    }
    return shapes;
}

// Five vertices per bin along its ray: the centre haze, the body, the tip (bright and faint) and the peak
// hold's halo; neighbouring bins are joined for the pairs 0–1, 1–2 and 3–4.
struct FanVertex {
    bool peak;
    float radius;  // of the bin's radius r, or of the peak-hold radius when `peak`
    float alpha;
};
constexpr std::array<FanVertex, 5> kFanVertices{
    {{false, 0.0f, 0.025f}, {false, 0.72f, 0.2f}, {false, 1.0f, 0.78f}, {false, 1.0f, 0.14f}, {true, 1.0f, 0.015f}}};
// Vertices 2 and 3 share a position but not an alpha. Leaving them unjoined makes the glow drop
// from 0.78 to 0.14 right at the tip.
constexpr std::array<std::array<uint32_t, 2>, 3> kFanStrips{{{0, 1}, {1, 2}, {3, 4}}};

}  // namespace

toolkit::WidgetId live_phase_id() { return toolkit::WidgetId::from_text("vlt.phase"); }

PhaseDisplayState update_live_phase_state(toolkit::Context& ctx, toolkit::WidgetId slot_id,
                                          const LiveViewState& live) {
    toolkit::Memory& memory = ctx.memory();
    LivePhaseSlot* slot = memory.find_mut<LivePhaseSlot>(slot_id);
    if (slot == nullptr) {
        memory.write(slot_id, LivePhaseSlot{});
        slot = memory.find_mut<LivePhaseSlot>(slot_id);
    }
    const uint64_t analysed = live.frames_received;
    // Has to come before the unsigned subtraction below: a count that fell from 9600 to 480 would
    // otherwise wrap round to a huge step. After the reset the step is 480 − 0.
    if (analysed == 0 || analysed < slot->frames) *slot = LivePhaseSlot{};
    // A second call with the same count changes nothing, so callers that share a slot within one
    // frame do not advance it twice.
    if (slot->frames != analysed) {
        // The substitute for a rate of 0 avoids a division by zero. At a rate of 48000, 480 new
        // frames give dt = 0.01.
        const double rate = live.rate == 0 ? 1.0 : static_cast<double>(live.rate);
        const auto dt = static_cast<float>(static_cast<double>(analysed - slot->frames) / rate);
        std::array<StereoPair, kScopeTracePoints> input;
        std::array<StereoPair, kScopeTracePoints> output;
        const auto first = as_pairs(std::span<const StereoFrame>(live.dry_trace), input);
        const auto second = as_pairs(std::span<const StereoFrame>(live.processed_trace), output);
        studio_kit::update_phase_histograms(slot->state, first, first.size(), second, second.size(), dt);
        slot->frames = analysed;
    }
    return slot->state;
}

PhaseDisplayState phase_meter_state(toolkit::Ui& ui, const StudioView& view) {
    // The analysis comes first and is dereferenced without a check, so this relies on
    // offline_analysis_used answering true only when one is loaded.
    if (offline_analysis_used(view)) return offline_phase_state(ui.ctx(), *view.analysis);
    if (view.live_view == nullptr) return {};
    return update_live_phase_state(ui.ctx(), live_phase_id(), *view.live_view);
}

namespace {

// The display with its guides painted by `paint_guides(painter)` under the display's clip.
template <typename PaintGuides>
void paint_phase_parts(const toolkit::Painter& outer, const Rect& rect, const PhaseDisplayState& state, Color32 outline,
                   const std::array<Color32, 3>& ramp, PaintGuides&& paint_guides) {
    // Written as a negated condition so that a NaN width or height also returns here.
    if (!(rect.width() >= 16.0f && rect.height() >= 10.0f)) return;
    // The margin of 2 is half the widest stroke below, so the 4-point glow is not cut where it
    // runs along the edge.
    const toolkit::Painter painter = outer.with_clip_rect(studio_kit::grown(rect, 2.0f));
    paint_guides(painter);

    const auto first_bins = std::span(state).subspan(studio_kit::kPhaseFirstBins, kPhaseBins);
    if (std::any_of(first_bins.begin(), first_bins.end(), [](float v) { return v > 1e-6f; })) {
        painter.add(studio_kit::open_path(studio_kit::phase_curve_points(state, rect, {}), 1.0f,
                                          scale_colour(outline, 0.63f)));
    }

    std::array<float, kPhaseBins> radii{};
    std::array<Color32, kPhaseBins> colours{};
    toolkit::Mesh fan;
    fan.vertices.reserve(kPhaseBins * kFanVertices.size());
    fan.indices.reserve((kPhaseBins - 1) * kFanStrips.size() * 6);
    for (size_t b = 0; b < kPhaseBins; ++b) {
        colours[b] = ramp_colour(ramp, b);
        radii[b] = phase_radius(state[studio_kit::kPhaseSecondBins + b]);
        const float hold = phase_radius(state[studio_kit::kPhaseHoldBins + b]);
        const auto first = static_cast<uint32_t>(fan.vertices.size());
        for (const FanVertex& v : kFanVertices) {
            fan.add_vertex(phase_point(rect, b, v.radius * (v.peak ? hold : radii[b])), scale_colour(colours[b], v.alpha));
        }
        if (b >= 1) {
            // For bin 2, first is 10 and previous is 5, so strip {3, 4} becomes the triangles 8,
            // 9, 13 and 13, 9, 14. Bin 0 has no neighbour to join.
            const uint32_t previous = first - static_cast<uint32_t>(kFanVertices.size());
            for (const auto& [inner, outer_vertex] : kFanStrips) {
                fan.add_triangle(previous + inner, previous + outer_vertex, first + inner);
                fan.add_triangle(first + inner, previous + outer_vertex, first + outer_vertex);
            }
        }
        // Rays go to the painter at once, while the mesh is added after the loop, so the rays lie
        // beneath the fan.
        if (b % 2 == 0 && radii[b] > 0.03f) {
            painter.line_segment(phase_point(rect, b, 0.0f), phase_point(rect, b, radii[b]),
                                 Stroke{1.0f, scale_colour(colours[b], 0.21f)});
        }
    }
    painter.add(toolkit::MeshShape{std::move(fan)});

    for (size_t b = 1; b < kPhaseBins; ++b) {
        // Skipped only when both ends are close to the centre, so the segment on which a lobe
        // starts to rise is still drawn.
        if (std::max(radii[b - 1], radii[b]) < 0.015f) continue;
        const Vec2 from = phase_point(rect, b - 1, radii[b - 1]);
        const Vec2 to = phase_point(rect, b, radii[b]);
        painter.line_segment(from, to, Stroke{4.0f, scale_colour(colours[b], 0.18f)});
        painter.line_segment(from, to, Stroke{1.35f, colours[b]});
    }

    const float cx = rect.min.x + rect.width() * 0.5f;
    painter.line_segment({cx - 3.0f, rect.max.y}, {cx + 3.0f, rect.max.y}, Stroke{2.0f, ramp[0]});
}

}  // namespace

void paint_phase_display(const toolkit::Painter& painter, const Rect& rect, const PhaseDisplayState& state,
                         Color32 guide, Color32 outline, const std::array<Color32, 3>& ramp) {
    paint_phase_parts(painter, rect, state, outline, ramp,
                      [&](const toolkit::Painter& clipped) { clipped.extend(phase_guide_shapes(rect, guide)); });
}

void paint_phase_display(toolkit::Context& ctx, toolkit::WidgetId id, const toolkit::Painter& painter, const Rect& rect,
                         const PhaseDisplayState& state, Color32 guide, Color32 outline,
                         const std::array<Color32, 3>& ramp) {
    paint_phase_parts(painter, rect, state, outline, ramp, [&](const toolkit::Painter& clipped) {
        studio_kit::ShapesDescription description;
        // The description has to name everything phase_guide_shapes reads, here the four edges and
        // the guide colour. An input added there but not here would leave old guides on the
        // screen.
        for (const float edge : {rect.min.x, rect.min.y, rect.max.x, rect.max.y}) description.add(edge);
        description.add(guide);
        studio_kit::paint_kept_shapes(ctx, id, clipped, description, [&] { return phase_guide_shapes(rect, guide); });
    });
}

}  // namespace veltrane
