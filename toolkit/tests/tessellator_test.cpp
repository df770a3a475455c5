/*
 * Turns shapes into triangle meshes and checks the result from several sides: structure and
 * repeatability on random input, reuse of an earlier frame's buffers, and geometry on chosen
 * shapes. Most geometry tests pass one shape through tessellate_one and inspect the vertices, or
 * measure area and stacked alpha with the mesh_checks helpers. The last two tests bypass
 * tessellation and trace the circle and rounded rectangle outlines directly. Random input comes
 * from a generator passed by reference, so the order of draws decides which shapes a seed gives.
 */
#include "toolkit/paint/tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "toolkit/paint/path_builder.h"
#include "toolkit/tests/mesh_checks.h"

namespace veltrane::toolkit {
namespace {

constexpr Rect kScreen{{0, 0}, {1000, 1000}};
constexpr Color32 kWhite{255, 255, 255, 255};

// The result is empty when the shape draws nothing, so callers check the size, or use at(), before
// they read the first primitive.
std::vector<ClippedPrimitive> tessellate_one(Shape shape, float ppp = 1.0f) {
    return tessellate_shapes({{kScreen, std::move(shape)}}, ppp);
}

// A random float that is now and then NaN, infinite, zero or huge.
float wild(std::mt19937& rng, float lo, float hi) {
    // Both ends of the range are included, so five of twenty outcomes are special: on average a
    // quarter of the values skip the given range.
    switch (std::uniform_int_distribution<int>(0, 19)(rng)) {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return std::numeric_limits<float>::infinity();
        case 2: return -std::numeric_limits<float>::infinity();
        case 3: return 0.0f;
        // Still finite, but close to the float limit of about 3.4e38, so adding two of them
        // overflows to infinity.
        case 4: return 3e38f;
        default: return std::uniform_real_distribution<float>(lo, hi)(rng);
    }
}

// Colours are premultiplied: no channel may exceed alpha, so each is drawn from 0 to a. With a =
// 99 the remainder is taken by 100 and gives 0 to 99. The sum a + 1u is an unsigned int, so a =
// 255 gives 256 and not a wrapped zero.
Color32 random_colour(std::mt19937& rng) {
    const auto a = static_cast<uint8_t>(rng() & 0xff);
    auto channel = [&] { return static_cast<uint8_t>(a == 0 ? 0 : rng() % (a + 1u)); };
    return {channel(), channel(), channel(), a};
}

Shape random_shape(std::mt19937& rng) {
    auto point = [&] { return Vec2{wild(rng, -50, 1050), wild(rng, -50, 1050)}; };
    // About a third of the corners get 255, more than most of these rectangles have room for, so
    // the limiting of radii is exercised along with ordinary values of 0 to 39.
    auto radius = [&]() -> uint8_t { return rng() % 3 == 0 ? 255 : static_cast<uint8_t>(rng() % 40); };
    // Drawn before the kind is chosen, even for kinds without a stroke. Moving this line changes
    // every shape that a seed produces.
    const Stroke stroke{wild(rng, 0, 12), random_colour(rng)};
    switch (rng() % 6) {
        case 0: {
            // Kept in a variable because both corners need the same point; two calls to point()
            // would give unrelated corners.
            const Vec2 a = point();
            return RectShape{{a, a + Vec2{wild(rng, 0, 300), wild(rng, 0, 300)}},
                             {radius(), radius(), radius(), radius()}, random_colour(rng), stroke,
                             static_cast<StrokeKind>(rng() % 3)};
        }
        case 1: return CircleShape{point(), wild(rng, 0, 200), random_colour(rng), stroke};
        case 2: return SegmentShape{point(), point(), stroke};
        case 3: {
            PathShape path;
            // Gives 0 to 7 points, so empty paths and paths of a single point occur too.
            const size_t n = rng() % 8;
            for (size_t i = 0; i < n; ++i) path.points.push_back(point());
            path.closed = rng() % 2 == 0;
            path.fill = random_colour(rng);
            path.stroke = {stroke.width, stroke.color, {}};
            if (rng() % 2 == 0) {
                path.stroke.callback = std::make_shared<const VertexColorFn>(
                    [](const Rect&, Vec2 p) { return Color32{200, static_cast<uint8_t>(p.x), 10, 100}; });
            }
            return path;
        }
        case 4: {
            const Vec2 a = point();
            return ShadowShape{{a, a + Vec2{wild(rng, 0, 300), wild(rng, 0, 300)}},
                               {radius(), radius(), radius(), radius()}, wild(rng, 0, 30), random_colour(rng)};
        }
        default: {
            Mesh mesh;
            for (int i = 0; i < 4; ++i) mesh.add_vertex(point(), random_colour(rng));
            mesh.add_triangle(0, 1, 2);
            mesh.add_triangle(1, 2, 3);
            // The extra index breaks two rules at once: seven indices do not form whole triangles,
            // and 7 points past the four vertices.
            if (rng() % 4 == 0) mesh.indices.push_back(7);  // breaks the contract: dropped
            return MeshShape{mesh};
        }
    }
}

// The fixed seed makes a failing round repeat on the same standard library; the distributions in
// wild() may give other values on another one.
TEST(Tessellator, RandomShapesKeepTheMeshContractAndRepeatExactly) {
    std::mt19937 rng(20261216);
    for (int round = 0; round < 40; ++round) {
        std::vector<ClippedShape> shapes;
        for (int i = 0; i < 60; ++i) shapes.push_back({kScreen, random_shape(rng)});
        for (float ppp : {1.0f, 1.5f, 2.0f}) {
            // Tessellated once per scale and then used as the reference for the repeated run and
            // for the run with recycled buffers.
            const auto first = tessellate_shapes(shapes, ppp);
            test::expect_mesh_contract(first);
            EXPECT_EQ(first, tessellate_shapes(shapes, ppp)) << "round " << round;
            // Reusing an earlier frame's buffers, smaller or larger, changes nothing.
            EXPECT_EQ(first, tessellate_shapes(shapes, ppp, tessellate_shapes({shapes.begin(), shapes.begin() + 30}, 1.0f)));
            // The opposite case to the one above: buffers filled by all 60 shapes at scale 2 go to
            // a frame of only the last 30, so stale vertices or indices left at the end would show
            // up as a difference.
            const std::vector<ClippedShape> fewer(shapes.begin() + 30, shapes.end());
            EXPECT_EQ(tessellate_shapes(fewer, ppp), tessellate_shapes(fewer, ppp, tessellate_shapes(shapes, 2.0f)));
        }
    }
}

// A frame of meshes under three clips with shared meshes between them and a clip under which nothing is
// drawn (its shape is not finite), as the editor's pages are: recycled frame after frame, each written mesh
// gets its own buffers back and the output is what a fresh tessellation gives.
TEST(Tessellator, RecycledFramesGiveEachMeshItsOwnBuffers) {
    // The corners run clockwise from the top left, and both triangles share the diagonal from
    // vertex 0 to vertex 2.
    Mesh quad;
    for (Vec2 p : {Vec2{1, 1}, Vec2{9, 1}, Vec2{9, 9}, Vec2{1, 9}}) quad.add_vertex(p, kWhite);
    quad.add_triangle(0, 1, 2);
    quad.add_triangle(0, 2, 3);
    const SharedMesh shared(quad);
    const Rect left{{0, 0}, {300, 1000}}, right{{300, 0}, {1000, 1000}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<ClippedShape> frame{
        {kScreen, SharedMeshShape{shared}},
        {left, CircleShape{{100, 100}, 50, kWhite, {}}},
        {kScreen, SharedMeshShape{shared}},
        {right, CircleShape{{nan, 100}, 50, kWhite, {}}},
        {kScreen, RectShape{{{20, 20}, {700, 40}}, {}, kWhite, {}}},
        {right, CircleShape{{500, 500}, 200, kWhite, {}}},
    };
    std::vector<ClippedPrimitive> last = tessellate_shapes(frame, 1.0f);
    // Six shapes give five primitives: the two shared meshes keep one each, the circle with the
    // NaN centre gives none, and the other three shapes are written to meshes of their own. The
    // rectangle has the same clip as the shared mesh before it but still may not join it.
    ASSERT_EQ(last.size(), 5u);
    std::vector<const Vertex*> buffers;
    // Addresses are recorded, not contents: equal output alone could not tell a reused buffer from
    // a new one.
    for (const ClippedPrimitive& p : last) buffers.push_back(p.mesh.vertices.data());
    for (int i = 0; i < 3; ++i) {
        // Done before the frame is handed back, so recycling must match buffers to meshes without
        // the shared meshes still in their slots.
        release_shared_meshes(last);
        last = tessellate_shapes(frame, 1.0f, std::move(last));
        EXPECT_EQ(last, tessellate_shapes(frame, 1.0f)) << "frame " << i;
        for (size_t k = 0; k < last.size(); ++k) {
            // The position counts as well: the buffer of primitive 3 must return to primitive 3.
            // Buffers handed out in a shifted order would still draw correctly but fail here.
            EXPECT_EQ(last[k].mesh.vertices.data(), buffers[k]) << "frame " << i << ", primitive " << k;
        }
    }
}

// A buffer that held a large mesh and is recycled for a small one keeps only about the room the small one
// needs; without a limit every recycled buffer grows, frame after frame, to the largest mesh it ever held.
TEST(Tessellator, RecycledBuffersKeepAboutTheRoomTheirMeshesNeed) {
    // A grid of 40 columns by 10 rows, 20 points apart. One clip and one texture put all 400
    // circles into a single mesh, so one buffer grows large.
    std::vector<ClippedShape> large;
    for (int i = 0; i < 400; ++i) {
        large.push_back({kScreen, CircleShape{{static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 20}, 9,
                                              kWhite, {1, kWhite}}});
    }
    const std::vector<ClippedShape> small{{kScreen, RectShape{{{20, 20}, {700, 40}}, {}, kWhite, {}}}};
    std::vector<ClippedPrimitive> frame = tessellate_shapes(large, 1.0f);
    ASSERT_EQ(frame.size(), 1u);
    // Without this the capacity limits below could hold even if nothing were ever trimmed. It
    // takes more than 50 vertices per circle to get there.
    ASSERT_GT(frame[0].mesh.vertices.size(), 20'000u) << "the large frame must outgrow the allowance";
    // The first pass recycles the large buffer, the second the one the small frame has just used;
    // the limit must hold after both.
    for (int i = 0; i < 2; ++i) {
        frame = tessellate_shapes(small, 1.0f, std::move(frame));
        ASSERT_EQ(frame, tessellate_shapes(small, 1.0f));
        const Mesh& mesh = frame[0].mesh;
        // The fixed part lets small meshes keep some spare room: 100 vertices, for example, may
        // keep room for 2 * 100 + 4096 = 4296, far below the 20,000 the large frame needed.
        EXPECT_LE(mesh.vertices.capacity(), 2 * mesh.vertices.size() + 4096) << "frame " << i;
        EXPECT_LE(mesh.indices.capacity(), 2 * mesh.indices.size() + 4096) << "frame " << i;
    }
}

// One bad number drops the whole shape, fill and stroke together, and leaves no primitive behind,
// not even an empty one. Each entry puts the bad value in a different place: a corner, a radius,
// an end point, a path point or the blur.
TEST(Tessellator, NonFiniteGeometryYieldsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Shape shapes[] = {
        RectShape{{{nan, 0}, {10, 10}}, {}, kWhite, {}, StrokeKind::Inside},
        RectShape{{{0, 0}, {inf, 10}}, {}, kWhite, {1, kWhite}, StrokeKind::Middle},
        CircleShape{{5, 5}, nan, kWhite, {}},
        CircleShape{{5, 5}, inf, kWhite, {}},
        SegmentShape{{0, 0}, {nan, 3}, {2, kWhite}},
        PathShape{{{0, 0}, {10, 0}, {10, inf}}, true, kWhite, {1, kWhite, {}}},
        ShadowShape{{{0, 0}, {10, 10}}, {}, nan, kWhite},
        // Finite, but overflows once grown by its stroke.
        RectShape{{{-3.4e38f, 0}, {3.4e38f, 10}}, {}, {}, {3e38f, kWhite}, StrokeKind::Outside},
    };
    // The message prints the variant's index, which names the kind of shape; two entries of the
    // same kind print the same number.
    for (const Shape& shape : shapes) EXPECT_TRUE(tessellate_one(shape).empty()) << shape.index();
}

TEST(Tessellator, EdgesFadeToTransparentOverOnePixel) {
    for (float ppp : {1.0f, 2.0f}) {
        const auto prims = tessellate_one(RectShape{{{10, 10}, {50, 30}}, {}, {255, 128, 0, 255}, {}, {}}, ppp);
        ASSERT_EQ(prims.size(), 1u);
        float min_x = 1e9f, max_x = -1e9f;
        for (const Vertex& v : prims[0].mesh.vertices) {
            // Only the exact fill colour or full transparency may appear on a vertex; the fade
            // between them comes from interpolation across the triangles.
            EXPECT_TRUE(v.color == (Color32{255, 128, 0, 255}) || v.color.is_transparent());
            min_x = std::min(min_x, v.pos.x);
            max_x = std::max(max_x, v.pos.x);
            if (v.color.is_transparent()) {
                // The outer edge of the fade lies half a physical pixel outside the rectangle. At
                // 1 pixel per point that is x = 9.5 or 50.5, at 2 it is 9.75 or 50.25.
                EXPECT_TRUE(std::abs(v.pos.x - 10 + 0.5f / ppp) < 1e-4f || std::abs(v.pos.x - 50 - 0.5f / ppp) < 1e-4f);
            }
        }
        EXPECT_FLOAT_EQ(min_x, 10 - 0.5f / ppp);
        EXPECT_FLOAT_EQ(max_x, 50 + 0.5f / ppp);
    }
}

TEST(Tessellator, ShapesShareAMeshPerClipAndTexture) {
    const Rect other_clip{{0, 0}, {100, 100}};
    Mesh image;
    image.texture_id = {TextureKind::User, 7};
    image.add_vertex({0, 0}, kWhite);
    image.add_vertex({1, 0}, kWhite);
    image.add_vertex({0, 1}, kWhite);
    image.add_triangle(0, 1, 2);
    const std::vector<ClippedShape> shapes = {
        {kScreen, CircleShape{{50, 50}, 10, kWhite, {}}},
        {kScreen, SegmentShape{{0, 0}, {10, 10}, {1, kWhite}}},
        {kScreen, MeshShape{image}},
        {kScreen, CircleShape{{50, 50}, 10, kWhite, {}}},
        {other_clip, CircleShape{{50, 50}, 10, kWhite, {}}},
        {other_clip, CircleShape{{5000, 50}, std::numeric_limits<float>::quiet_NaN(), kWhite, {}}},
    };
    const auto prims = tessellate_shapes(shapes, 1.0f);
    // The first circle and the segment share a mesh. The image needs its own for its texture, and
    // the circle after it starts a third, since joining the first would draw it beneath the image.
    // The other clip starts the fourth, and its NaN circle adds nothing.
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].mesh.texture_id, kFontTexture);
    EXPECT_EQ(prims[1].mesh.texture_id, (TextureId{TextureKind::User, 7}));
    EXPECT_EQ(prims[1].mesh.vertices.size(), 3u);
    EXPECT_EQ(prims[2].clip_rect, kScreen);
    EXPECT_EQ(prims[3].clip_rect, other_clip);
}

TEST(Tessellator, PerVertexColoursComeFromTheSharedCallback) {
    PathShape path{{{0, 0}, {100, 0}, {100, 50}}, false, {}, {3, {}, nullptr}};
    Rect seen_bounds;
    path.stroke.callback = std::make_shared<const VertexColorFn>([&](const Rect& bounds, Vec2 p) {
        seen_bounds = bounds;
        return p.x < 50 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
    });
    const auto prims = tessellate_one(path);
    ASSERT_EQ(prims.size(), 1u);
    // The callback receives the bounds of the path's points, not widened by half the stroke's
    // width of 3.
    EXPECT_EQ(seen_bounds, (Rect{{0, 0}, {100, 50}}));
    int red = 0, blue = 0;
    for (const Vertex& v : prims[0].mesh.vertices) {
        red += v.color == Color32{255, 0, 0, 255};
        blue += v.color == Color32{0, 0, 255, 255};
    }
    // Each path point gives two vertices in the full colour, one on either side of the line. The
    // point at x = 0 is below 50 and so red; both points at x = 100 are blue. Transparent edge
    // vertices match neither colour.
    EXPECT_EQ(red, 2);   // the solid pair of the first point
    EXPECT_EQ(blue, 4);  // and of the two others
}

// Covered area against the analytic area of each shape.
TEST(Tessellator, CoverageMatchesAnalyticAreas) {
    constexpr double pi = std::numbers::pi;
    const Rect box{{100, 100}, {200, 160}};  // 100 × 60
    // A rounded corner cuts r² - πr²/4 from its square, so a radius of 10 removes about 21.5 of
    // the 6000.
    auto rounded_area = [&](std::array<double, 4> r) {
        double area = 100.0 * 60.0;
        for (double x : r) area -= (4.0 - pi) / 4.0 * x * x;
        return area;
    };
    struct Case {
        const char* name;
        Shape shape;
        double area;
    };
    const Stroke stroke{4, kWhite};
    // Expected areas are outer minus inner outline. The stroke of 4 gives 1216 inside, 1280 in the
    // middle and 1344 outside the same box. The pill's radius of 255 is limited to 30, half the
    // short side. Blurring a shadow spreads its coverage but keeps the total, so the box's own
    // area is expected.
    const Case cases[] = {
        {"circle", CircleShape{{300, 300}, 40, kWhite, {}}, pi * 40 * 40},
        {"small circle", CircleShape{{300, 300}, 6.5f, kWhite, {}}, pi * 6.5 * 6.5},
        {"rounded rect", RectShape{box, {0, 10, 20, 30}, kWhite, {}, {}}, rounded_area({0, 10, 20, 30})},
        {"pill", RectShape{box, CornerRadius::same(255), kWhite, {}, {}}, rounded_area({30, 30, 30, 30})},
        {"inside stroke", RectShape{box, {}, {}, stroke, StrokeKind::Inside}, 100.0 * 60 - 92.0 * 52},
        {"middle stroke", RectShape{box, {}, {}, stroke, StrokeKind::Middle}, 104.0 * 64 - 96.0 * 56},
        {"outside stroke", RectShape{box, {}, {}, stroke, StrokeKind::Outside}, 108.0 * 68 - 100.0 * 60},
        {"circle stroke", CircleShape{{300, 300}, 40, {}, stroke}, pi * (42.0 * 42 - 38.0 * 38)},
        {"hairline", SegmentShape{{10, 10}, {110, 10}, {0.5f, kWhite}}, 50.0},
        {"thick segment", SegmentShape{{10, 10}, {110, 10}, {6, kWhite}}, 600.0},
        {"shadow", ShadowShape{box, {}, 8, kWhite}, 6000.0},
        {"rounded shadow", ShadowShape{box, CornerRadius::same(12), 6, kWhite}, rounded_area({12, 12, 12, 12})},
    };
    for (float ppp : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            // The tolerance is relative, one percent of the area: 0.5 for the hairline, which at 1
            // pixel per point is thinner than a pixel yet must still add up to 50.
            EXPECT_NEAR(test::covered_area(tessellate_one(c.shape, ppp)), c.area, c.area * 0.01)
                << c.name << " at " << ppp;
        }
    }
}

TEST(Tessellator, TightCornersNeverFoldOver) {
    // Radii smaller than the blur or the stroke: the outlines meet at the corner centres and must not
    // turn inside out (overlapping triangles blend twice and show as dark streaks).
    const Color32 shadow{0, 0, 0, 140};
    struct Case {
        const char* name;
        Shape shape;
        double alpha;
    };
    // Each shape pushes an inner outline past a centre. The middle stroke reaches 6 inwards from a
    // radius of 3, the inside stroke 30 from a radius of 20, the circle's stroke 3 from a radius
    // of 2, and the tiny circle is smaller than half a pixel of fade.
    const Case cases[] = {
        {"shadow", ShadowShape{{{10, 10}, {140, 100}}, CornerRadius::same(10), 20, shadow}, 140},
        {"sharp shadow", ShadowShape{{{10, 10}, {60, 40}}, {}, 16, shadow}, 140},
        {"middle stroke", RectShape{{{10, 10}, {80, 60}}, CornerRadius::same(3), {}, {12, kWhite}, StrokeKind::Middle}, 255},
        {"inside stroke", RectShape{{{10, 10}, {110, 110}}, CornerRadius::same(20), {}, {30, kWhite}, StrokeKind::Inside}, 255},
        {"circle stroke", CircleShape{{50, 50}, 2, {}, {6, kWhite}}, 255},
        {"tiny circle", CircleShape{{50, 50}, 0.3f, kWhite, {}}, 255},
    };
    for (const Case& c : cases) {
        // No sampled point may stack up more than the alpha of a single layer; the extra 1 leaves
        // room for rounding.
        EXPECT_LE(test::max_stacked_alpha(tessellate_one(c.shape), 0.37f), c.alpha + 1.0) << c.name;
    }
}

TEST(Tessellator, InsideStrokeStaysInsideItsPixelAlignedRectangle) {
    // Sampled at pixel centres, as both renderers do, nothing outside the rectangle is covered.
    const auto prims = tessellate_one(RectShape{{{10, 10}, {30, 20}}, CornerRadius::same(3), {}, {2, kWhite}, StrokeKind::Inside});
    for (const Vertex& v : prims.at(0).mesh.vertices) {
        // The fade ends half a pixel outside the rectangle, at x = 9.5 on the left, but with alpha
        // 0 there. That is exactly the centre of the nearest outside pixel, so only vertices with
        // some alpha need checking.
        if (v.color.a == 0) continue;
        EXPECT_GE(v.pos.x, 10.5f - 1e-4f);
        EXPECT_LE(v.pos.x, 29.5f + 1e-4f);
        EXPECT_GE(v.pos.y, 10.5f - 1e-4f);
        EXPECT_LE(v.pos.y, 19.5f + 1e-4f);
    }
}

TEST(Tessellator, CircleOutlinesStayWithinAQuarterPixelOfTheCircle) {
    // Vertices lie just outside the circle (the polygon keeps the circle's area), chord midpoints just
    // inside: both within a quarter of a physical pixel, at every size and scale.
    for (const float ppp : {1.0f, 2.0f}) {
        for (const float radius : {0.1f, 1.5f, 6.5f, 24.0f, 100.0f, 400.0f, 2000.0f}) {
            const CircleOutline outline({0.0f, 0.0f}, radius, ppp);
            std::vector<Vertex> ring(outline.point_count());
            outline.trace(ring.data(), 0.0f, kWhite);
            // The second term allows for float rounding, which grows with the coordinates: it adds
            // 0.002 at a radius of 2000 and almost nothing at small sizes.
            const float tolerance = 0.25f / ppp + radius * 1e-6f;
            for (size_t i = 0; i < ring.size(); ++i) {
                const Vec2 a = ring[i].pos;
                // The remainder joins the last vertex to the first, so the closing edge is checked
                // too.
                const Vec2 b = ring[(i + 1) % ring.size()].pos;
                // The middle of a chord is where it comes closest to the centre and its ends are
                // farthest away, so these two checks bound the whole edge.
                const Vec2 mid = (a + b) * 0.5f;
                EXPECT_NEAR(std::hypot(a.x, a.y), radius, tolerance) << radius << " at " << ppp;
                EXPECT_NEAR(std::hypot(mid.x, mid.y), radius, tolerance) << radius << " at " << ppp;
            }
        }
    }
}

TEST(Tessellator, RoundedRectOutlinePointsLieOnTheirOwnCornerArcs) {
    // Corners of one segment count are traced side by side, others one by one: either way each corner's
    // points lie on its own arc, grown by the offset, in its own quarter, in clockwise order from the
    // north-west. Radii 10 and 11 share a segment count at 1 pixel per point, not at 2.
    const Rect box{{100, 100}, {220, 180}};
    // No two radii in a case add up to more than 50, and the short side is 80, so the corners fit
    // and the given radii can be used as they are.
    const CornerRadius radii_cases[] = {CornerRadius::same(10), {0, 10, 20, 30}, {10, 11, 10, 11}, {10, 11, 11, 10}};
    // The arrays here are indexed north-west, north-east, south-west, south-east, while the
    // outline runs clockwise, so the last two swap places.
    constexpr int kTraceOrder[4] = {0, 1, 3, 2};  // north-west, north-east, south-east, south-west
    const Vec2 corner_at[4] = {box.min, {box.max.x, box.min.y}, {box.min.x, box.max.y}, box.max};
    constexpr Vec2 kInwardOf[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const float ppp : {1.0f, 2.0f}) {
        for (const CornerRadius& given : radii_cases) {
            const float radius_of[4] = {float(given.nw), float(given.ne), float(given.sw), float(given.se)};
            const RoundedRectOutline outline(box, given, ppp);
            for (const float offset : {-3.0f, 0.0f, 4.5f}) {
                std::vector<Vertex> row(outline.point_count());
                outline.trace(row.data(), offset, kWhite);
                size_t next = 0;
                for (const int corner : kTraceOrder) {
                    const Vec2 inward = kInwardOf[corner];
                    const float r = radius_of[corner];
                    // For the north-west corner with radius 10 the centre is (110, 110). It stays
                    // there for every offset; only the arc's radius changes.
                    const Vec2 centre = corner_at[corner] + inward * r;
                    // An offset of 4.5 turns radius 10 into 14.5, and -3 turns it into 7. A sharp
                    // corner has no arc and stays a point, so its expected distance is 0.
                    const float grown = r > 0.0f ? r + offset : 0.0f;
                    // An arc of n segments has n + 1 points, as neighbouring corners do not share
                    // their end points.
                    const size_t points = static_cast<size_t>(outline.segments[corner]) + 1;
                    for (size_t i = 0; i < points; ++i, ++next) {
                        ASSERT_LT(next, row.size());
                        // A sharp corner moves diagonally by the offset on both axes: at 4.5 the
                        // north-west one is expected at (95.5, 95.5). Subtracting that position
                        // leaves zero, which also passes the quarter checks below.
                        const Vec2 p = r > 0.0f ? row[next].pos - centre : row[next].pos - corner_at[corner] + inward * offset;
                        EXPECT_NEAR(std::hypot(p.x, p.y), grown, 1e-3f) << corner << " at " << ppp << ", " << offset;
                        // Outward of the centre, in the corner's own quarter.
                        EXPECT_LE(p.x * inward.x, 1e-3f) << corner;
                        EXPECT_LE(p.y * inward.y, 1e-3f) << corner;
                    }
                }
                // The four corners together must use up the whole row, with no points left over.
                EXPECT_EQ(next, row.size());
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::toolkit
