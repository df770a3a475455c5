/*
 * Checks the mesh painted for a waveform lane: its column and row counts, pixel alignment,
 * colours, and the inputs that draw nothing. Most tests paint through a helper that builds a new
 * mesh each time and returns the mesh shapes, so an empty result means nothing was painted. One
 * test instead drives a kept mesh through a chain of changes and compares it with a new one after
 * each. Vertices are addressed by position: two per row, rows from top to bottom, silent columns
 * left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "base/check.h"
#include "studio_kit/components/readout/waveform_lane.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::Rect;
using ui_kit::testing::only;

// Two clearly different base colours, so a vertex's colour tells which side of the split its
// column was given.
const WaveformLaneStyle kBefore = waveform_lane_style(Color32::from_rgb(57, 240, 214));
const WaveformLaneStyle kAfter = waveform_lane_style(Color32::from_rgb(120, 130, 140));

std::vector<MeshShape> lane(const Rect& rect, float ppp, const std::vector<float>& peaks,
                            const std::vector<float>& rms = {}, WaveformLaneView view = {kBefore, kAfter, 0.0, 1.0, 0.0f},
                            size_t frames = SIZE_MAX) {
    const WaveformOverview overview{peaks, rms};
    // SIZE_MAX stands for as many frames as there are peaks. An explicit 0 must stay distinct from
    // it, as one test passes no frames on purpose.
    const size_t n = frames == SIZE_MAX ? peaks.size() : frames;
    return only<MeshShape>(
        ui_kit::testing::painted([&](const toolkit::Painter& p) { paint_waveform_lane(view, p, rect, n, overview); }, ppp));
}

TEST(WaveformLane, ColumnsFollowPhysicalPixelsAndHeightPicksTheRows) {
    struct Case {
        const char* what;
        float width;
        float height;
        float ppp;
        size_t columns;
        size_t per_column;
    };
    // 300 points at scale 2 make 600 columns, and 5000 points would make 10,000 but for the cap.
    // Heights 51 and 52 lie on either side of the step from five rows (10 vertices) to seven (14).
    const Case cases[] = {
        {"300 points at 2 px per point", 300.0f, 51.0f, 2.0f, 600, 10},
        {"tall lane gets shoulder rows", 300.0f, 52.0f, 1.0f, 300, 14},
        {"10,000 pixels cap at 8,192 columns", 5000.0f, 40.0f, 2.0f, 8192, 10},
    };
    // There are more peaks than columns and none is silent, so no column is skipped and column c
    // starts at vertex c * per_column.
    const std::vector<float> peaks(20000, 0.5f);
    for (const Case& k : cases) {
        const auto meshes = lane(Rect{{10, 0}, {10 + k.width, k.height}}, k.ppp, peaks);
        ASSERT_EQ(meshes.size(), 1u) << k.what;
        const auto& v = meshes[0].mesh.vertices;
        ASSERT_EQ(v.size(), k.columns * k.per_column) << k.what;
        // Five rows enclose four bands, each made of two triangles: 4 * 6 = 24 indices per column.
        EXPECT_EQ(meshes[0].mesh.indices.size(), k.columns * (k.per_column / 2 - 1) * 6) << k.what;
        for (size_t c = 0; c < k.columns; ++c) {
            const float xa = v[c * k.per_column].pos.x * k.ppp;
            const float xb = v[c * k.per_column + 1].pos.x * k.ppp;
            EXPECT_FLOAT_EQ(xa, std::round(xa)) << k.what << " column " << c;
            EXPECT_FLOAT_EQ(xb, std::round(xb)) << k.what << " column " << c;
            if (c > 0) {
                // Exact equality is intended: neighbouring columns must share an edge, or a gap or
                // overlap would appear between them.
                EXPECT_EQ(v[(c - 1) * k.per_column + 1].pos.x, v[c * k.per_column].pos.x) << k.what;
            }
        }
        EXPECT_FLOAT_EQ(v.front().pos.x, 10.0f) << k.what;
        EXPECT_FLOAT_EQ(v.back().pos.x, 10.0f + k.width) << k.what;
    }
}

TEST(WaveformLane, SplitPicksColourSetsAndRisesTurnTowardTheAccent) {
    // Four frames over four columns: silent, a sudden peaky column, a steady one and a quieter one.
    const std::vector<float> peaks{0.0f, 0.81f, 0.81f, 0.25f};
    const std::vector<float> rms{0.0f, 0.0f, 0.81f};  // the last frame uses its peak as its RMS
    // The split falls at 0.5 * 4 = 2 columns. Centres 0.5 and 1.5 lie before it and 2.5 and 3.5
    // after it, so columns 2 and 3 take the second set.
    const WaveformLaneView view{kBefore, kAfter, 0.0, 1.0, 0.5f};
    const auto meshes = lane(Rect{{0, 0}, {4, 40}}, 1.0f, peaks, rms, view);
    ASSERT_EQ(meshes.size(), 1u);
    // Column 1 has peak 0.81 and RMS 0 after silence, so its crest is 0.4 * 1.9 + 2 * 0.81 = 2.38,
    // clamped to 1. Column 2 repeats the peak with an equal RMS, which leaves -1.14, clamped to 0.
    const auto& v = meshes[0].mesh.vertices;
    ASSERT_EQ(v.size(), 30u);  // the silent column draws nothing, not even its centre line
    EXPECT_FLOAT_EQ(v[0].pos.x, 1.0f);
    // Column 1 (before the split): all peak and no body, rising from silence: the full accent.
    EXPECT_EQ(v[0].color, kBefore.accent);
    // Extent follows the square root of the peak: 0.9 of the 20-point half height, so y = 2.
    EXPECT_FLOAT_EQ(v[0].pos.y, 20.0f - 0.9f * 20.0f);
    EXPECT_EQ(v[4].color, kBefore.centre);
    // Without shoulder rows the second row is the body, an even mix of shoulder and centre.
    EXPECT_EQ(v[2].color, ui_kit::mix_colours(kBefore.shoulder, kBefore.centre, 0.5f));
    // Column 2 (after the split): steady, so the plain peak colour.
    EXPECT_EQ(v[10].color, ui_kit::mix_colours(kAfter.peak, kAfter.accent, 0.0f));
    EXPECT_EQ(v[14].color, kAfter.centre);
    // Column 3: the body reaches the peak (rms = peak), so body rows sit at min(J, F).
    EXPECT_FLOAT_EQ(v[20].pos.y, 20.0f - 0.5f * 20.0f);
    // The square root of 0.25 is 0.5, so the outer row is 10 above the centre and the body row
    // 8.8, at y = 11.2.
    EXPECT_FLOAT_EQ(v[22].pos.y, 20.0f - 0.5f * 20.0f * 0.88f);
}

TEST(WaveformLane, DrawsNothingForEmptyOrInvalidViews) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> peaks(100, 0.5f);
    const Rect r{{0, 0}, {100, 40}};
    // The range is checked for a positive length, so equal ends count as no view at all.
    EXPECT_TRUE(lane(r, 1.0f, peaks, {}, {kBefore, kAfter, 0.3, 0.3, 0.0f}).empty()) << "end equals start";
    EXPECT_TRUE(lane(r, 1.0f, peaks, {}, {kBefore, kAfter, -0.1, 0.5, 0.0f}).empty()) << "negative start";
    EXPECT_TRUE(lane(r, 1.0f, peaks, {}, {kBefore, kAfter, 0.0, 1.0, 0.0f}, 0).empty()) << "no frames";
    EXPECT_TRUE(lane(Rect{{0, 0}, {kNaN, 40}}, 1.0f, peaks).empty()) << "NaN rect";
    EXPECT_TRUE(lane(Rect{{0, 0}, {100, 0}}, 1.0f, peaks).empty()) << "empty rect";
    EXPECT_TRUE(lane(r, 1.0f, std::vector<float>(100, 0.0f)).empty()) << "silence";
    // A NaN split paints every column with the second set.
    const auto split_nan = lane(r, 1.0f, peaks, {}, {kBefore, kAfter, 0.0, 1.0, kNaN});
    ASSERT_EQ(split_nan.size(), 1u);
    // Vertex 4 begins the third of five rows, the centre line, whose colour does not depend on the
    // crest.
    EXPECT_EQ(split_nan[0].mesh.vertices[4].color, kAfter.centre);
}

// A mesh kept across frames must always equal the one built afresh from the same inputs, whatever changed
// since the frame before: the split alone (either way, or past either end), a colour set, the rect or the
// scale, the view's range, the overview's values in place, or a frame that drew nothing.
TEST(WaveformLane, KeptMeshEqualsAFreshOneAfterEveryChange) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> peaks(700);
    // Fifty values short of the peaks, so the last frames go through the fallback to the peak.
    std::vector<float> rms(650);
    // Nine zero frames in every 97 span whole columns at about 2.3 frames per column, so the mesh
    // has gaps and a column's number differs from its place among those drawn.
    for (size_t i = 0; i < peaks.size(); ++i) peaks[i] = i % 97 < 9 ? 0.0f : 0.5f + 0.45f * std::sin(0.05f * i);
    // In a silent frame whose index divides by 13 the RMS is 0.2 over a peak of zero, which
    // exercises the cap of RMS to peak.
    for (size_t i = 0; i < rms.size(); ++i) rms[i] = 0.3f * std::fabs(peaks[i]) + (i % 13 == 0 ? 0.2f : 0.0f);
    const WaveformLaneStyle kThird = waveform_lane_style(Color32::from_premultiplied(32, 137, 122, 145));
    struct Step {
        const char* what;
        WaveformLaneView view;
        Rect rect;
        float ppp;
        void (*change)(std::vector<float>& peaks, std::vector<float>& rms);
    };
    const auto none = [](std::vector<float>&, std::vector<float>&) {};
    // The order matters: each step is judged against the state left by the one before, and values
    // changed in place stay changed for all later steps.
    const Step steps[] = {
        {"first frame", {kBefore, kAfter, 0.0, 1.0, 0.25f}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"unchanged", {kBefore, kAfter, 0.0, 1.0, 0.25f}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"split forward", {kBefore, kAfter, 0.0, 1.0, 0.6f}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"split back", {kBefore, kAfter, 0.0, 1.0, 0.1f}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"split past the end", {kBefore, kAfter, 0.0, 1.0, 1.5f}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"NaN split", {kBefore, kAfter, 0.0, 1.0, kNaN}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"colour set", {kThird, kAfter, 0.0, 1.0, 0.4f}, {{3, 10}, {303, 70}}, 1.0f, none},
        {"second scale", {kThird, kAfter, 0.0, 1.0, 0.4f}, {{3, 10}, {303, 70}}, 2.0f, none},
        {"short lane", {kThird, kAfter, 0.0, 1.0, 0.45f}, {{3, 10}, {303, 40}}, 2.0f, none},
        {"peaks changed in place",
         {kThird, kAfter, 0.0, 1.0, 0.45f},
         {{3, 10}, {303, 40}},
         2.0f,
         [](std::vector<float>& p, std::vector<float>&) { p[123] = 0.99f; }},
        {"rms changed in place",
         {kThird, kAfter, 0.0, 1.0, 0.45f},
         {{3, 10}, {303, 40}},
         2.0f,
         [](std::vector<float>&, std::vector<float>& r) { r[400] = kNaN; }},
        {"zoomed view", {kThird, kAfter, 0.2, 0.45, 0.45f}, {{3, 10}, {303, 40}}, 2.0f, none},
        {"empty view", {kThird, kAfter, 0.3, 0.3, 0.45f}, {{3, 10}, {303, 40}}, 2.0f, none},
        {"back from nothing", {kBefore, kAfter, 0.0, 1.0, 0.7f}, {{0, 0}, {120, 60}}, 1.0f, none},
    };
    // Lives through all the steps, unlike the new one built inside the loop.
    WaveformLaneMesh kept;
    for (const Step& step : steps) {
        step.change(peaks, rms);
        const WaveformOverview overview{peaks, rms};
        // update returns a reference into this object, so it has to outlive the comparison.
        WaveformLaneMesh fresh;
        const toolkit::Mesh& expected = fresh.update(step.view, step.ppp, step.rect, peaks.size(), overview).mesh();
        EXPECT_EQ(kept.update(step.view, step.ppp, step.rect, peaks.size(), overview).mesh(), expected) << step.what;
        // Guards against two empty meshes passing as equal in a step that should draw.
        EXPECT_EQ(expected.empty(), std::string_view(step.what) == "empty view") << step.what;
    }
}

TEST(WaveformLane, MoreFramesThanPeaksIsAProgrammingError) {
    const std::vector<float> peaks(10, 0.5f);
    // Eleven frames against ten peaks trips the check at the head of update, before the overview
    // is read.
    EXPECT_THROW(lane(Rect{{0, 0}, {100, 40}}, 1.0f, peaks, {}, {kBefore, kAfter, 0.0, 1.0, 0.0f}, 11), CheckFailure);
}

}  // namespace
}  // namespace veltrane::studio_kit
