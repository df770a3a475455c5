/*
 * Checks the plate drawing helpers by painting into a recorder and reading back the shapes that
 * come out. Where a painter lays down a fixed stack, the tests index straight into the shape list,
 * so paint order is part of what they pin; elsewhere only<T>() picks out one kind of shape to
 * count or measure. Expected sizes, colours and coordinates are written as literals, so a
 * deliberate change of look has to be carried over here. Odd inputs such as NaN and out-of-range
 * levels are checked beside the normal ones.
 */
#include "app/views/common/plate_painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;

TEST(PlatePainters, LevelPairFractions) {
    // The expected values fit a linear scale from -48 at 0 to 0 at 1: -12 gives (-12 + 48) / 48 =
    // 0.75. -60 lies below the scale and clamps to 0.
    EXPECT_EQ(level_pair_fractions(-60, -12), std::make_pair(0.0f, 0.75f));
    // 3 is above the scale and clamps to 1. NaN has to come out as 0, because a NaN passed through
    // would compare unequal to anything.
    EXPECT_EQ(level_pair_fractions(3, std::numeric_limits<float>::quiet_NaN()), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(level_pair_fractions(-48, -24), std::make_pair(0.0f, 0.5f));
}

TEST(PlatePainters, TitleSizesByFamilyAndInset) {
    const struct {
        const char* key;
        float normal, compact;
    } sizes[] = {{"barlow", 26.5f, 16.5f}, {"script", 24.5f, 16.5f}, {"mono", 17.5f, 16.5f}, {"digital", 17.5f, 13.0f},
                 {"serif", 21.0f, 16.5f}, {"block", 21.0f, 16.5f}};
    // The families differ mainly in the normal size; compact titles share 16.5 apart from digital
    // at 13.
    for (const auto& s : sizes) {
        EXPECT_EQ(plate_title_size(s.key, false), s.normal) << s.key;
        EXPECT_EQ(plate_title_size(s.key, true), s.compact) << s.key;
    }
    const auto title = only<toolkit::TextShape>(ui_kit::testing::painted_with_context([](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_plate_title(ctx, p, "mono", Color32::from_rgb(20, 10, 5), Rect{{0, 0}, {400, 40}}, "TONE", false);
    }));
    // Stops the test here when nothing or too much was painted, since title[0] is read next.
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].galley->rows.size(), 1u);
    EXPECT_NEAR(title[0].pos.y + title[0].galley->size().y / 2, 20.0f, 0.01f);  // centred in the inset rect
}

TEST(PlatePainters, RaisedPanelLayers) {
    const auto shapes = ui_kit::testing::painted([](const toolkit::Painter& p) {
        paint_raised_panel(p, Rect{{10, 10}, {50, 30}}, Color32::from_rgb(200, 100, 50));
    });
    ASSERT_EQ(shapes.size(), 4u);
    // The lowest layer is the panel grown by 1.8 on each side and moved down 1.5: the top is 10 -
    // 1.8 + 1.5 = 9.7 and the bottom 30 + 1.8 + 1.5 = 33.3.
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[0].shape).rect, (Rect{{8.2f, 9.7f}, {51.8f, 33.3f}}));
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[0].shape).fill, (Color32{100, 100, 100, 100}));
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[1].shape).fill, Color32::from_rgb(0x0D, 0x10, 0x13));
    // The caller's colour comes third, over the fixed dark fill, and the outline last, so that no
    // fill covers it.
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[2].shape).fill, Color32::from_rgb(200, 100, 50));
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[3].shape).stroke.color, (Color32{0, 0, 0, 146}));
}

// The needle is the last red segment of the gauge.
SegmentShape needle_of(const std::vector<ClippedShape>& shapes) {
    // Matches on the stroke width of 1.5, not on colour, and each later match replaces the earlier
    // one. With no match the result is a default segment, which would give a meaningless angle
    // below.
    SegmentShape needle;
    for (const SegmentShape& s : only<SegmentShape>(shapes)) {
        if (s.stroke.width == 1.5f) needle = s;
    }
    return needle;
}

