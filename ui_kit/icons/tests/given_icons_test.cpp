#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/icons/tests/icon_row_notation.h"
#include "ui_kit/icons/tests/recorded_shapes.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

struct GivenRow {
    IconId icon;
    const char* geometry;  // in the design notation, read by draw_icon_row
};

// The icons whose geometry the set was given, as given: the test reads these rows and draws them through
// the primitives, and paint_icon must add exactly the same shapes.
const GivenRow kGivenRows[] = {
    {IconId::Home, "poly 3,9.2; 10,3; 17,9.2 · poly 5,8; 5,16.8; 8.6,16.8; 8.6,12; 11.4,12; 11.4,16.8; 15,16.8; 15,8"},
    {IconId::Search, "ring 8.6,8.6 r5.1 · line 12.3,12.3→17,17"},
    {IconId::ChevronLeft, "poly 12.2,5; 7.2,10; 12.2,15"},
    {IconId::MoreHorizontal, "dot 5,10 r1.25 · dot 10,10 r1.25 · dot 15,10 r1.25"},
    {IconId::Grid, "rect 3,3–9,9 r1.2 · rect 11,3–17,9 r1.2 · rect 3,11–9,17 r1.2 · rect 11,11–17,17 r1.2"},
    {IconId::PanelLeft, "rect 2.4,3.2–17.6,16.8 · line 7.4,3.2→7.4,16.8 · line 4.4,7→5.6,7 · line 4.4,9.8→5.6,9.8"},
    {IconId::PanelRight,
     "rect 2.4,3.2–17.6,16.8 · line 12.6,3.2→12.6,16.8 · line 14.4,7→15.6,7 · line 14.4,9.8→15.6,9.8"},
    {IconId::Folder, "outline 2.8,4.2; 8,4.2; 9.8,6.2; 17.2,6.2; 17.2,16.2; 2.8,16.2 r1.4"},
    {IconId::FolderOpen,
     "poly 2.6,15.8; 2.6,4.4; 7.6,4.4; 9.4,6.2; 15.8,6.2; 15.8,8.6 r1.3 · outline 2.6,15.8; 5,8.8; "
     "17.6,8.8; 15.2,15.8 r1.2"},
    {IconId::FileCode,
     "outline 4.5,2.8; 11.8,2.8; 15.5,6.5; 15.5,17.2; 4.5,17.2 r1.3 · poly 11.6,3; 11.6,6.7; "
     "15.3,6.7 r0.8 · poly 8.8,9.6; 6.8,11.8; 8.8,14 · poly 11.2,9.6; 13.2,11.8; 11.2,14"},
    {IconId::Paperclip,
     "poly r0.2 through: 5.3463,10.4889; "
     "13 points on the circle about 12.7355,6.5645 r2.45 at angles −3π/4 + j·π/12 (j = 0..12); "
     "11 points on the circle about 6.5307,14.5017 r1.225 at angles π/4 + k·π/10 (k = 0..10); "
     "12.1698,7.1302"},
    {IconId::Plus, "line 10,4→10,16 · line 4,10→16,10"},
    {IconId::Minus, "line 4,10→16,10"},
    {IconId::Close, "line 5,5→15,15 · line 15,5→5,15"},
    {IconId::Palette,
     "outline r0.15 through: 21 points on the circle about 10,10 r7.2 at angles π/2 + j·(3π/2)/20 (j = 0..20); "
     "7 points about 15,10 r2.2 at angles k·(π/2)/7 (k = 1..7); "
     "8 points about 13.4,13.8 r1.6 at angles −π/2 − l·(π/2)/7 (l = 0..7); "
     "7 points about 10,15.4 r1.8 at angles m·(π/2)/7 (m = 0..6) · dot 6.4,10.6 r1.05 · "
     "dot 7.4,6.8 r1.05 · dot 11.2,5.8 r1.05 · dot 14,8.2 r1.05"},
    {IconId::SlidersVertical,
     "line 5,3→5,5 · line 5,9→5,17 · rect-mid 3.1,5.1–6.9,8.9 r0.9 · line 10,3→10,11 · line 10,15→10,17 · "
     "rect-mid 8.1,11.1–11.9,14.9 r0.9 · line 15,3→15,4.2 · line 15,8.2→15,17 · "
     "rect-mid 13.1,4.3–16.9,8.1 r0.9"},
    {IconId::SlidersHorizontal,
     "line 3,5.2→5.4,5.2 · line 9.4,5.2→17,5.2 · rect-mid 5.5,3.3–9.3,7.1 r0.9 · line 3,10→11.2,10 · "
     "line 15.2,10→17,10 · rect-mid 11.3,8.1–15.1,11.9 r0.9 · line 3,14.8→4.4,14.8 · "
     "line 8.4,14.8→17,14.8 · rect-mid 4.5,12.9–8.3,16.7 r0.9"},
    {IconId::Waveform,
     "line 3,7.8→3,12.2 · line 6.5,4.8→6.5,15.2 · line 10,2.4→10,17.6 · line 13.5,5.8→13.5,14.2 · "
     "line 17,7.8→17,12.2"},
    {IconId::Check, "poly 4,10.2; 8,14.2; 16,6"},
    {IconId::Info, "ring 10,10 r7.2 · dot 10,6.6 r0.9 · line 10,9.4→10,14"},
    {IconId::Warning, "outline 10,2.9; 17.5,16.3; 2.5,16.3 r1.45 · line 10,8.2→10,12.1 · dot 10,14.3 r0.85"},
    {IconId::Alert, "ring 10,10 r7.2 · line 10,6.2→10,11.2 · dot 10,13.8 r0.9"},
    {IconId::Eye,
     "outline through: curve 2.2,10; 6,3.8; 14,3.8; 17.8,10 sampled at t = k/16 (k = 0..15); "
     "curve 17.8,10; 14,16.2; 6,16.2; 2.2,10 sampled at t = j/16 (j = 0..15) · ring 10,10 r2.35"},
    {IconId::EyeOff,
     "curve 8,5.4; 11.6,4.4; 15.4,6.2; 17.6,10 (12) · curve 17.6,10; 16.8,11.4; 15.8,12.5; "
     "14.7,13.3 (8) · curve 5.3,6.7; 4.2,7.5; 3.2,8.6; 2.4,10 (8) · curve 2.4,10; 4.6,13.8; 8.4,15.6; "
     "12,14.6 (12) · arc 10,10 r2.35 1.3352→3.6128 (8) · line 3.4,3.4→16.6,16.6"},
    {IconId::CheckCircle, "ring 10,10 r7.2 · poly 6.8,10.2; 9,12.4; 13.4,7.8"},
    {IconId::Command,
     "rect-mid 7.2,7.2–12.8,12.8 r0 · arc 5.4,5.4 r1.8 0→3π/2 (10) · arc 14.6,5.4 r1.8 −π/2→π (10) · "
     "arc 5.4,14.6 r1.8 π/2→2π (10) · arc 14.6,14.6 r1.8 −π→π/2 (10) · line 5.4,7.2→7.2,7.2 · "
     "line 7.2,5.4→7.2,7.2 · line 12.8,7.2→14.6,7.2 · line 12.8,5.4→12.8,7.2 · line 5.4,12.8→7.2,12.8 · "
     "line 7.2,12.8→7.2,14.6 · line 12.8,12.8→14.6,12.8 · line 12.8,12.8→12.8,14.6"},
    {IconId::Terminal, "rect 2.5,3.5–17.5,16.5 · poly 5.5,7.5; 8.8,10.2; 5.5,12.9 · line 10.5,13→14.5,13"},
    {IconId::Code, "poly 7.2,6.2; 3.2,10; 7.2,13.8 · poly 12.8,6.2; 16.8,10; 12.8,13.8 · line 11.2,4.8→8.8,15.2"},
    {IconId::Activity, "poly 2.5,10; 6,10; 8.2,4.2; 11.8,15.8; 14,10; 17.5,10"},
    {IconId::TrendingUp, "poly 2.8,14.4; 7.8,9.4; 11.2,12.6; 17,6.2 · poly 12.6,6.2; 17,6.2; 17,10.6"},
    {IconId::TrendingDown, "poly 2.8,5.6; 7.8,10.6; 11.2,7.4; 17,13.8 · poly 12.6,13.8; 17,13.8; 17,9.4"},
    {IconId::PieChart,
     "outline r0.35 through: 8.8,5.4; 8.8,11.2; "
     "17 points on the circle about 8.8,11.2 r5.8 at angles j·(3π/2)/16 (j = 0..16) · "
     "outline r0.35 through: 11.6,8.4; "
     "9 points on the circle about 11.6,8.4 r5.6 at angles −π/2 + l·(π/2)/8 (l = 0..8)"},
    {IconId::Globe, "ring 10,10 r7.2 · line 2.8,10→17.2,10 · ellipse 10,10 r3.4×7.2 (18)"},
    {IconId::Keyboard,
     "rect 2.2,5–17.8,15.4 r1.8 · dot 5.4,8.2 r0.75 · dot 5.4,10.6 r0.75 · dot 8.4,8.2 r0.75 · "
     "dot 8.4,10.6 r0.75 · dot 11.6,8.2 r0.75 · dot 11.6,10.6 r0.75 · dot 14.6,8.2 r0.75 · "
     "dot 14.6,10.6 r0.75 · line 6.8,13→13.2,13"},
    {IconId::Bell,
     "arc 10,8.5 r4.5 π→2π (12) · poly 5.5,8.5; 5.5,12.5; 3.8,14.5; 16.2,14.5; 14.5,12.5; 14.5,8.5 · "
     "arc 10,14.6 r1.8 0.15→2.9916 (8)"},
    {IconId::BellOff,
     "arc 10,8.5 r4.5 −2.2619→0 (10) · line 14.5,8.5→14.5,11.5 · poly 5.5,8.8; 5.5,12.5; 3.8,14.5; "
     "12.6,14.5 · arc 10,14.6 r1.8 0.15→2.9916 (8) · line 3.4,3.4→16.6,16.6"},
    {IconId::Tag, "outline 3.5,9.8; 3.5,3.5; 9.8,3.5; 16.8,10.5; 10.5,16.8 · dot 6.8,6.8 r1"},
    {IconId::Flame,
     "outline through: curve 10.8,2.5; 15.4,5.8; 16.4,11.2; 14.4,14.8 at t = i/12 (i = 0..11); "
     "curve 14.4,14.8; 13,17.2; 7,17.2; 5.4,14.6 at t = k/10 (k = 0..9); curve 5.4,14.6; 4,12.2; 4.5,9.2; "
     "6.5,7.2 at t = l/8 (l = 0..7); the point 7.7,9.6; curve 7.7,9.6; 7.6,6.6; 8.9,4.2; "
     "10.8,2.5 at t = m/8 (m = 0..7) · outline r0.75 10.2,10.6; 12.1,13.3; 11.2,14.9; 9.2,14.9; 8.3,13.3"},
    {IconId::Lightbulb,
     "outline r0.5 through: 7.6,13.4; 7.3,11.8; "
     "16 points on the circle about 10,8.1 r4.7 at angles 2.4190264 + j·4.5867257/15 (j = 0..15); "
     "12.7,11.8; 12.4,13.4 · line 8,15.3→12,15.3 · line 8.8,17→11.2,17"},
};

