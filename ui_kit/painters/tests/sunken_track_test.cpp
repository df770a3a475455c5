/*
 * Checks the recessed track through the shapes it records: a dark fill, a shaded mesh of seven
 * rows by four columns, and a short horizontal mark near the bottom whose lines depend on the
 * mode. The track() helper paints with fixed base and accent colours, so a test varies just the
 * mode, the pressed flag and the rect. Expected positions are written as offsets from the rect's
 * edges, and expected colours are mixed from the base with the same mix_colours function, so a
 * change to the base carries through to them.
 */
#include "ui_kit/painters/sunken_track.h"

#include <gtest/gtest.h>

#include <limits>

#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using testing::only;
using testing::painted;
using toolkit::Color32;
using toolkit::Painter;
using toolkit::Rect;
using toolkit::SegmentShape;

const Rect kTrack{{20, 30}, {120, 58}};  // 100 × 28
const Color32 kTrackBase = hex("#272A34");
const Color32 kAccent = hex("#94A3FF");

// The rect defaults to kTrack; tests of size limits pass their own.
std::vector<toolkit::ClippedShape> track(uint8_t mode, bool pressed, const Rect& rect = kTrack) {
    return painted([&](const Painter& p) { paint_sunken_track({kTrackBase, kAccent, mode}, p, rect, pressed); });
}

TEST(SunkenTrack, FillAndShadedMeshClippedToTheRect) {
    const auto shapes = track(2, false);
    ASSERT_EQ(shapes.size(), 2u);  // no mark in mode 2
    // Each shape carries the track's own rect as its clip, so nothing can show outside the track.
    for (const auto& s : shapes) EXPECT_EQ(s.clip_rect, kTrack);
    const auto fill = only<toolkit::RectShape>(shapes).at(0);
    EXPECT_EQ(fill.fill, Color32::from_rgb(6, 9, 12));
    EXPECT_EQ(fill.radius, toolkit::CornerRadius::same(2));
    const toolkit::Mesh mesh = only<toolkit::MeshShape>(shapes).at(0).mesh;
    ASSERT_EQ(mesh.vertices.size(), 28u);
    // Seven rows and four columns leave 6 × 3 cells, with six indices for the two triangles of
    // each.
    EXPECT_EQ(mesh.indices.size(), 6u * 3u * 6u);
    // Rows below the top: 1, 2, 3.2, a − 2, a − 0.9, a, h − 1.5 with a = h − 4.3.
    const float a = 28.0f - 4.3f;
    // With h = 28, a is 23.7, so the last four rows lie 21.7, 22.8, 23.7 and 26.5 below the top,
    // at y = 51.7, 52.8, 53.7 and 56.5.
    const float offsets[] = {1.0f, 2.0f, 3.2f, a - 2.0f, a - 0.9f, a, 26.5f};
    for (size_t row = 0; row < 7; ++row) EXPECT_NEAR(mesh.vertices[4 * row].pos.y, 30.0f + offsets[row], 1e-4f);
    // Columns at x0 + 1 + (0, 1.5, w − 3.5, w − 2).
    EXPECT_FLOAT_EQ(mesh.vertices[0].pos.x, 21.0f);
    // For w = 100 the columns are 20 + 1 + 1.5 = 22.5, 20 + 1 + 96.5 = 117.5 and 20 + 1 + 98 =
    // 119.
    EXPECT_FLOAT_EQ(mesh.vertices[1].pos.x, 22.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].pos.x, 117.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[3].pos.x, 119.0f);
    // Top row: the base 55 % toward white; outer columns darkened 17 % and 29 %.
    const Color32 top = mix_colours(kTrackBase, hex("#FFFFFF"), 0.55f);
    // The inner column has the row's plain colour; the outer columns are then derived from that
    // mixed colour and not from the base.
    EXPECT_EQ(mesh.vertices[1].color, top);
    EXPECT_EQ(mesh.vertices[0].color, mix_colours(top, hex("#000000"), 0.17f));
    EXPECT_EQ(mesh.vertices[3].color, mix_colours(top, hex("#000000"), 0.29f));
}

