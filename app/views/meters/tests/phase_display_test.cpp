// The phase display's state in harness frames (the live slot in the toolkit's memory, the analysed track),
// the half disc's recorded shapes, and the housing with its ornaments, lamps and rivets.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/state/studio_view.h"
#include "app/views/meters/field_housing.h"
#include "app/views/meters/phase_display.h"
#include "base/test_support/non_finite.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/context.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace phase_display_test {

using studio_kit::kPhaseFirstBins;
using studio_kit::kPhaseHoldBins;
using studio_kit::kPhaseSecondBins;
using studio_kit::rgb;
using studio_kit::scale_colour;
using test_support::kNaN;
using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted;
using ui_kit::testing::painted_with_context;

constexpr Color32 kGuide = rgb(0x425053);
constexpr Color32 kOutline = rgb(0xC3CFCD);
constexpr std::array<Color32, 3> kRamp{rgb(0x39F0D6), rgb(0xB78FFF), rgb(0xFF7445)};
constexpr FieldHousingColours kHousing{rgb(0x04604A), rgb(0x62EDA4)};

// A 440 Hz sine at 48 kHz with the given channel gains, as engine frames.
template <typename Frame, size_t N>
void fill_sine(std::array<Frame, N>& frames, float left, float right) {
    for (size_t k = 0; k < N; ++k) {
        const float x = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(k) / 48000.0f);
        frames[k] = {left * x, right * x};
    }
}

// Bin 48 of a histogram of one sine direction reads 1 after smoothing; bins 44 and 52 read 0.05.
struct LiveRig {
    toolkit::testing::Harness harness;
    LiveViewState live = create_live_view_state();

    PhaseDisplayState update() {
        PhaseDisplayState state{};
        harness.run([&](toolkit::Context& ctx) { state = update_live_phase_state(ctx, live_phase_id(), live); });
        return state;
    }
};

TEST(LivePhaseSlot, FollowsTheAnalysedFramesAndRestartsWithTheLiveView) {
    LiveRig rig;
    fill_sine(rig.live.processed_trace, 1, 1);  // output mono
    fill_sine(rig.live.dry_trace, 1, 0);        // input left alone
    EXPECT_EQ(rig.update(), PhaseDisplayState{}) << "nothing analysed yet";

    rig.live.frames_received = 640;
    const PhaseDisplayState first = rig.update();
    EXPECT_NEAR(first[kPhaseSecondBins + 48], 1.0f, 1e-5f) << "the first update takes the output at once";
    EXPECT_NEAR(first[kPhaseHoldBins + 48], 1.0f, 1e-5f);
    EXPECT_NEAR(first[kPhaseFirstBins + 24], 1.0f, 1e-5f) << "the outline follows the input";

    // No newly analysed audio: unchanged, whatever the traces hold now.
    fill_sine(rig.live.processed_trace, 1, 0);
    EXPECT_EQ(rig.update(), first);

    // 480 new frames at 48 kHz: a step of 10 ms; bin 48 falls, bin 24 rises, the hold decays.
    rig.live.frames_received = 1120;
    const PhaseDisplayState stepped = rig.update();
    EXPECT_NEAR(stepped[kPhaseSecondBins + 48], std::exp(-0.01f / 0.205f), 1e-4f);
    EXPECT_NEAR(stepped[kPhaseSecondBins + 24], 1.0f - std::exp(-0.01f / 0.028f), 1e-4f);
    EXPECT_NEAR(stepped[kPhaseHoldBins + 48], std::exp(-0.01f / 0.66f), 1e-4f);

    // A rate of 0 reads as 1: a step of 480 s, clamped to 1 s.
    rig.live.rate = 0;
    rig.live.frames_received = 1600;
    EXPECT_NEAR(rig.update()[kPhaseSecondBins + 48], std::exp(-1.0f / 0.205f) * stepped[48], 1e-5f);

    // The count went back (a new session): an empty slot whose first update takes the new values at once.
    rig.live.rate = 48000;
    rig.live.frames_received = 640;
    const PhaseDisplayState restarted = rig.update();
    EXPECT_NEAR(restarted[kPhaseSecondBins + 24], 1.0f, 1e-5f);
    EXPECT_NEAR(restarted[kPhaseSecondBins + 48], 0.0f, 1e-6f);
    EXPECT_NEAR(restarted[kPhaseHoldBins + 48], 0.0f, 1e-6f) << "the old hold is gone";

    rig.live.frames_received = 0;
    EXPECT_EQ(rig.update(), PhaseDisplayState{}) << "a reset live view clears the slot";
}