TEST(PlatePainters, GaugeNumbersFromFortyNineAndNeedleClamps) {
    const auto gauge = [](float height, float gr) {
        return ui_kit::testing::painted_with_context([&](toolkit::Context&, const toolkit::Painter& p) {
            paint_gain_reduction_gauge(p, Rect{{0, 0}, {200, height}}, gr, true);
        });
    };
    // The numbers appear between two neighbouring heights: none at 48, five at 49. The ticks and
    // the needle are drawn even without them.
    EXPECT_TRUE(only<toolkit::TextShape>(gauge(48, 6)).empty());
    EXPECT_EQ(only<toolkit::TextShape>(gauge(49, 6)).size(), 5u);
    EXPECT_EQ(only<SegmentShape>(gauge(48, 6)).size(), 21u + 2u);  // 21 ticks, shadow and needle

    // Direction from a to b in units of pi. Screen y grows downwards, so an upward needle has a
    // negative angle and straight up is -0.5.
    const auto angle = [&](float gr) {
        const SegmentShape n = needle_of(gauge(80, gr));
        return std::atan2(n.b.y - n.a.y, n.b.x - n.a.x) / std::numbers::pi_v<float>;
    };
    // The needle swings linearly from -0.29 at 0 to -0.71 at 20, so 10 gives -0.29 - 0.42 * 10 /
    // 20 = -0.50. Beyond 20 it stays at -0.71.
    EXPECT_NEAR(angle(25), -0.71f, 1e-5);   // pinned at the left end
    EXPECT_NEAR(angle(20), -0.71f, 1e-5);
    EXPECT_NEAR(angle(-3), -0.29f, 1e-5);   // a negative reduction reads 0
    EXPECT_NEAR(angle(10), -0.50f, 1e-5);   // straight up
    EXPECT_NEAR(angle(std::numeric_limits<float>::quiet_NaN()), -0.29f, 1e-5);
    const auto unlit = ui_kit::testing::painted_with_context([](toolkit::Context&, const toolkit::Painter& p) {
        paint_gain_reduction_gauge(p, Rect{{0, 0}, {200, 60}}, 6, false);
    });
    // Index 2 is the face, which fills the whole gauge rect in this colour when the last argument
    // is false.
    EXPECT_EQ(std::get<toolkit::RectShape>(unlit[2].shape).fill, Color32::from_rgb(0xB8, 0xAD, 0x95));
    EXPECT_EQ(std::get<toolkit::RectShape>(unlit[2].shape).rect, (Rect{{0, 0}, {200, 60}}));
}

TEST(PlatePainters, ArtworkGridFadesAndReadsTheSleeveCells) {
    for (const uint64_t row : {1u, 2u, 3u}) {
        for (const bool centred : {true, false}) {
            const auto meshes = only<toolkit::MeshShape>(ui_kit::testing::painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
                paint_plate_artwork(ctx, p, Rect{{0, 0}, {300, 100}}, row, centred);
            }));
            ASSERT_EQ(meshes.size(), 1u) << row;
            const toolkit::Mesh& mesh = meshes[0].mesh;
            // Four rows of six vertices make 5 by 3 cells, each of two triangles with three
            // indices. Vertex r * 6 + c is therefore row r, column c, as the indexing below
            // assumes.
            ASSERT_EQ(mesh.vertices.size(), 24u);
            EXPECT_EQ(mesh.indices.size(), 5u * 3u * 6u);
            EXPECT_NE(mesh.texture_id, toolkit::kFontTexture);
            for (const toolkit::Vertex& v : mesh.vertices) {
                // Rows 1 and 3 read the right half of the texture, where a u below 0.5 would bleed
                // in the neighbouring cell.
                EXPECT_GE(v.uv.x, row % 2 == 1 ? 0.5f : 0.0f);  // inside the cell's own column
                EXPECT_LE(v.uv.y, 1.0f);
            }
            const float f = centred ? 96.0f : 124.0f;
            // Centred artwork is 96 wide and starts at (300 - 96) / 2 = 102; otherwise it is 124
            // wide and starts at the left edge.
            EXPECT_FLOAT_EQ(mesh.vertices[0].pos.x, centred ? 102.0f : 0.0f);
            EXPECT_FLOAT_EQ(mesh.vertices[5].pos.x - mesh.vertices[0].pos.x, f);
            EXPECT_EQ(mesh.vertices[6 + 1].color.a, 255);  // inner vertex
            EXPECT_EQ(mesh.vertices[6 + 5].color.a, 0);    // the right edge fades out
            EXPECT_EQ(mesh.vertices[6 + 4].color.a, centred ? 255 : 128);
            EXPECT_EQ(mesh.vertices[1].color.a, centred ? 0 : 255);  // rows fade only when centred or short
        }
    }
    // Row 4 has no artwork, so nothing at all may be painted, not even an empty mesh.
    EXPECT_TRUE(ui_kit::testing::painted_with_context([](toolkit::Context& ctx, const toolkit::Painter& p) {
                    paint_plate_artwork(ctx, p, Rect{{0, 0}, {300, 100}}, 4, true);
                }).empty());
}

}  // namespace
}  // namespace veltrane
