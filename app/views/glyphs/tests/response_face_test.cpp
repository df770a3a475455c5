// The response face read back from the recorded shapes: where the face sits in the knob, how many curves of
// how many points each kind draws and in which colours, the curtain's fade, the markers, and finite output
// for waveforms that would divide by zero.
#include "app/views/glyphs/response_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "core/mixbus/patch.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using ui_kit::testing::only;
using ui_kit::testing::painted;

const Color32 kFaceAccent = Color32::from_rgb(57, 240, 214);
// Entry 4, the near white one, is the target of the active tint; entry 8 equals kFaceAccent.
const DialPalette kPalette = {
    Color32::from_rgb(9, 11, 18),    Color32::from_rgb(18, 21, 32),   Color32::from_rgb(31, 35, 50),
    Color32::from_rgb(51, 56, 75),   Color32::from_rgb(243, 242, 238), Color32::from_rgb(178, 179, 193),
    Color32::from_rgb(133, 136, 155), Color32::from_rgb(255, 116, 69), Color32::from_rgb(57, 240, 214),
    Color32::from_rgb(75, 173, 255), Color32::from_rgb(183, 143, 255), Color32::from_rgb(255, 201, 83)};
const Rect kKnob{{10, 20}, {110, 100}};  // face 86 × 58.48, centred at (60, 57)

// Records what one call paints. The returned shapes are in painting order, which the tests below
// rely on when they pick paths and circles by index.
std::vector<toolkit::ClippedShape> face_shapes(const ParameterResponse& response, float position = 0.5f,
                                               bool active = false, Rect knob = kKnob) {
    KnobState state;
    state.knob_rect = knob;
    state.position = position;
    state.active = active;
    return painted([&](const toolkit::Painter& painter) {
        paint_response_face(response, painter, state, kPalette, kFaceAccent);
    });
}

// The result is dereferenced unchecked, so pass only parameters that have a response record.
ParameterResponse record_of(ParamId id, const Patch& patch = default_patch()) {
    return *compute_parameter_response(index_of(id), 48000, patch);
}

// Paths by (point count, width): how many.
std::map<std::pair<size_t, float>, int> path_counts(const std::vector<toolkit::ClippedShape>& shapes) {
    // A float key works because the widths are compared as the exact constants the face draws
    // with. Comparing whole maps also catches an extra path of an unexpected width.
    std::map<std::pair<size_t, float>, int> counts;
    for (const PathShape& path : only<PathShape>(shapes)) ++counts[{path.points.size(), path.stroke.width}];
    return counts;
}

TEST(ResponseFace, FrameInTheKnob) {
    // The limits act in sequence, width first. For the 10 × 10 knob, min(−4, 14.6) is raised to 22
    // and min(−3, 14.96) to 14; centred at (5, 2) this gives −6..16 by −5..9, so a tiny knob's
    // face reaches outside its rectangle. For 300 × 400 the width stops at 130, and the height
    // follows as 0.68 × 130 = 88.4.
    const struct {
        const char* what;
        Rect knob;
        Rect face;
    } cases[] = {
        {"ordinary", {{0, 0}, {100, 80}}, {{7, 7.76f}, {93, 66.24f}}},
        {"narrower than 36: still 22 wide", {{0, 0}, {30, 60}}, {{4, 19.52f}, {26, 34.48f}}},
        {"very tall: 130 wide at most", {{0, 0}, {300, 400}}, {{85, 152.8f}, {215, 241.2f}}},
        {"short: 1.46 × the height", {{0, 0}, {200, 40}}, {{70.8f, 3.5f}, {129.2f, 30.5f}}},
        {"tiny: 14 high at least", {{0, 0}, {10, 10}}, {{-6, -5}, {16, 9}}},
    };
    for (const auto& c : cases) {
        const Rect face = ResponseFaceFrame::in_knob(c.knob).rect;
        EXPECT_NEAR(face.min.x, c.face.min.x, 1e-4f) << c.what;
        EXPECT_NEAR(face.min.y, c.face.min.y, 1e-4f) << c.what;
        EXPECT_NEAR(face.max.x, c.face.max.x, 1e-4f) << c.what;
        EXPECT_NEAR(face.max.y, c.face.max.y, 1e-4f) << c.what;
    }
}

