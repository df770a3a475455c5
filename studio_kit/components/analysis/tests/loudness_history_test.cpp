#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/loudness_history.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace loudness_history_test {

using test_support::kInf;
using test_support::kNaN;
using toolkit::CircleShape;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using ui_kit::testing::only;
using ui_kit::testing::painted;

constexpr Color32 kGrid = rgb(0x425053);
constexpr Color32 kSeriesA = rgb(0x39F0D6);
constexpr Color32 kSeriesB = rgb(0xB78FFF);
// A 100 × 70 plot at (10, 20): the target sits 8/14 of the height up, at y = 50; one dB is 5 points.
const LoudnessHistoryStyle kStyle{Rect{{10, 20}, {110, 90}}, kGrid, {kSeriesA, kSeriesB}};

struct Drawn {
    std::vector<toolkit::ClippedShape> shapes;
    template <typename T>
    std::vector<T> all() const {
        return only<T>(shapes);
    }
};

Drawn draw(const std::vector<LoudnessPair>& history, float target = -18.0f, bool hovering = false, size_t hover = 0,
           const LoudnessHistoryStyle& style = kStyle) {
    return {painted([&](const toolkit::Painter& p) {
        paint_loudness_history(style, p, history, history.size(), target, hovering, hover);
    })};
}

float y_of(float value_above_target) { return 50.0f - 5.0f * value_above_target; }

TEST(LoudnessHistory, GridTargetLineGuardsAndClip) {
    const Drawn empty = draw({});
    const auto segments = empty.all<SegmentShape>();
    // Nine grid lines, every fourth stronger, then dashes 3 long with gaps of 3 from the left edge at y(T).
    ASSERT_EQ(segments.size(), 9u + 17u);
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(segments[i].a.x, 10.0f + 12.5f * static_cast<float>(i));
        EXPECT_EQ(segments[i].a.y, 20.0f);
        EXPECT_EQ(segments[i].b.y, 90.0f);
        EXPECT_EQ(segments[i].stroke.color, scale_colour(kGrid, i % 4 == 0 ? 0.54f : 0.26f));
    }
    for (size_t d = 0; d < 17; ++d) {
        const SegmentShape& dash = segments[9 + d];
        EXPECT_FLOAT_EQ(dash.a.x, 10.0f + 6.0f * static_cast<float>(d));
        EXPECT_FLOAT_EQ(dash.b.x, std::fmin(dash.a.x + 3.0f, 110.0f));
        EXPECT_FLOAT_EQ(dash.a.y, 50.0f);
        EXPECT_EQ(dash.stroke.color, kGrid);
        EXPECT_EQ(dash.stroke.width, 1.0f);
    }
    EXPECT_EQ(empty.shapes[0].clip_rect, (Rect{{7, 17}, {113, 93}})) << "glows may spill 3 points";

    const std::vector<LoudnessPair> some(5, LoudnessPair{-18.0f, -18.0f});
    for (const Rect rect : {Rect{{0, 0}, {7.9f, 50}}, Rect{{0, 0}, {50, 7.9f}}, Rect{{0, 0}, {kNaN, 50}},
                            Rect{{50, 0}, {0, 50}}}) {
        EXPECT_TRUE(draw(some, -18.0f, false, 0, {rect, kGrid, {kSeriesA, kSeriesB}}).shapes.empty());
    }
}

TEST(LoudnessHistory, TargetWindowAndSinglePointEndDot) {
    struct Case {
        float target;
        float value;
        float y;
    };
    const Case cases[] = {
        {-120.0f, -18.0f, 50.0f}, {kNaN, -18.0f, 50.0f},  {kInf, -18.0f, 50.0f}, {3.0f, 0.0f, 50.0f},
        {-75.0f, -60.0f, 50.0f},  {-14.0f, -12.0f, 40.0f}, {-18.0f, 50.0f, 20.0f}, {-18.0f, -99.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " value " << c.value);
        const Drawn drawn = draw({{c.value, -100.0f}}, c.target);
        // One frame: no area, no line, only series A's end dot at the right edge.
        EXPECT_TRUE(drawn.all<PathShape>().empty());
        EXPECT_TRUE(drawn.all<MeshShape>().empty());
        const auto dots = drawn.all<CircleShape>();
        ASSERT_EQ(dots.size(), 2u);
        EXPECT_EQ(dots[0].center, (toolkit::Vec2{110.0f, c.y}));
        EXPECT_EQ(dots[0].radius, 4.5f);
        EXPECT_EQ(dots[0].fill, scale_colour(kSeriesA, 0.18f));
        EXPECT_EQ(dots[1].radius, 1.95f);
        EXPECT_EQ(dots[1].fill, mix_colours(kSeriesA, kOpaqueWhite, 0.22f));
    }
}