TEST(PhaseMeterState, AnalysedTrackOrLiveSignal) {
    toolkit::testing::Harness harness;
    LiveViewState live = create_live_view_state();
    fill_sine(live.processed_trace, 1, 0);
    live.frames_received = 640;
    TrackAnalysis analysis;
    for (int k = 1; k <= 100; ++k) analysis.stereo_points.push_back({0.01f * static_cast<float>(k), 0.0f});  // left
    const auto state_of = [&](const StudioView& view) {
        PhaseDisplayState state{};
        harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 400}}));
            state = phase_meter_state(ui, view);
        });
        return state;
    };
    StudioView view;
    view.live_view = &live;
    view.analysis = &analysis;
    // Not playing into the live analysis: the analysis's sample, its hold equal to it, no outline.
    const PhaseDisplayState offline = state_of(view);
    EXPECT_NEAR(offline[kPhaseSecondBins + 24], 1.0f, 1e-5f);
    EXPECT_EQ(offline[kPhaseHoldBins + 24], offline[kPhaseSecondBins + 24]);
    EXPECT_EQ(offline[kPhaseFirstBins + 24], 0.0f);
    // The same analysis object with other points (right alone now): the kept state follows them.
    for (StereoPoint& point : analysis.stereo_points) point = {0.0f, point.left};
    const PhaseDisplayState moved = state_of(view);
    EXPECT_NEAR(moved[kPhaseSecondBins + 72], 1.0f, 1e-5f);
    EXPECT_EQ(moved[kPhaseSecondBins + 24], 0.0f);
    analysis.stereo_points.push_back({0.5f, 0.0f});
    EXPECT_GT(state_of(view)[kPhaseSecondBins + 24], 0.0f) << "one point more, on the left";

    struct Case {
        const char* name;
        bool hosted;
        bool live_input;
        bool analysed;
    };
    for (const Case& c : {Case{"hosted", true, false, true}, Case{"live input", false, true, true},
                          Case{"no analysis", false, false, false}}) {
        SCOPED_TRACE(c.name);
        view.hosted = c.hosted;
        view.live = c.live_input;
        view.analysis = c.analysed ? &analysis : nullptr;
        EXPECT_NEAR(state_of(view)[kPhaseSecondBins + 24], 1.0f, 1e-5f) << "the live output, left alone";
    }
}

struct Display {
    std::vector<toolkit::ClippedShape> shapes;
    template <typename T>
    std::vector<T> all() const {
        return only<T>(shapes);
    }
};

const Rect kDisc{{10, 10}, {110, 60}};  // centre (60, 60), half width 50, height 50

Display display(const PhaseDisplayState& state, const Rect& rect = kDisc) {
    return {painted([&](const toolkit::Painter& p) { paint_phase_display(p, rect, state, kGuide, kOutline, kRamp); })};
}

TEST(PhaseDisplay, SilenceCollapsesTheFanToTheCentre) {
    const Display silent = display({});
    const auto paths = silent.all<PathShape>();
    ASSERT_EQ(paths.size(), 3u) << "the guide arcs, no outline";
    EXPECT_EQ(paths[0].stroke.color, scale_colour(kGuide, 0.52f));
    EXPECT_EQ(paths[2].stroke.color, kGuide);
    EXPECT_EQ(paths[2].points.size(), 97u);
    EXPECT_NEAR(paths[0].points[48].y, 60.0f - 0.34f * 50.0f, 1e-4f);

    const auto segments = silent.all<SegmentShape>();
    ASSERT_EQ(segments.size(), 49u + 1u) << "spokes and the centre mark; no rays, no tips";
    size_t full = 0;
    for (size_t i = 0; i < 49; ++i) {
        const bool from_centre = segments[i].a == Vec2{60.0f, 60.0f};
        full += from_centre;
        EXPECT_EQ(segments[i].stroke.color, scale_colour(kGuide, from_centre ? 0.94f : 0.72f));
    }
    EXPECT_EQ(full, 5u);
    EXPECT_NEAR(segments[4].a.x, 60.0f + 50.0f * std::sin(-0.5f * std::numbers::pi_v<float> + 8.0f / 96.0f * std::numbers::pi_v<float>) * 0.9f, 1e-4f)
        << "every eighth bin reaches in to 0.9";
    EXPECT_EQ(segments[49].a, (Vec2{57.0f, 60.0f}));
    EXPECT_EQ(segments[49].stroke, (toolkit::Stroke{2.0f, kRamp[0]}));

    const auto meshes = silent.all<MeshShape>();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].mesh.vertices.size(), 485u);
    EXPECT_EQ(meshes[0].mesh.indices.size(), 96u * 3u * 6u);
    for (const auto& v : meshes[0].mesh.vertices) EXPECT_EQ(v.pos, (Vec2{60.0f, 60.0f}));

    EXPECT_TRUE(display({}, Rect{{0, 0}, {15.9f, 50}}).shapes.empty());
    EXPECT_TRUE(display({}, Rect{{0, 0}, {50, 9.9f}}).shapes.empty());
    EXPECT_TRUE(display({}, Rect{{0, 0}, {kNaN, 50}}).shapes.empty());
}