// Two given rows describe their point lists in words; they are checked below by point counts and end
// points:
//   Settings: outline r0.42 through 32 points about 10,10: for each tooth j = 0..7 with g = j·π/4 the four points
//   (angle, radius) (g−0.215, 5.45), (g−0.145, 7.35), (g+0.145, 7.35), (g+0.215, 5.45) · ring 10,10 r2.4 Webhook: three
//   poly r0.15, the same shape turned by i·2π/3 (i = 0..2) about 10,11.1; unturned, relative to 10,11.1: 14 points on
//   the circle about 0,−5 r2.25 at angles 0.28 − j·4.206991/13 (j = 0..13), then 2.73,0.92

constexpr Color32 kOpaque = Color32::from_rgb(230, 232, 240);
constexpr Color32 kTranslucent = Color32::from_premultiplied(90, 92, 96, 160);
constexpr float kPi = std::numbers::pi_v<float>;

TEST(GivenIcons, DrawExactlyTheShapesOfTheirRows) {
    struct Setting {
        float side;
        Color32 colour;
    };
    for (const Setting setting : {Setting{20, kOpaque}, Setting{48, kTranslucent}, Setting{14.5f, kOpaque}}) {
        for (const GivenRow& row : kGivenRows) {
            testing::ShapeRecorder reference;
            testing::ShapeRecorder drawn;
            const Rect square{{3, 7}, {3 + setting.side, 7 + setting.side}};
            testing::draw_icon_row(row.geometry, icon_pen_for_rect(reference.painter(), square, setting.colour));
            paint_icon(row.icon, drawn.painter(), square, setting.colour);
            const auto expected = reference.take();
            EXPECT_FALSE(expected.empty()) << icon_name(row.icon);
            const auto difference = testing::shapes_difference(drawn.take(), expected, 2e-3f);
            EXPECT_FALSE(difference) << icon_name(row.icon) << " at " << setting.side << ": " << *difference;
        }
    }
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(GivenIcons, SettingsIsAGearOfEightRoundedTeethAroundARing) {
    testing::ShapeRecorder recorder;
    paint_icon(IconId::Settings, recorder.painter(), {{0, 0}, {20, 20}}, kTranslucent);
    const auto shapes = recorder.take();
    ASSERT_EQ(shapes.size(), 2u);
    const auto& gear = std::get<PathShape>(shapes[0]);
    EXPECT_TRUE(gear.closed);
    EXPECT_EQ(gear.points.size(), 32u * 6u);  // 32 corners, each rounded into 6 points
    for (const Vec2 p : gear.points) {
        EXPECT_GE(distance(p, {10, 10}), 5.0f);
        EXPECT_LE(distance(p, {10, 10}), 7.35f);
    }
    const auto& ring = std::get<CircleShape>(shapes[1]);
    EXPECT_EQ(ring.center, (Vec2{10, 10}));
    EXPECT_FLOAT_EQ(ring.radius, 2.4f);
}

TEST(GivenIcons, WebhookIsOneArmTurnedThreeTimes) {
    testing::ShapeRecorder recorder;
    paint_icon(IconId::Webhook, recorder.painter(), {{0, 0}, {20, 20}}, kTranslucent);
    const auto shapes = recorder.take();
    ASSERT_EQ(shapes.size(), 3u);
    const Vec2 centre{10, 11.1f};
    const Vec2 first{2.25f * std::cos(0.28f), -5 + 2.25f * std::sin(0.28f)};
    const Vec2 last{2.73f, 0.92f};
    const auto& arm0 = std::get<PathShape>(shapes[0]).points;
    for (int i = 0; i < 3; ++i) {
        const float c = std::cos(i * 2 * kPi / 3);
        const float s = std::sin(i * 2 * kPi / 3);
        const auto turn = [&](Vec2 p) { return centre + Vec2{p.x * c - p.y * s, p.x * s + p.y * c}; };
        const auto& arm = std::get<PathShape>(shapes[i]);
        EXPECT_FALSE(arm.closed);
        ASSERT_EQ(arm.points.size(), arm0.size());
        EXPECT_GT(arm.points.size(), 15u);  // the corners along the hook are rounded
        EXPECT_LT(distance(arm.points.front(), turn(first)), 1e-4f) << i;
        EXPECT_LT(distance(arm.points.back(), turn(last)), 1e-4f) << i;
        for (size_t k = 0; k < arm.points.size(); ++k) {
            EXPECT_LT(distance(arm.points[k], turn(arm0[k] - centre)), 1e-3f) << i << ' ' << k;
        }
    }
}

// The reader itself: the expressions of the computed lists.
TEST(IconRowNotation, ReadsTheExpressionsOfComputedLists) {
    struct Case {
        const char* text;
        const char* variable;
        double value;
        double expected;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"\u22123\u03c0/4 + j\u00b7\u03c0/12", "j", 3, -3 * pi / 4 + 3 * pi / 12},
        {"\u03c0/2 + j\u00b7(3\u03c0/2)/20", "j", 20, pi / 2 + 3 * pi / 2},
        {"\u2212\u03c0/2 \u2212 l\u00b7(\u03c0/2)/7", "l", 7, -pi},
        {"0.28 \u2212 j\u00b74.206991/13", "j", 13, 0.28 - 4.206991},
        {"2\u03c0", "", 0, 2 * pi},
        {"k/16", "k", 4, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(testing::evaluate_expression(c.text, c.variable, c.value), c.expected, 1e-12) << c.text;
}

}  // namespace
}  // namespace veltrane::ui_kit
