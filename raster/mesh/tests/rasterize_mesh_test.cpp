#include "raster/mesh/rasterize_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "raster/tests/mesh_test_support.h"
#include "raster/tests/raster_test_support.h"
#include "raster/tests/reference_mesh.h"

namespace veltrane::raster {
namespace {

using testing::drawn;
using testing::MeshBuilder;

constexpr Rgba8 red{255, 0, 0, 255};
constexpr Rgba8 green{0, 255, 0, 255};
constexpr Pixel mesh_backdrop = 0x80402010u;  // opaque-ish target content: bytes 16, 32, 64, 128
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Draws at every level the processor has; every level must give the same bytes, and so must the reference.
std::vector<Pixel> draw_everywhere(const PreparedMesh& mesh, const TextureCache& textures, std::uint64_t width,
                                   std::uint64_t height, Pixel fill = mesh_backdrop,
                                   std::optional<ClipRect> clip = std::nullopt,
                                   EdgePrecision precision = EdgePrecision::Fine) {
    static const std::vector<SimdLevel> levels = testing::levels_under_test("RasterizeMesh");
    const std::vector<Pixel> before(width * height, fill);
    std::vector<Pixel> expected = before;
    const ClipRect whole{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    reference::rasterize_mesh(precision, textures, {expected, width, height}, clip.value_or(whole), mesh, 0, 0);
    for (SimdLevel level : levels) {
        EXPECT_EQ(drawn(mesh, textures, before, width, height, level, precision, clip), expected)
            << "level " << simd_level_name(level);
    }
    return expected;
}

// The columns and rows whose pixels changed, as first and last.
struct Changed {
    std::int64_t x_first = -1, x_last = -1, y_first = -1, y_last = -1;
    friend bool operator==(const Changed&, const Changed&) = default;
};

Changed changed(const std::vector<Pixel>& pixels, std::uint64_t width, Pixel fill = mesh_backdrop) {
    Changed c;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == fill) continue;
        const auto x = static_cast<std::int64_t>(i % width);
        const auto y = static_cast<std::int64_t>(i / width);
        c.x_first = c.x_first < 0 ? x : std::min(c.x_first, x);
        c.x_last = std::max(c.x_last, x);
        c.y_first = c.y_first < 0 ? y : std::min(c.y_first, y);
        c.y_last = std::max(c.y_last, y);
    }
    return c;
}

std::ostream& operator<<(std::ostream& out, const Changed& c) {
    return out << "columns " << c.x_first << " to " << c.x_last << ", rows " << c.y_first << " to " << c.y_last;
}

TEST(RasterizeMesh, RectanglesCoverWholePixelsOnEitherPath) {
    const TextureCache textures = testing::white_cache();
    const struct {
        const char* what;
        float x0, y0, x1, y1;
        Changed expected;
    } cases[] = {
        {"(0, 0) to (10, 10)", 0, 0, 10, 10, {0, 9, 0, 9}},
        {"(0.5, 0.5) to (10.5, 10.5)", 0.5f, 0.5f, 10.5f, 10.5f, {1, 10, 1, 10}},
        {"(10.3, 20.0) to (30.6, 40.5)", 10.3f, 20.0f, 30.6f, 40.5f, {10, 30, 20, 40}},
        {"(10.5, 0) to (12.5, 1)", 10.5f, 0, 12.5f, 1, {11, 12, 0, 0}},
        {"(10.6, 0) to (10.9, 5): no centre", 10.6f, 0, 10.9f, 5, {}},
    };
    for (const auto& c : cases) {
        for (bool main_diagonal : {true, false}) {
            for (EdgePrecision precision : {EdgePrecision::Fine, EdgePrecision::Coarse}) {
                MeshBuilder fast;
                fast.rect(c.x0, c.y0, c.x1, c.y1, red, main_diagonal);
                EXPECT_EQ(changed(draw_everywhere(fast.mesh, textures, 48, 48, mesh_backdrop, std::nullopt, precision), 48),
                          c.expected)
                    << c.what << ", fast path";
                // A different u at one corner keeps the pair from the fast path: two triangles.
                MeshBuilder slow = fast;
                slow.mesh.vertices[3].uv.x = 0.5f;
                EXPECT_EQ(changed(draw_everywhere(slow.mesh, textures, 48, 48, mesh_backdrop, std::nullopt, precision), 48),
                          c.expected)
                    << c.what << ", as triangles";
            }
        }
    }
}

TEST(RasterizeMesh, ClipsToWholePixelsInsideTheTarget) {
    const TextureCache textures = testing::white_cache();
    MeshBuilder mesh;
    mesh.rect(-10, -10, 60, 60, red);
    const struct {
        const char* what;
        ClipRect clip;
        Changed expected;
    } cases[] = {
        {"min 10.9, max 20.1", {{10.9f, 10.9f}, {20.1f, 20.1f}}, {10, 20, 10, 20}},
        {"partly outside", {{-5, 30}, {15, 90}}, {0, 14, 30, 39}},
        {"wholly outside", {{50, 0}, {60, 10}}, {}},
        {"inverted", {{20, 20}, {10, 30}}, {}},
        {"NaN", {{nan, 0}, {10, 10}}, {0, 9, 0, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(changed(draw_everywhere(mesh.mesh, textures, 40, 40, mesh_backdrop, c.clip), 40), c.expected) << c.what;
    }
}

TEST(RasterizeMesh, SkipsTrianglesWithNonFiniteCoordinates) {
    const TextureCache textures = testing::white_cache();
    for (float bad : {nan, inf, -inf}) {
        // A bad triangle first, then a good one.
        MeshBuilder first;
        first.triangle(first.vertex(0, 0, 0, 0, red), first.vertex(bad, 0, 0, 0, red), first.vertex(0, 10, 0, 0, red));
        first.triangle(first.vertex(0, 0, 0, 0, red), first.vertex(10, 0, 0, 0, red), first.vertex(10, 10, 0, 0, red));
        EXPECT_EQ(changed(draw_everywhere(first.mesh, textures, 16, 16), 16), (Changed{1, 9, 0, 8})) << bad;

        // A good triangle that would pair with a bad next one: drawn alone.
        MeshBuilder next;
        next.rect(0, 0, 10, 10, red);
        next.mesh.vertices[2].pos.x = bad;  // the bottom-left corner belongs to the second triangle only
        EXPECT_EQ(changed(draw_everywhere(next.mesh, textures, 16, 16), 16), (Changed{1, 9, 0, 8})) << bad;
    }
    // Fewer than six indices left: no pair test, the triangle alone.
    MeshBuilder single;
    single.rect(0, 0, 10, 10, red);
    single.mesh.indices.resize(3);
    EXPECT_EQ(changed(draw_everywhere(single.mesh, textures, 16, 16), 16), (Changed{1, 9, 0, 8}));
}

TEST(RasterizeMesh, StoresAndBlends) {
    TextureCache textures = testing::white_cache();
    textures.insert(testing::image_id,
                    testing::texture_of(2, 1, {pixel_from_bytes(200, 0, 0, 0), pixel_from_bytes(0, 0, 200, 0)}));
    const Pixel over = pixel_from_bytes(100, 50, 0, 255);
    const struct {
        const char* what;
        TextureId texture;
        Rgba8 colours[3];
        float u1;  // u of the last two vertices; 0 makes the coordinates uniform
        Pixel expected;
    } cases[] = {
        {"opaque Gouraud on an opaque texel replaces", testing::white_id, {red, red, green}, 0, 0},
        {"alpha 0 with colour adds, saturating",
         testing::white_id,
         {{200, 10, 0, 0}, {200, 10, 0, 0}, {200, 10, 0, 0}},
         0,
         pixel_from_bytes(255, 60, 0, 255)},
        {"flat, texel × colour opaque: stored",
         testing::white_id,
         {{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
         0,
         pixel_from_bytes(0, 0, 255, 255)},
        {"varying coordinates always blend",
         testing::image_id,
         {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
         1e-6f,
         pixel_from_bytes(255, 50, 0, 255)},
        {"colour 0 on every vertex changes nothing", testing::white_id, {{}, {}, {}}, 0, over},
        {"colour 0 with varying coordinates changes nothing", testing::image_id, {{}, {}, {}}, 1e-6f, over},
    };
    for (const auto& c : cases) {
        MeshBuilder mesh(c.texture);
        mesh.triangle(mesh.vertex(0, 0, 0, 0, c.colours[0]), mesh.vertex(64, 0, c.u1, 0, c.colours[1]),
                      mesh.vertex(0, 64, c.u1, 0, c.colours[2]));
        const std::vector<Pixel> pixels = draw_everywhere(mesh.mesh, textures, 8, 8, over);
        if (c.expected != 0) {
            EXPECT_EQ(pixels[0], c.expected) << c.what;
            continue;
        }
        // Replacing: what lies below makes no difference, and every covered pixel is opaque.
        const std::vector<Pixel> on_clear = draw_everywhere(mesh.mesh, textures, 8, 8, 0);
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            if (pixels[p] == over) continue;
            EXPECT_EQ(pixels[p], on_clear[p]) << c.what << ", pixel " << p;
            EXPECT_EQ(pixels[p] >> 24, 255u) << c.what << ", pixel " << p;
        }
    }
    // A product colour with alpha 0 and colour adds through the blended rectangle fill.
    MeshBuilder rect;
    rect.rect(0, 0, 8, 8, {30, 0, 9, 0});
    const std::vector<Pixel> pixels = draw_everywhere(rect.mesh, textures, 8, 8, over);
    EXPECT_EQ(pixels[0], pixel_from_bytes(130, 50, 9, 255));
    EXPECT_EQ(pixels[63], pixel_from_bytes(130, 50, 9, 255));
}

TEST(RasterizeMesh, MissingTextureDrawsNothing) {
    const TextureCache textures = testing::white_cache();
    MeshBuilder mesh(testing::image_id);
    mesh.rect(0, 0, 8, 8, red)
        .triangle(mesh.vertex(0, 0, 0, 0, red), mesh.vertex(8, 0, 0, 0, red), mesh.vertex(8, 8, 0, 0, green));
    EXPECT_EQ(changed(draw_everywhere(mesh.mesh, textures, 8, 8), 8), Changed{});
    mesh.mesh.texture_id = testing::white_id;
    EXPECT_EQ(changed(draw_everywhere(mesh.mesh, TextureCache{}, 8, 8), 8), Changed{});
    EXPECT_NE(changed(draw_everywhere(mesh.mesh, textures, 8, 8), 8), Changed{});
}

// A mesh shares its vertices between triangles; whether a triangle's vertices lie next to each other in
// the vertex list or far apart (a fan's centre added first, the second half of a rectangle added last), and
// in whatever order the list holds them, the mesh draws as the reference draws it.
TEST(RasterizeMesh, DrawsTheSameWhereverItsVerticesLie) {
    const TextureCache textures = testing::white_cache();
    MeshBuilder builder;
    const std::uint32_t centre = builder.vertex(80.3f, 30.2f, 0, 0, {200, 40, 10, 255});
    const std::uint32_t far_corner = builder.vertex(70.0f, 36.0f, 0, 0, {0, 60, 0, 120});
    // A translucent strip of small Gouraud triangles, as a spectrum's feathered outline.
    const std::uint32_t strip = builder.vertex(0.2f, 8.0f, 0, 0, {0, 0, 0, 0});
    builder.vertex(0.2f, 11.0f, 0, 0, {30, 90, 150, 180});
    for (std::uint32_t i = 1; i < 300; ++i) {
        const float x = 0.2f + 0.53f * static_cast<float>(i);
        const float wave = 3.0f * static_cast<float>((i * 7) % 11) / 11.0f;
        builder.vertex(x, 8.0f + wave, 0, 0, {0, 0, static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 20), 0});
        builder.vertex(x, 11.3f + wave, 0, 0, {30, static_cast<std::uint8_t>(i % 256), 150, 180});
        const std::uint32_t a = strip + 2 * (i - 1);
        builder.triangle(a, a + 2, a + 1).triangle(a + 1, a + 2, a + 3);
    }
    // A fan round the first vertex, with its rim far down the list.
    const std::uint32_t rim = builder.vertex(60.0f, 20.0f, 0, 0, {0, 0, 90, 90});
    for (std::uint32_t k = 1; k < 12; ++k) {
        const float angle = 0.5f * static_cast<float>(k);
        builder.vertex(80.3f + 18.0f * std::cos(angle), 30.2f + 9.0f * std::sin(angle), 0, 0, {0, 0, 90, 90});
        builder.triangle(centre, rim + k, rim + k - 1);
    }
    // A rectangle of one colour whose second triangle takes a corner from the start of the list.
    const std::uint32_t top_left = builder.vertex(70.0f, 33.0f, 0, 0, {0, 60, 0, 120});
    const std::uint32_t top_right = builder.vertex(90.0f, 33.0f, 0, 0, {0, 60, 0, 120});
    const std::uint32_t bottom_right = builder.vertex(90.0f, 36.0f, 0, 0, {0, 60, 0, 120});
    builder.triangle(top_left, top_right, bottom_right).triangle(top_left, bottom_right, far_corner);

    PreparedMesh reversed = builder.mesh;
    const auto last = static_cast<std::uint32_t>(reversed.vertices.size() - 1);
    std::reverse(reversed.vertices.begin(), reversed.vertices.end());
    for (std::uint32_t& index : reversed.indices) index = last - index;

    for (EdgePrecision precision : {EdgePrecision::Fine, EdgePrecision::Coarse}) {
        const std::vector<Pixel> forward = draw_everywhere(builder.mesh, textures, 170, 40, mesh_backdrop,
                                                           std::nullopt, precision);
        EXPECT_EQ(draw_everywhere(reversed, textures, 170, 40, mesh_backdrop, std::nullopt, precision), forward);
        EXPECT_NE(changed(forward, 170), Changed{});
    }
}

// A rectangle through the fast path gives the bytes its two triangles give as separate meshes (where no
// pair test can run). A textured one covers the same pixels and samples at the same pixel centres: the fast
// path steps its coordinates by additions where the triangles interpolate them, so its colours may differ
// by a rounding step, never by the texel gradient of a shifted start. Corners lie on the 1/256 grid of the
// triangles' edge arithmetic, so both paths see the same box.
TEST(RasterizeMesh, FastPathEqualsItsTriangles) {
    TextureCache textures = testing::white_cache();
    std::vector<Pixel> texels(5 * 3);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = pixel_from_bytes(static_cast<std::uint8_t>(i * 17), 90, 3, 255);
    }
    textures.insert(testing::image_id, testing::texture_of(5, 3, texels, {1, 0, 1, 0}));
    std::mt19937 random(0x5eed0120u);
    std::uniform_int_distribution<int> on_grid(-3 * 256, 35 * 256);
    const auto coordinate = [&] { return static_cast<float>(on_grid(random)) / 256.0f; };
    for (int i = 0; i < 400; ++i) {
        float x0 = coordinate(), x1 = coordinate(), y0 = coordinate(), y1 = coordinate();
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        const bool textured = i % 2 == 1;
        const Rgba8 colour{static_cast<std::uint8_t>(random() % 256), 40, 200,
                           static_cast<std::uint8_t>(i % 3 ? 255 : random() % 256)};
        MeshBuilder pair(textured ? testing::image_id : testing::white_id);
        pair.rect(x0, y0, x1, y1, colour, i % 4 < 2, 0, 0, textured ? 1.0f : 0, textured ? 1.0f : 0);
        MeshBuilder first = pair;
        MeshBuilder second = pair;
        first.mesh.indices.resize(3);
        second.mesh.indices.erase(second.mesh.indices.begin(), second.mesh.indices.begin() + 3);
        const Pixel fill = textured ? 0 : mesh_backdrop;
        const std::vector<Pixel> whole = draw_everywhere(pair.mesh, textures, 32, 32, fill);
        std::vector<Pixel> halves(32 * 32, fill);
        halves = drawn(first.mesh, textures, halves, 32, 32, SimdLevel::sse2);
        halves = drawn(second.mesh, textures, halves, 32, 32, SimdLevel::sse2);
        if (!textured) {
            ASSERT_EQ(whole, halves) << "rectangle " << x0 << ", " << y0 << " to " << x1 << ", " << y1;
        } else {
            for (std::size_t p = 0; p < whole.size(); ++p) {
                const auto where = [&] {
                    return ::testing::Message() << "rectangle " << x0 << ", " << y0 << " to " << x1 << ", " << y1
                                                << ", pixel " << p % 32 << ", " << p / 32;
                };
                ASSERT_EQ(whole[p] != 0, halves[p] != 0) << where();
                for (int c = 0; c < 4; ++c) {
                    const int difference = int{pixel_byte(whole[p], c)} - int{pixel_byte(halves[p], c)};
                    ASSERT_LE(std::abs(difference), 1) << where() << ", channel " << c;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