TEST(PhaseDisplay, FanColoursRadiiTipsAndOutline) {
    PhaseDisplayState state{};
    state[kPhaseSecondBins + 48] = 1.0f;  // mono at full radius
    state[kPhaseHoldBins + 24] = 1.0f;    // a hold at the left diagonal
    state[kPhaseFirstBins + 72] = 1e-5f;  // a faint input to the right
    const Display drawn = display(state);

    const auto paths = drawn.all<PathShape>();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[3].stroke.color, scale_colour(kOutline, 0.63f));

    const toolkit::Mesh fan = drawn.all<MeshShape>().at(0).mesh;
    struct Vertex {
        size_t index;
        Vec2 pos;
        Color32 colour;
    };
    const float diagonal = 50.0f * std::sqrt(0.5f);
    const Vertex vertices[] = {
        {48 * 5 + 1, {60.0f, 60.0f - 0.72f * 50.0f}, scale_colour(kRamp[0], 0.2f)},
        {48 * 5 + 2, {60.0f, 10.0f}, scale_colour(kRamp[0], 0.78f)},
        {48 * 5 + 3, {60.0f, 10.0f}, scale_colour(kRamp[0], 0.14f)},
        {24 * 5 + 4, {60.0f - diagonal, 60.0f - diagonal}, scale_colour(kRamp[1], 0.015f)},
        {0 * 5 + 0, {60.0f, 60.0f}, scale_colour(kRamp[2], 0.025f)},
        {12 * 5 + 0, {60.0f, 60.0f}, scale_colour(studio_kit::mix_toward(kRamp[1], kRamp[2], 0.75f), 0.025f)},
    };
    for (const Vertex& v : vertices) {
        SCOPED_TRACE(v.index);
        EXPECT_NEAR(fan.vertices[v.index].pos.x, v.pos.x, 1e-3f);
        EXPECT_NEAR(fan.vertices[v.index].pos.y, v.pos.y, 1e-3f);
        EXPECT_EQ(fan.vertices[v.index].color, v.colour);
    }

    // One ray (bin 48) before the mesh; after it tip segments into and out of bin 48, glow then line.
    const auto segments = drawn.all<SegmentShape>();
    ASSERT_EQ(segments.size(), 49u + 1u + 4u + 1u);
    EXPECT_EQ(segments[49].stroke, (toolkit::Stroke{1.0f, scale_colour(kRamp[0], 0.21f)}));
    EXPECT_EQ(segments[50].stroke.width, 4.0f);
    EXPECT_EQ(segments[51].stroke.width, 1.35f);
    EXPECT_EQ(segments[51].b, (Vec2{60.0f, 10.0f}));
    EXPECT_EQ(segments[53].a, (Vec2{60.0f, 10.0f}));
    EXPECT_EQ(segments[53].stroke.color, studio_kit::mix_toward(kRamp[0], kRamp[1], 2.0f / 48.0f));
}

struct Housing {
    std::optional<Rect> screen;
    std::vector<toolkit::ClippedShape> shapes;
    size_t paths_of_width(float width) const {
        size_t n = 0;
        for (const PathShape& p : only<PathShape>(shapes)) n += p.stroke.width == width;
        return n;
    }
};