TEST(LoudnessHistory, RunsAreaLinesAndEndDots) {
    // 21 frames over 100 points: stride 1, frame s at x = 10 + 5s. Series B has one gap at frame 10.
    std::vector<LoudnessPair> history;
    for (int s = 0; s <= 20; ++s) history.push_back({-18.0f + 0.1f * static_cast<float>(s), -20.0f});
    history[10][1] = kNaN;
    const Drawn drawn = draw(history);

    const auto meshes = drawn.all<MeshShape>();
    ASSERT_EQ(meshes.size(), 1u) << "an area under series A only";
    const auto& mesh = meshes[0].mesh;
    ASSERT_EQ(mesh.vertices.size(), 42u);
    EXPECT_EQ(mesh.vertices[0].color, scale_colour(kSeriesA, 0.22f));
    EXPECT_EQ(mesh.vertices[1].pos, (toolkit::Vec2{10.0f, 90.0f}));
    EXPECT_EQ(mesh.vertices[1].color, scale_colour(kSeriesA, 0.012f));
    EXPECT_EQ(mesh.vertices[40].color, scale_colour(kSeriesA, 0.51f));
    ASSERT_EQ(mesh.indices.size(), 20u * 6u);
    EXPECT_EQ((std::vector<uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6)),
              (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));

    // Glow then line for A's one run and each of B's two runs (frames 0–9 and 11–20).
    const auto paths = drawn.all<PathShape>();
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_EQ(paths[0].stroke.width, 3.6f + 1.5f);
    EXPECT_EQ(paths[0].stroke.color, scale_colour(kSeriesA, 0.11f));
    EXPECT_EQ(paths[1].stroke.width, 1.5f);
    EXPECT_EQ(paths[1].points.size(), 21u);
    EXPECT_FLOAT_EQ(paths[1].points[20].y, y_of(2.0f));
    EXPECT_EQ(paths[2].stroke.width, 3.6f + 1.24f);
    EXPECT_EQ(paths[3].stroke.width, 1.24f);
    EXPECT_EQ(paths[3].points.size(), 10u);
    EXPECT_EQ(paths[3].points.back().x, 55.0f);
    EXPECT_EQ(paths[5].points.size(), 10u);
    EXPECT_EQ(paths[5].points.front().x, 65.0f);
    EXPECT_EQ(paths[5].stroke.color, kSeriesB);

    // End dots: A's run and B's second run reach the right edge; B's first run does not.
    const auto dots = drawn.all<CircleShape>();
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[2].center, (toolkit::Vec2{110.0f, y_of(-2.0f)}));
    EXPECT_EQ(dots[2].fill, scale_colour(kSeriesB, 0.18f));

    // A fully transparent series strokes with zero width.
    LoudnessHistoryStyle clear = kStyle;
    clear.series[1] = Color32::transparent();
    const auto clear_paths = draw(history, -18.0f, false, 0, clear).all<PathShape>();
    EXPECT_EQ(clear_paths[3].stroke.width, 0.0f);
}

TEST(LoudnessHistory, LongHistoryStridesAndSmooths) {
    // 300 frames over 100 points: every third frame is drawn (the newest always), each the triangular mean of
    // the 9 frames around it. Frames 2, 5, 8 … read 3 dB above the rest, so a drawn frame's mean weighs them
    // 2 + 5 + 2 out of 25.
    std::vector<LoudnessPair> history(300, LoudnessPair{-18.0f, -100.0f});
    for (size_t s = 2; s < 300; s += 3) history[s][0] = -15.0f;
    const Drawn drawn = draw(history, -18.0f, true, 299);
    const auto line = drawn.all<PathShape>()[1];
    ASSERT_EQ(line.points.size(), 100u);
    EXPECT_FLOAT_EQ(line.points[0].x, 110.0f - 297.0f * 100.0f / 299.0f);
    EXPECT_FLOAT_EQ(line.points[50].y, y_of(3.0f * 9.0f / 25.0f));
    // At the newest frame only frames 295–299 exist: weights 1 … 5, the raised ones 296 and 299 weigh 2 + 5.
    EXPECT_FLOAT_EQ(line.points[99].y, y_of(3.0f * 7.0f / 15.0f));
    EXPECT_EQ(line.points[99].x, 110.0f);

    // The hover marker stands on the raw value, not the mean.
    const auto circles = drawn.all<CircleShape>();
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[2].center, (toolkit::Vec2{110.0f, y_of(3.0f)}));
    EXPECT_EQ(circles[2].radius, 3.0f);
    EXPECT_EQ(circles[2].fill, kSeriesA);
}

TEST(LoudnessHistory, HoverMarkers) {
    // 11 frames: frame c at x = 10 + 10c. Frame 4's series-A value is missing.
    std::vector<LoudnessPair> history(11, LoudnessPair{-18.0f, -20.0f});
    history[4][0] = -100.0f;
    struct Case {
        bool hovering;
        size_t index;
        std::vector<Color32> marked;
    };
    const Color32 a = scale_colour(kSeriesA, 0.45f);
    const Color32 b = scale_colour(kSeriesB, 0.45f);
    const Case cases[] = {{true, 5, {a, b}}, {true, 4, {b}}, {true, 11, {}}, {false, 5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Drawn drawn = draw(history, -18.0f, c.hovering, c.index);
        std::vector<Color32> marked;
        for (const SegmentShape& s : drawn.all<SegmentShape>()) {
            if (s.stroke.color == a || s.stroke.color == b) {
                EXPECT_EQ(s.a.x, 10.0f + 10.0f * static_cast<float>(c.index));
                marked.push_back(s.stroke.color);
            }
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(drawn.all<CircleShape>().size(), 4u + c.marked.size()) << "end dots and a dot per marker";
    }
}

}  // namespace loudness_history_test
}  // namespace veltrane::studio_kit
