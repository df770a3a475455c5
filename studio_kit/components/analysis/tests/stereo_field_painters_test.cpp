/*
 * Checks the fold-down lanes and the vectorscope by painting them into recorded shapes and
 * comparing those with geometry and colours computed by hand. The helpers lanes and scope run one
 * painter each, and the tests split the result by shape type with only, so they rely on paint
 * order within a type. The fold tests cover how frames are grouped into chunks and scaled to a
 * peak shared by the lanes. The scope tests feed synthetic stereo signals and follow them through
 * the common scale into clouds of squares and trails of overlapping windows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "studio_kit/components/analysis/fold_lanes.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/vectorscope.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::CircleShape;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted;

using veltrane::test_support::kNaN;

Color32 field_w(uint32_t word) { return Color32::from_word(word); }

// ---- Fold-down lanes ----------------------------------------------------------------------------------

const FoldLanesStyle kLanes{{field_w(0xff0000ffu), field_w(0xff00ff00u), field_w(0xffff0000u)}, field_w(0xff808080u)};
const Rect kLaneRect{{10, 20}, {310, 220}};  // 300 × 200
// The baselines lie at fixed shares of the height and are not evenly spaced: y = 51, 116 and 189
// for this rectangle.
constexpr float kCentres[3] = {20 + 0.155f * 200, 20 + 0.48f * 200, 20 + 0.845f * 200};

std::vector<toolkit::ClippedShape> lanes(const Rect& rect, const std::vector<FoldFrame>& frames, bool hovering = false,
                                         size_t hover = 0) {
    return painted([&](const toolkit::Painter& p) { paint_fold_lanes(kLanes, p, rect, frames, hovering, hover); });
}

TEST(FoldLanes, GuardsAndAnEmptySeries) {
    // The frames are valid and audible, so an empty result can come only from the size of the
    // rectangle or its NaN corner.
    const std::vector<FoldFrame> some(5, FoldFrame{1, 1, 1});
    EXPECT_TRUE(lanes({{10, 20}, {310, 31.9f}}, some).empty()) << "height 11.9";
    EXPECT_TRUE(lanes({{10, 20}, {17.9f, 220}}, some).empty()) << "width 7.9";
    EXPECT_TRUE(lanes({{kNaN, 20}, {310, 220}}, some).empty()) << "NaN corner";
    EXPECT_FALSE(lanes({{10, 20}, {18, 32}}, some).empty()) << "8 × 12 is enough";

    // No frames: the nine grid lines and the three baselines only.
    const auto shapes = lanes(kLaneRect, {});
    const auto segments = only<SegmentShape>(shapes);
    // Equal counts of shapes and segments show that no band or outline was painted for the empty
    // series.
    ASSERT_EQ(shapes.size(), 12u);
    ASSERT_EQ(segments.size(), 12u);
    EXPECT_EQ(segments[0].a, (Vec2{10, 20}));
    // Nine lines divide the width into eighths of 37.5, so index 4 is the middle: 10 + 4 · 37.5 =
    // 160.
    EXPECT_EQ(segments[4].a.x, 160.0f);
    EXPECT_EQ(segments[0].stroke.color, scale_colour(kLanes.grid, 0.5f));
    EXPECT_EQ(segments[1].stroke.color, scale_colour(kLanes.grid, 0.23f));
    for (size_t lane = 0; lane < 3; ++lane) {
        const SegmentShape& base = segments[9 + lane];
        EXPECT_NEAR(base.a.y, kCentres[lane], 1e-4f);
        EXPECT_EQ(base.b, (Vec2{310, base.a.y}));
        EXPECT_EQ(base.stroke.color, scale_colour(kLanes.lanes[lane], 0.41f));
    }
    for (const auto& s : shapes) EXPECT_EQ(s.clip_rect, kLaneRect);
}

TEST(FoldLanes, ChunksSpreadOverTheWidth) {
    struct Case {
        size_t frames;
        size_t chunks;
        float first_x;
        float last_x;
    };
    // A point sits at the centre of its chunk's first frame, not at the middle of the chunk. With
    // 1000 frames, each 0.3 wide, the last chunk starts at frame 249 · 4 = 996, so its x is 10 +
    // 996.5 · 0.3 = 308.95.
    const Case cases[] = {
        {3, 3, 10 + 50, 10 + 250},                       // one frame per chunk, at the frame centres
        {300, 300, 10.5f, 309.5f},                       // exactly one per point
        {301, 151, 10 + 0.5f * 300 / 301, 10 + 300.5f * 300 / 301},  // chunks of 2, the last one short
        {1000, 250, 10 + 0.15f, 10 + (249 * 4 + 0.5f) * 0.3f},      // chunks of 4 (rounded up)
    };
    for (const Case& c : cases) {
        const auto shapes = lanes(kLaneRect, std::vector<FoldFrame>(c.frames, FoldFrame{0.2f, 0.4f, 0.6f}));
        const auto meshes = only<MeshShape>(shapes);
        const auto paths = only<PathShape>(shapes);
        ASSERT_EQ(meshes.size(), 3u) << c.frames;
        // Two outlines per lane, the upper and then the lower, so lane n owns paths 2n and 2n + 1.
        ASSERT_EQ(paths.size(), 6u) << c.frames;
        for (const PathShape& outline : paths) {
            ASSERT_EQ(outline.points.size(), c.chunks) << c.frames;
            EXPECT_NEAR(outline.points.front().x, c.first_x, 1e-3f) << c.frames;
            EXPECT_NEAR(outline.points.back().x, c.last_x, 1e-3f) << c.frames;
        }
        EXPECT_EQ(meshes[0].mesh.vertices.size(), 3 * c.chunks) << c.frames;
        EXPECT_EQ(meshes[0].mesh.indices.size(), 12 * (c.chunks - 1)) << c.frames;
    }
    // 1000 frames over 300 points is 3.33 per point, rounded up to 4 so that there are no more
    // chunks than points. An empty series or an unusable width falls back to 1, which keeps the
    // chunk size from being zero.
    EXPECT_EQ(fold_chunk_size(1000, 300.0f), 4u);
    EXPECT_EQ(fold_chunk_size(0, 300.0f), 1u);
    EXPECT_EQ(fold_chunk_size(5, kNaN), 1u);
    EXPECT_EQ(fold_chunk_size(SIZE_MAX, 1e-30f), SIZE_MAX) << "saturates instead of wrapping";
}

TEST(FoldLanes, BandsScaleToTheCommonPeak) {
    // Lane 0 peaks at 1 and 2, lane 2 holds the common peak 4; a NaN-only chunk draws zero amplitude.
    const std::vector<FoldFrame> frames = {{1, 0, kNaN}, {kNaN, 0, 4}, {2, 0, -1}};
    const auto shapes = lanes(kLaneRect, frames);
    const auto paths = only<PathShape>(shapes);
    ASSERT_EQ(paths.size(), 6u);
    // 200 · 0.151 = 30.2 is the amplitude of the common peak, so a value of 1 gets 7.55. Lane 0
    // therefore rises by 7.55, 0 and 15.1, and lane 2 by 30.2 in the middle only, its −1 counting
    // as 0.
    const float unit = 200 * 0.151f / 4;  // amplitude of a value of 1
    const float lane0[] = {unit, 0, 2 * unit};
    const float lane2[] = {0, 4 * unit, 0};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(paths[0].points[k].y, kCentres[0] - lane0[k], 1e-3f) << k;
        EXPECT_NEAR(paths[1].points[k].y, kCentres[0] + lane0[k], 1e-3f) << k;
        EXPECT_NEAR(paths[2].points[k].y, kCentres[1], 1e-3f) << k;  // all zero: flat on the baseline
        EXPECT_NEAR(paths[4].points[k].y, kCentres[2] - lane2[k], 1e-3f) << k;
    }
    EXPECT_EQ(paths[0].stroke.color, scale_colour(kLanes.lanes[0], 0.85f));
    EXPECT_FLOAT_EQ(paths[0].stroke.width, 1.0f);

    // Band vertices: top, centre, bottom per chunk, brighter toward the right; four triangles per step.
    const auto meshes = only<MeshShape>(shapes);
    const toolkit::Mesh& band = meshes[0].mesh;
    // The first chunk's point lies 50 into the width of 300, which gives a brightness of about
    // 0.558; the formula would reach 0.85 at the right edge.
    const float b0 = 0.5f + 0.35f * 50 / 300;
    EXPECT_EQ(band.vertices[0].color, scale_colour(kLanes.lanes[0], 0.52f * b0));
    EXPECT_EQ(band.vertices[1].color, scale_colour(mix_colours(kLanes.lanes[0], kOpaqueWhite, 0.19f), b0));
    EXPECT_EQ(band.vertices[2].color, scale_colour(kLanes.lanes[0], 0.3f * b0));
    EXPECT_NEAR(band.vertices[1].pos.y, kCentres[0], 1e-4f);
    // Vertices 0 to 2 belong to the first chunk and 3 to 5 to the second. The first two triangles
    // fill the upper half of the step, between top and centre, and the other two the lower half.
    EXPECT_EQ(std::vector<uint32_t>(band.indices.begin(), band.indices.begin() + 12),
              (std::vector<uint32_t>{0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5}));

    // All zeros: the peak floor of 0.1 keeps every band flat.
    const auto flat = only<PathShape>(lanes(kLaneRect, std::vector<FoldFrame>(4)));
    ASSERT_EQ(flat.size(), 6u);
    for (size_t j = 0; j < 6; ++j)
        for (const Vec2& p : flat[j].points) EXPECT_NEAR(p.y, kCentres[j / 2], 1e-4f) << j;

    // A chunk of four frames shows its largest value, wherever in the chunk it lies.
    std::vector<FoldFrame> long_series(1000, FoldFrame{0.5f, 0, 0});
    // Frame 997 is the second frame of the last chunk, 996 to 999, so a painter that sampled just
    // the first frame of a chunk would miss it. Its neighbour, chunk 248, stays at half the peak.
    long_series[997][0] = 1.0f;
    const auto long_paths = only<PathShape>(lanes(kLaneRect, long_series));
    EXPECT_NEAR(long_paths[0].points[249].y, kCentres[0] - 200 * 0.151f, 1e-3f);
    EXPECT_NEAR(long_paths[0].points[248].y, kCentres[0] - 100 * 0.151f, 1e-3f);
}

TEST(FoldLanes, HoverLineMarksAnExistingFrame) {
    const std::vector<FoldFrame> frames(3, FoldFrame{1, 1, 1});
    const auto hovered = only<SegmentShape>(lanes(kLaneRect, frames, true, 1));
    ASSERT_EQ(hovered.size(), 13u);
    // Frame 1 of 3 is centred at 10 + 1.5 · 100 = 160. The line comes after the twelve grid lines
    // and baselines, spans the full height and borrows the colour of lane 2.
    EXPECT_EQ(hovered.back().a, (Vec2{160, 20}));
    EXPECT_EQ(hovered.back().b, (Vec2{160, 220}));
    EXPECT_EQ(hovered.back().stroke, (toolkit::Stroke{1.2f, kLanes.lanes[2]}));
    // Index 3 equals the number of frames, the first value out of range; it is ignored and not
    // clamped to the last frame.
    EXPECT_EQ(only<SegmentShape>(lanes(kLaneRect, frames, true, 3)).size(), 12u) << "past the end";
    EXPECT_EQ(only<SegmentShape>(lanes(kLaneRect, frames, false, 1)).size(), 12u) << "not hovering";
}

// ---- Vectorscope ---------------------------------------------------------------------------------------

const Color32 kGuide = field_w(0xff606060u);
const Color32 kReference = field_w(0xffc08040u);
const Color32 kMain = field_w(0xff80c040u);

// Both channels carry the same sine, with a period of 97 pairs. Pair 0 is exactly zero because
// sin(0) is 0, and tests below count on that pair being skipped as silent.
std::vector<StereoPair> mono_sine(size_t n, float amplitude) {
    std::vector<StereoPair> pairs(n);
    for (size_t i = 0; i < n; ++i) {
        const float v = amplitude * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(i) / 97.0f);
        pairs[i] = {v, v};
    }
    return pairs;
}

std::vector<StereoPair> left_only(size_t n) {
    std::vector<StereoPair> pairs = mono_sine(n, 0.7f);
    for (StereoPair& p : pairs) p[1] = 0;
    return pairs;
}

// Starts from a mono sine and negates the right channel, so the two channels sum to zero in each
// pair while pair 0 stays silent.
std::vector<StereoPair> anti_phase(size_t n) {
    std::vector<StereoPair> pairs = mono_sine(n, 0.5f);
    for (StereoPair& p : pairs) p[1] = -p[0];
    return pairs;
}

std::vector<StereoPair> noise(size_t n) {
    // The fixed seed makes runs repeatable with a given standard library. The distribution's exact
    // values may differ between libraries, so the tests check bounds and no single noise value.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
    std::vector<StereoPair> pairs(n);
    for (StereoPair& p : pairs) p = {uniform(random), uniform(random)};
    return pairs;
}

std::vector<toolkit::ClippedShape> scope(const VectorscopeData& data, const Rect& rect) {
    return painted([&](const toolkit::Painter& p) { paint_vectorscope(data, p, rect); });
}

// The centres of a cloud mesh's squares.
std::vector<Vec2> square_centres(const toolkit::Mesh& mesh) {
    std::vector<Vec2> centres;
    // Vertices 0 and 3 of a square are opposite corners, so their midpoint is the plotted point
    // whatever the square's size.
    for (size_t v = 0; v + 3 < mesh.vertices.size(); v += 4)
        centres.push_back({0.5f * (mesh.vertices[v].pos.x + mesh.vertices[v + 3].pos.x),
                           0.5f * (mesh.vertices[v].pos.y + mesh.vertices[v + 3].pos.y)});
    return centres;
}

TEST(Vectorscope, GuidesFollowTheRadius) {
    const auto signal = noise(300);
    const VectorscopeData data{signal, signal, kGuide, kReference, kMain, false};
    struct Case {
        Rect rect;
        float radius;
        size_t circles;  // guide circles
        size_t segments;
        size_t meshes;  // clouds: the reference and the main glow only on a large scope
    };
    // The radius is half the shorter side less 2: 40 / 2 − 2 = 18 and 170 / 2 − 2 = 83. A side of
    // 28 gives exactly 12 and still draws, while 27.9 gives 11.95 and does not. The 64 extra
    // segments on the large scope are its ticks.
    const Case cases[] = {
        {{{0, 0}, {40, 40}}, 18, 2, 4, 1},
        {{{0, 0}, {170, 300}}, 83, 4, 4 + 64, 3},
        {{{0, 0}, {28, 60}}, 12, 2, 4, 1},
        {{{0, 0}, {27.9f, 60}}, 0, 0, 0, 0},  // radius under 12: nothing at all
        {{{0, 0}, {kNaN, 60}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto shapes = scope(data, c.rect);
        const auto circles = only<CircleShape>(shapes);
        EXPECT_EQ(only<SegmentShape>(shapes).size(), c.segments) << c.radius;
        EXPECT_EQ(only<MeshShape>(shapes).size(), c.meshes) << c.radius;
        if (c.circles == 0) {
            EXPECT_TRUE(shapes.empty());
            continue;
        }
        ASSERT_EQ(circles.size(), c.circles + 1) << c.radius;  // and the centre dot
        // Guide circles are painted from the inside out, so the outer one comes last before the
        // centre dot. Four circles step by quarters of the radius, two by halves.
        EXPECT_FLOAT_EQ(circles[c.circles - 1].radius, c.radius);
        EXPECT_EQ(circles[c.circles - 1].stroke, (toolkit::Stroke{1.0f, kGuide}));
        EXPECT_EQ(circles[0].stroke.color, scale_colour(kGuide, 0.6f));
        EXPECT_FLOAT_EQ(circles[0].radius, c.radius * (c.circles == 4 ? 0.25f : 0.5f));
        EXPECT_EQ(circles.back().fill, kMain);
        EXPECT_FLOAT_EQ(circles.back().radius, 1.7f);
    }
    // Ticks: long every eighth, short otherwise, ending on the outer circle.
    const auto segments = only<SegmentShape>(scope(data, {{0, 0}, {170, 300}}));
    // The centre of the 170 × 300 rectangle. The first four segments are not ticks, so index 4 is
    // the tick pointing right, 8 long from radius 75 to 83, and index 5 is the next one, 3 long
    // and turned by 1/64 of a circle.
    const Vec2 c{85, 150};
    EXPECT_EQ(segments[4].a, (Vec2{c.x + 75, c.y}));
    EXPECT_EQ(segments[4].b, (Vec2{c.x + 83, c.y}));
    EXPECT_NEAR(segments[5].b.x - segments[5].a.x, 3 * std::cos(2 * std::numbers::pi_v<float> / 64), 1e-4f);
}

TEST(Vectorscope, SilenceDrawsOnlyTheGuidesAtTheFloorScale) {
    const std::vector<StereoPair> silent(100, StereoPair{0, 0});
    // Each pair has one usable channel of 0.5, yet the whole pair is dropped: counting that
    // channel would lift the peak above the floor of 0.05 and lower the scale expected below.
    const std::vector<StereoPair> broken = {{kNaN, 0.5f}, {0.5f, std::numeric_limits<float>::infinity()}};
    EXPECT_FLOAT_EQ(scope_scale(83, silent, broken), 0.96f * 83 / 0.05f);
    for (const bool trail : {false, true}) {
        const auto shapes = scope({silent, broken, kGuide, kReference, kMain, trail}, {{0, 0}, {170, 300}});
        EXPECT_TRUE(only<MeshShape>(shapes).empty()) << trail;
        EXPECT_TRUE(only<PathShape>(shapes).empty()) << trail;
        // Four guide circles and the centre dot.
        EXPECT_EQ(only<CircleShape>(shapes).size(), 5u) << trail;
    }
}

TEST(Vectorscope, SignalsLandWhereTheirStereoImageLies) {
    const Rect rect{{0, 0}, {300, 300}};  // R = 148
    const float full = 0.96f * 148;
    struct Case {
        const char* what;
        std::vector<StereoPair> pairs;
        Vec2 direction;  // every point lies on this line through the centre
    };
    // The three signals have different amplitudes, 0.9, 0.7 and 0.5, but all must reach the same
    // distance, because the scale is set by the loudest pair of the signal itself. Directions are
    // in screen coordinates with y pointing down, so {1, 1} is the line from upper left to lower
    // right.
    const Case cases[] = {
        {"mono sine: vertical", mono_sine(500, 0.9f), {0, 1}},
        {"left only: the up-left diagonal", left_only(500), {1, 1}},
        {"anti-phase: horizontal", anti_phase(500), {1, 0}},
    };
    for (const Case& c : cases) {
        const auto meshes = only<MeshShape>(scope({{}, c.pairs, kGuide, kReference, kMain, false}, rect));
        ASSERT_EQ(meshes.size(), 2u) << c.what;  // the glow cloud and the cloud
        float farthest = 0;
        for (const Vec2& p : square_centres(meshes[1].mesh)) {
            const Vec2 d = p - Vec2{150, 150};
            // The cross product of the offset and the direction is zero exactly when the point
            // lies on the line, on either side of the centre.
            EXPECT_NEAR(d.x * c.direction.y - d.y * c.direction.x, 0, 1e-3f) << c.what;
            farthest = std::max(farthest, std::hypot(d.x, d.y));
        }
        EXPECT_NEAR(farthest, full, 0.05f) << c.what;
    }
    // Full-scale mono plots straight up, full-scale anti-phase (1, −1) to the left.
    const std::vector<StereoPair> two = {{1, 1}, {1, -1}};
    const auto centres = square_centres(only<MeshShape>(scope({{}, two, kGuide, kReference, kMain, false}, rect))[1].mesh);
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_NEAR(centres[0].x, 150, 1e-4f);
    EXPECT_NEAR(centres[0].y, 150 - full, 1e-3f);
    EXPECT_NEAR(centres[1].x, 150 - full, 1e-3f);
    EXPECT_NEAR(centres[1].y, 150, 1e-4f);

    // Decorrelated noise fills the circle; the loudest pair lands at 96 % of the radius.
    const auto spread = square_centres(only<MeshShape>(scope({{}, noise(2000), kGuide, kReference, kMain, false}, rect))[1].mesh);
    float farthest = 0, most_left = 0, most_up = 0;
    for (const Vec2& p : spread) {
        farthest = std::max(farthest, std::hypot(p.x - 150, p.y - 150));
        most_left = std::max(most_left, 150 - p.x);
        most_up = std::max(most_up, 150 - p.y);
    }
    EXPECT_NEAR(farthest, full, 0.05f);
    // Spread is checked on both axes, since a signal collapsed onto one line could still reach the
    // full distance.
    EXPECT_GT(most_left, 0.5f * full);
    EXPECT_GT(most_up, 0.5f * full);
}

TEST(Vectorscope, SeriesOrderSizesAndFading) {
    const auto ref = anti_phase(300);
    const auto main = mono_sine(300, 0.5f);
    struct Case {
        const char* what;
        Rect rect;
        bool trail;
        std::vector<float> sizes;  // the clouds' square sides in order
        std::vector<Color32> first_colours;
        size_t paths;
    };
    const Color32 strongest_ref = scale_colour(kReference, 0.14f + 0.86f * 1.0f);
    // A large scope adds the reference, as small squares plus a trail, ahead of the main signal.
    // The main signal is drawn with a glow cloud when trail is false and with its own trail when
    // it is true. Every trail adds two strokes for each of its seven windows, which explains the
    // 14 and 28 paths.
    const Case cases[] = {
        {"large, glowing cloud", {{0, 0}, {300, 300}}, false, {1.2f, 5.0f, 2.1f},
         {strongest_ref, scale_colour(scale_colour(kMain, 0.1f), 0.53f), scale_colour(kMain, 0.53f)}, 2 * 7},
        {"large, trail", {{0, 0}, {300, 300}}, true, {1.2f, 2.1f}, {strongest_ref, kMain}, 4 * 7},
        {"small, cloud", {{0, 0}, {100, 100}}, false, {1.0f}, {scale_colour(kMain, 0.53f)}, 0},
        {"small, trail", {{0, 0}, {100, 100}}, true, {1.0f}, {kMain}, 2 * 7},
    };
    for (const Case& c : cases) {
        // Pair 0 of the mono sine is silent and skipped; the first square is pair 1.
        const auto shapes = scope({ref, main, kGuide, kReference, kMain, c.trail}, c.rect);
        const auto meshes = only<MeshShape>(shapes);
        ASSERT_EQ(meshes.size(), c.sizes.size()) << c.what;
        for (size_t m = 0; m < meshes.size(); ++m) {
            const auto& v = meshes[m].mesh.vertices;
            EXPECT_NEAR(v[3].pos.x - v[0].pos.x, c.sizes[m], 1e-3f) << c.what << " cloud " << m;
            EXPECT_NEAR(v[3].pos.y - v[0].pos.y, c.sizes[m], 1e-3f) << c.what << " cloud " << m;
        }
        // The first square of each cloud; a fading cloud's pair 1 of 300 is nearly at full strength.
        for (size_t m = 0; m < meshes.size(); ++m) {
            const Color32 got = meshes[m].mesh.vertices[0].color;
            const Color32 expected = c.first_colours[m];
            // Pair 1 of 300 has faded to about 0.14 + 0.86 · 299 / 300 = 0.997, less than one step
            // of 255 away from full strength, hence the tolerance of 1.
            EXPECT_NEAR(got.a, expected.a, 1) << c.what << " cloud " << m;
            EXPECT_NEAR(got.g, expected.g, 1) << c.what << " cloud " << m;
        }
        // Windows hold up to 48 pairs and share one with their neighbour, so each advances by 47;
        // the 299 steps between 300 pairs need 299 / 47 = 6.4, rounded up to 7.
        EXPECT_EQ(only<PathShape>(shapes).size(), c.paths) << c.what;  // 300 pairs make seven windows
    }
}

TEST(Vectorscope, CloudsAndTrailsUseTheFirst2048PairsButTheScaleSeesAll) {
    std::vector<StereoPair> pairs = mono_sine(5000, 0.25f);
    pairs[4000] = {1, 1};  // the loudest pair is past the drawn ones
    // A scale taken from the drawn pairs alone would see a peak of about 0.25 and come out roughly
    // four times as large.
    const ScopeMapping mapping{{150, 150}, scope_scale(148, {}, pairs)};
    EXPECT_FLOAT_EQ(mapping.scale, 0.96f * 148);

    const auto shapes = painted([&](const toolkit::Painter& p) {
        paint_scope_cloud(p, mapping, pairs, kMain, 1.0f, true);
        paint_scope_trail(p, mapping, pairs, kMain, 1.0f);
    });
    const auto meshes = only<MeshShape>(shapes);
    ASSERT_EQ(meshes.size(), 1u);
    size_t silent = 0;
    // Silent pairs get no square, so they are subtracted from the expected count. The test for
    // exact zero matches pair 0, whose sine is exactly 0.
    for (size_t i = 0; i < kMaxScopePairs; ++i) silent += pairs[i][0] == 0.0f ? 1 : 0;
    EXPECT_EQ(meshes[0].mesh.vertices.size(), 4 * (kMaxScopePairs - silent));
    EXPECT_EQ(meshes[0].mesh.indices.size(), 6 * (kMaxScopePairs - silent));
    // The last square is pair 2047, at the faintest fade.
    EXPECT_EQ(meshes[0].mesh.vertices.back().color, scale_colour(kMain, 0.14f + 0.86f * (1.0f / 2048)));

    // Trail windows: each at most 48 pairs, each sharing its first pair with the next one's last, from the
    // window ending at pair 2047 down to the one starting at pair 0; soft stroke then fine stroke.
    const auto paths = only<PathShape>(shapes);
    ASSERT_EQ(paths.size() % 2, 0u);
    EXPECT_EQ(paths.front().points.back(), mapping.point(pairs[2047]));
    EXPECT_EQ(paths.back().points.front(), mapping.point(pairs[0]));
    // Paths come in twos, the soft stroke and then the fine stroke over the same points, so the
    // loop moves one window at a time.
    for (size_t k = 0; k < paths.size(); k += 2) {
        EXPECT_LE(paths[k].points.size(), 48u);
        EXPECT_EQ(paths[k].points, paths[k + 1].points);
        EXPECT_FLOAT_EQ(paths[k].stroke.width, 5.0f);
        EXPECT_FLOAT_EQ(paths[k + 1].stroke.width, 1.15f);
        if (k + 2 < paths.size()) {
            // The shared pair joins neighbouring windows without a gap. As windows run from the
            // latest pairs back to the earliest, the start of this one is the end of the next.
            EXPECT_EQ(paths[k].points.front(), paths[k + 2].points.back());
        }
    }
    // A window contributes one new pair fewer than its points, so the sum reaches 2048 only if no
    // pair is left out and no overlap is longer than one.
    size_t covered = 1;  // pairs drawn, counting each shared pair once
    for (size_t k = 0; k < paths.size(); k += 2) covered += paths[k].points.size() - 1;
    EXPECT_EQ(covered, kMaxScopePairs);
    // The window at pair 0 is the strongest.
    EXPECT_EQ(paths.back().stroke.color, scale_colour(mix_toward(kMain, kOpaqueWhite, 0.28f), 0.47f));
    EXPECT_EQ(paths[paths.size() - 2].stroke.color, scale_colour(kMain, 0.052f));

    // Fewer than two pairs draw no trail; a window of only silent pairs is skipped.
    const std::vector<StereoPair> one = {{1, 1}};
    // Ten pairs would be enough for a window, so here it is their silence, not their number, that
    // leaves the drawing empty.
    const std::vector<StereoPair> quiet(10, StereoPair{0, 0});
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) {
                    paint_scope_trail(p, mapping, one, kMain, 1.0f);
                    paint_scope_trail(p, mapping, quiet, kMain, 1.0f);
                }).empty());
}

}  // namespace
}  // namespace veltrane::studio_kit