Housing housing(const Rect& rect) {
    Housing out;
    out.shapes = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
        out.screen = paint_field_housing(ctx, kHousing, p, rect);
    });
    return out;
}

TEST(FieldHousing, ScreenOrnamentsAndLimits) {
    // The smallest housing: margins 12 and 10, the screen 6 inside the glass, no ornaments.
    const Housing small = housing({{0, 0}, {44, 38}});
    ASSERT_TRUE(small.screen);
    EXPECT_EQ(*small.screen, (Rect{{18, 16}, {26, 22}}));
    EXPECT_TRUE(only<CircleShape>(small.shapes).empty());
    for (const Rect rect : {Rect{{0, 0}, {43.9f, 38}}, Rect{{0, 0}, {44, 37.9f}}, Rect{{0, 0}, {kNaN, 38}}}) {
        const Housing none = housing(rect);
        EXPECT_FALSE(none.screen);
        EXPECT_TRUE(none.shapes.empty());
    }

    // Ornaments from 105.1 × 76.1. Side traces (width 0.94) per side: 4 up to a glass 110 high, 7 above.
    // Rivets per side: 2 in the corners, one on every other side trace, 2 or 3 on the edge traces (5 or 9
    // of them, by the glass width) and 4 on the edge groups.
    struct Case {
        Rect rect;
        size_t side_traces;
        size_t rivets;
    };
    // 146.815918 − 10 makes a glass of exactly 110 (margins 0.098 of the height).
    const Case cases[] = {
        {{{0, 10}, {105, 146.815918f}}, 0, 0},
        {{{0, 10}, {200, 146.815918f}}, 8, 2 * (2 + 2 + 3 + 4)},
        {{{0, 10}, {200, 146.94f}}, 14, 2 * (2 + 4 + 3 + 4)},
        {{{0, 0}, {106, 77}}, 8, 2 * (2 + 2 + 2 + 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.width() << " x " << c.rect.height());
        const Housing drawn = housing(c.rect);
        ASSERT_TRUE(drawn.screen);
        EXPECT_EQ(drawn.paths_of_width(0.94f), c.side_traces);
        size_t rivet_heads = 0;
        for (const CircleShape& circle : only<CircleShape>(drawn.shapes)) rivet_heads += circle.fill == rgb(0xC69855);
        EXPECT_EQ(rivet_heads, c.rivets);
    }
    const Housing wide = housing({{0, 0}, {300, 200}});
    const auto paths = only<PathShape>(wide.shapes);
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths[0].stroke.color,
              scale_colour(studio_kit::mix_toward(kHousing.housing, rgb(0x9CF89E), 0.38f), 0.79f));
}

TEST(FieldHousing, LampAndRivet) {
    const auto rivet = only<CircleShape>(painted([](const toolkit::Painter& p) { paint_housing_rivet(p, 5, 5, 2); }));
    ASSERT_EQ(rivet.size(), 4u);
    EXPECT_EQ(rivet[0].radius, 3.0f);
    EXPECT_EQ(rivet[0].fill, rgb(0x062E20));
    EXPECT_EQ(rivet[2].radius, 1.65f);
    EXPECT_EQ(rivet[2].stroke, (toolkit::Stroke{0.8f, rgb(0xFFE797)}));
    EXPECT_EQ(rivet[3].center, (Vec2{5.0f, 5.3f}));
    EXPECT_FLOAT_EQ(rivet[3].radius, 1.2f);

    // An upright lamp shades across x, a lying one top to bottom.
    for (const auto& [w, h, across_x] : {std::tuple{2.75f, 6.0f, true}, std::tuple{6.0f, 2.15f, false}}) {
        const auto shapes = painted([&](const toolkit::Painter& p) { paint_housing_lamp(p, 20, 20, w, h); });
        const auto backing = only<toolkit::RectShape>(shapes);
        ASSERT_EQ(backing.size(), 1u);
        EXPECT_FLOAT_EQ(backing[0].rect.width(), w + 1.3f);
        const toolkit::Mesh mesh = only<MeshShape>(shapes).at(0).mesh;
        ASSERT_EQ(mesh.vertices.size(), 8u);
        EXPECT_EQ(mesh.vertices[0].pos.x == mesh.vertices[1].pos.x, across_x);
        EXPECT_EQ(mesh.vertices[2].color, rgb(0xFFE7A3));
    }
}

}  // namespace phase_display_test
}  // namespace veltrane