TEST(ResponseFace, CurvesAndPointsOfEachKind) {
    const Patch patch = [] {
        Patch p = default_patch();
        set_patch_value(p, ParamId::Bass, 5);
        set_patch_value(p, ParamId::CompressionMix, 60);
        set_patch_value(p, ParamId::SaturationMix, 80);
        return p;
    }();
    using Counts = std::map<std::pair<size_t, float>, int>;
    // Kinds with a ribbon show one path of width 5 and one of 1.65, and a curtain of two vertices
    // per curve point: 49 points give 98, 64 give 128. Release has faint curves of 48 points under
    // a ribbon of 64, so the two counts are separate. Balance draws its 17 spokes as segments, not
    // paths.
    const struct {
        ParamId id;
        Counts paths;
        size_t mesh_vertices;  // the ribbon's curtain, 0 without one
        int circles;           // two per marker
        int segments;
    } cases[] = {
        {ParamId::Bass, {{{49, 1.0f}, 13}, {{49, 5.0f}, 1}, {{49, 1.65f}, 1}}, 98, 2, 0},
        {ParamId::HarshnessControl, {{{49, 1.0f}, 13}, {{49, 5.0f}, 1}, {{49, 1.65f}, 1}}, 98, 2, 0},
        {ParamId::CompressionMix, {{{49, 1.0f}, 18}, {{49, 1.6f}, 2}}, 0, 0, 0},
        {ParamId::Ratio, {{{49, 1.0f}, 9}, {{49, 5.0f}, 1}, {{49, 1.65f}, 1}}, 98, 2, 0},
        {ParamId::SaturationMix, {{{64, 1.06f}, 12}, {{64, 5.0f}, 1}, {{64, 1.65f}, 1}}, 128, 0, 0},
        {ParamId::Release, {{{48, 1.0f}, 9}, {{64, 5.0f}, 1}, {{64, 1.65f}, 1}}, 128, 2, 0},
        {ParamId::Width, {{{64, 1.1f}, 17}}, 0, 0, 0},
        {ParamId::Balance, {{{36, 1.0f}, 6}}, 0, 2, 17},
        {ParamId::StereoLink, {{{64, 1.03f}, 14}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(param_spec(c.id).name);
        // The position is off centre, so the kinds that read it, Width, Balance and StereoLink,
        // are exercised away from their middle.
        const auto shapes = face_shapes(record_of(c.id, patch), 0.7f);
        EXPECT_EQ(path_counts(shapes), c.paths);
        const auto meshes = only<MeshShape>(shapes);
        EXPECT_EQ(meshes.size(), c.mesh_vertices > 0 ? 1u : 0u);
        // The size expectation above doesn't stop the test, so this guard prevents indexing an
        // empty list when the curtain is missing.
        if (!meshes.empty()) {
            EXPECT_EQ(meshes[0].mesh.vertices.size(), c.mesh_vertices);
        }
        EXPECT_EQ(only<CircleShape>(shapes).size(), static_cast<size_t>(c.circles));
        EXPECT_EQ(only<SegmentShape>(shapes).size(), static_cast<size_t>(c.segments));
        for (const PathShape& path : only<PathShape>(shapes)) {
            // A failed ASSERT leaves the whole test, remaining kinds included; the scoped trace
            // tells which parameter it was.
            for (toolkit::Vec2 p : path.points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        // Closing is a property of the path, so a closed curve still has 64 points and the counts
        // above can't tell the difference.
        const bool closed_petals = c.id == ParamId::Width;
        for (const PathShape& path : only<PathShape>(shapes)) EXPECT_EQ(path.closed, closed_petals);
    }
}

TEST(ResponseFace, ColoursAreTheAccentScaledAndTintedWhileActive) {
    const ParameterResponse bass = record_of(ParamId::Bass);
    const Color32 tinted = ui_kit::lerp_colour(kFaceAccent, kPalette[4], 0.35f);
    // If the tint left the accent unchanged, both rounds of the loop would expect the same colour
    // and a face that ignores the active state would pass.
    ASSERT_NE(tinted, kFaceAccent);
    for (bool active : {false, true}) {
        const Color32 c = active ? tinted : kFaceAccent;
        const auto shapes = face_shapes(bass, 0.5f, active);
        const auto paths = only<PathShape>(shapes);
        ASSERT_EQ(paths.size(), 15u);
        // Paths 0 to 12 are the fan, with its two outermost curves brighter than the rest; 13 and
        // 14 are the wide and the narrow stroke of the ribbon. Checking by index therefore also
        // fixes that the ribbon lies over the fan.
        for (size_t k = 0; k < 13; ++k) {
            EXPECT_EQ(paths[k].stroke.color, scale_colour(c, k == 0 || k == 12 ? 0.29f : 0.18f)) << k;
        }
        EXPECT_EQ(paths[13].stroke.color, scale_colour(c, 0.09f));
        EXPECT_EQ(paths[14].stroke.color, c);
        const auto circles = only<CircleShape>(shapes);
        ASSERT_EQ(circles.size(), 2u);
        // The wide dim circle comes first, so that the bright core stays visible on top.
        EXPECT_EQ(circles[0].fill, scale_colour(c, 0.22f));
        EXPECT_EQ(circles[0].radius, 5.0f);
        EXPECT_EQ(circles[1].fill, c);
        EXPECT_EQ(circles[1].radius, 2.65f);
    }
    // Spokes fade from the centre one out.
    const auto spokes = only<SegmentShape>(face_shapes(record_of(ParamId::Balance)));
    ASSERT_EQ(spokes.size(), 17u);
    EXPECT_EQ(spokes[8].stroke.color, scale_colour(kFaceAccent, 0.98f));
    // The outermost spoke keeps 0.98 − 0.912 = 0.068 of the accent, so it is faint but not black.
    EXPECT_EQ(spokes[0].stroke.color, scale_colour(kFaceAccent, 0.98f - 7.6f * 0.12f));
    EXPECT_EQ(spokes[8].stroke.width, 1.5f);
}

TEST(ResponseFace, CurtainFadesInFromTheEdgesAndHangsBelowTheCurve) {
    const ParameterResponse bass = record_of(ParamId::Bass);
    const ResponseFaceFrame frame = ResponseFaceFrame::in_knob(kKnob);
    const auto meshes = only<MeshShape>(face_shapes(bass));
    ASSERT_EQ(meshes.size(), 1u);
    const auto& vertices = meshes[0].mesh.vertices;
    ASSERT_EQ(vertices.size(), 98u);
    // Each of the 48 gaps between neighbouring points is a quad of two triangles, hence six
    // indices, 288 in all.
    EXPECT_EQ(meshes[0].mesh.indices.size(), 48u * 6u);
    for (size_t i = 0; i < 49; ++i) {
        const float t = static_cast<float>(i) / 48.0f;
        // The ramp a is eased by a²(3 − 2a). At point 3, t = 0.0625 and a = 0.5625, which gives
        // about 0.593 of full strength, or 0.13 of the accent.
        const float a = std::min(std::max(9.0f * std::min(t, 1.0f - t), 0.0f), 1.0f);
        EXPECT_EQ(vertices[2 * i].color, scale_colour(kFaceAccent, 0.22f * a * a * (3.0f - 2.0f * a))) << i;
        EXPECT_EQ(vertices[2 * i + 1].color, Color32::transparent()) << i;
        // Even vertices lie on the curve, odd ones 0.48 of the face lower. A curve point at v =
        // 0.7 would reach 1.18, so its lower vertex stops at the face's bottom, v = 1.
        const toolkit::Vec2 top = frame.at(t, bass.a[i]);
        EXPECT_NEAR(vertices[2 * i].pos.y, top.y, 1e-4f);
        EXPECT_NEAR(vertices[2 * i + 1].pos.y, frame.at(t, std::min(bass.a[i] + 0.48f, 1.0f)).y, 1e-4f);
    }
    // Transparent at both ends, full strength from 1/9 of the width in (point 6 of 48), not yet at point 5.
    EXPECT_EQ(vertices[0].color, Color32::transparent());
    // Vertex 96 is the upper one of the last point, 2 × 48.
    EXPECT_EQ(vertices[96].color, Color32::transparent());
    EXPECT_EQ(vertices[12].color, scale_colour(kFaceAccent, 0.22f));
    // Point 5 has a = 0.9375 and so about 0.989 of full strength; the colours must differ even by
    // that little.
    EXPECT_NE(vertices[10].color, scale_colour(kFaceAccent, 0.22f));
}

TEST(ResponseFace, MarkersSitWhereTheRecordSays) {
    const ResponseFaceFrame frame = ResponseFaceFrame::in_knob(kKnob);
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::LowCut, 60);
    set_patch_value(patch, ParamId::Attack, 100);
    const ParameterResponse low_cut = record_of(ParamId::LowCut, patch);
    // Circle 1 is the core; circle 0, painted before it, is the halo. Using at() makes a missing
    // marker fail the test with an exception and not read past the end.
    const auto low_cut_dot = only<CircleShape>(face_shapes(low_cut)).at(1).center;
    // The dot's x follows the marker exactly, while its height is that of the nearest of the 49
    // samples. A marker of 0.3 gives 48 × 0.3 = 14.4, so sample 14 sets the height.
    const size_t nearest = static_cast<size_t>(std::lround(48.0f * low_cut.marker));
    EXPECT_NEAR(low_cut_dot.x, frame.at(low_cut.marker, 0).x, 1e-4f);
    EXPECT_NEAR(low_cut_dot.y, frame.at(0, low_cut.a[nearest]).y, 1e-4f);

    // An attack of the maximum marks where the rise has covered 1 − 1/e: u = √(1/2.7).
    const auto attack_dot = only<CircleShape>(face_shapes(record_of(ParamId::Attack, patch))).at(1).center;
    // This u makes 2.7·u² equal 1, the exponent in exp(−1) below. The rise is then 0.632 complete
    // and v = 0.11 + 0.78 × 0.632, about 0.603.
    const float u = std::sqrt(1.0f / 2.7f);
    EXPECT_NEAR(u, 0.6086f, 1e-4f);
    EXPECT_NEAR(attack_dot.x, frame.at(u, 0).x, 1e-3f);
    EXPECT_NEAR(attack_dot.y, frame.at(0, 0.11f + 0.78f * (1.0f - std::exp(-1.0f))).y, 1e-3f);

    // Ratio: the threshold's point on the transfer curve.
    const ParameterResponse ratio = record_of(ParamId::Ratio);
    const auto ratio_dot = only<CircleShape>(face_shapes(ratio)).at(1).center;
    // The threshold at 0.38 lands at u = 0.3848, inside a 0.02 margin. The matching sample is 18,
    // since 48 × 0.38 = 18.24. The curve is flipped on its way to v: a value of 0 sits at 0.93 and
    // a value of 1 at 0.06.
    EXPECT_NEAR(ratio_dot.x, frame.at(0.02f + 0.96f * 0.38f, 0).x, 1e-4f);
    EXPECT_NEAR(ratio_dot.y, frame.at(0, 0.93f - 0.87f * ratio.b[18]).y, 1e-4f);

    // Balance: the marker is the tip of the centre spoke, which follows the value.
    const auto balance = face_shapes(record_of(ParamId::Balance), 1.0f);
    const auto spokes = only<SegmentShape>(balance);
    // Exact equality is meant: the dot has to use the very point where the spoke ends, not one
    // computed alike.
    EXPECT_EQ(only<CircleShape>(balance).at(1).center, spokes.at(8).b);
    // On kKnob the face starts at x = 17 and is 86 wide, so the tip must lie right of 17 + 0.9 ×
    // 86 = 94.4.
    EXPECT_GT(spokes.at(8).b.x, frame.at(0.9f, 0).x) << "balance fully right";
}

TEST(ResponseFace, WaveformsWithoutAScaleStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ParameterResponse zero;
    zero.kind = ResponseKind::SaturationWaveforms;
    ParameterResponse unreadable = zero;
    unreadable.waveforms[0].fill(nan);
    unreadable.waveforms[1].fill(nan);
    // One bad sample in only one of the two waveforms is enough to test the gap, as the blended
    // curves draw on both.
    ParameterResponse gap = record_of(ParamId::SaturationMix);
    gap.waveforms[1][30] = nan;
    EXPECT_EQ(largest_magnitude(unreadable.waveforms[0], unreadable.waveforms[1]), 0.0f);
    // The NaN comes first on purpose: a search that starts from the first element would never get
    // past it. The largest magnitude is that of a negative value, so the sign must be dropped too.
    EXPECT_EQ(largest_magnitude(std::vector<float>{nan, -3.0f, 2.0f}), 3.0f);

    // The normal count is 14, twelve blended curves and two strokes. A zero scale still has to
    // draw all of them, and an interior gap doubles each into two pieces.
    const struct {
        const char* what;
        const ParameterResponse* record;
        size_t paths;
    } cases[] = {
        {"all zero: flat lines", &zero, 14},
        {"all NaN: nothing", &unreadable, 0},
        // Every blended curve and both strokes of the front curve split around the missing point.
        {"one NaN: a gap", &gap, 2 * 12 + 2 * 2},
    };
    for (const auto& c : cases) {
        const auto shapes = face_shapes(*c.record);
        // For the all-NaN record the loops below have no paths to visit, so this count is what
        // checks that nothing was drawn as a line.
        EXPECT_EQ(only<PathShape>(shapes).size(), c.paths) << c.what;
        for (const PathShape& path : only<PathShape>(shapes)) {
            for (toolkit::Vec2 p : path.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        }
        for (const MeshShape& mesh : only<MeshShape>(shapes)) {
            for (const toolkit::Vertex& v : mesh.mesh.vertices) EXPECT_TRUE(std::isfinite(v.pos.y)) << c.what;
        }
    }
}

}  // namespace
}  // namespace veltrane