TEST(SunkenTrack, PressingMovesTheRowsDownAndDarkensTheEdges) {
    const toolkit::Mesh mesh = only<toolkit::MeshShape>(track(2, true)).at(0).mesh;
    // The first row drops from 1 to 2.6 below the top and the sixth by 1.55, from 53.7 to 55.25.
    // The last row stays at 56.5, so the rows keep their order when pressed.
    EXPECT_NEAR(mesh.vertices[0].pos.y, 30.0f + 2.6f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[4 * 5].pos.y, 30.0f + 28.0f - 4.3f + 1.55f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[4 * 6].pos.y, 30.0f + 26.5f, 1e-4f);
    const Color32 top = mix_colours(kTrackBase, hex("#FFFFFF"), 0.55f);
    EXPECT_EQ(mesh.vertices[1].color, mix_colours(top, hex("#000000"), 0.12f));
}

TEST(SunkenTrack, MarksOfEachMode) {
    // 1.35 above row a, which gives y = 52.35.
    const float mark_y = 30.0f + 28.0f - 4.3f - 1.35f;
    const auto lit = only<SegmentShape>(track(1, false));
    ASSERT_EQ(lit.size(), 3u);
    // The indices also fix the drawing order: the wide dark line first, then the glow, then the
    // thin accent line last so that it stays visible.
    EXPECT_EQ(lit[0].stroke, (toolkit::Stroke{1.9f, mix_colours(kTrackBase, hex("#000000"), 0.7f)}));
    EXPECT_EQ(lit[1].stroke, (toolkit::Stroke{4.0f, toolkit::scale_colour(kAccent, 0.22f)}));
    EXPECT_EQ(lit[2].stroke, (toolkit::Stroke{1.35f, kAccent}));
    for (const auto& line : lit) {
        EXPECT_NEAR(line.a.y, mark_y, 1e-4f);
        // 0.17 × 98 = 16.66 is cut to 6, so the mark runs from 64 to 76 around the middle of the
        // track at x = 70.
        EXPECT_FLOAT_EQ(line.a.x, 70.0f - 6.0f);  // half length clamp(0.17 × 98, 1, 6) = 6
        EXPECT_FLOAT_EQ(line.b.x, 70.0f + 6.0f);
    }
    // Mode 0 has no glow: the dark line is followed directly by a thinner, weaker accent line that
    // lies 0.3 lower, at y = 52.65.
    const auto soft = only<SegmentShape>(track(0, false));
    ASSERT_EQ(soft.size(), 2u);
    EXPECT_EQ(soft[1].stroke, (toolkit::Stroke{0.75f, toolkit::scale_colour(kAccent, 0.36f)}));
    EXPECT_NEAR(soft[1].a.y, mark_y + 0.3f, 1e-4f);
    // A narrow track shortens the mark: 0.17 × (20 − 2) = 3.06.
    const auto narrow = only<SegmentShape>(track(0, false, Rect{{0, 0}, {20, 20}}));
    // 3.06 is within the limits of 1 and 6, so it is used as it is and the whole line is 6.12
    // long.
    EXPECT_NEAR(narrow.at(0).b.x - narrow.at(0).a.x, 2.0f * 3.06f, 1e-4f);
}

TEST(SunkenTrack, SmallOrNonFiniteRectsPaintNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Rect& rect : {Rect{{0, 0}, {9.9f, 40}}, Rect{{0, 0}, {40, 9.9f}}, Rect{{nan, 0}, {40, 40}},
                             Rect{{0, 0}, {40, std::numeric_limits<float>::infinity()}}}) {
        EXPECT_TRUE(track(1, false, rect).empty());
    }
    // A side of exactly 10 is still painted, while 9.9 is not, so the limit itself counts as large
    // enough.
    EXPECT_FALSE(track(1, false, Rect{{0, 0}, {10, 10}}).empty());
}

}  // namespace
}  // namespace veltrane::ui_kit
