// Random meshes drawn at every level and both precisions onto pre-filled targets must equal the scalar
// reference byte for byte. A failure prints the seed and writes the first differing drawing as PNGs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "raster/mesh/tests/triangle_generator.h"
#include "raster/tests/mesh_test_support.h"
#include "raster/tests/png_writer.h"
#include "raster/tests/raster_test_support.h"
#include "raster/tests/reference_mesh.h"

namespace veltrane::raster {
namespace {

// Produces a stream of random drawing cases from one seed, draws each with the reference and at
// each SIMD level, and stops at the first case that differs. next() picks the target, textures,
// clip and offset and calls add_part for the geometry, with extra weight on edge cases such as
// ties at pixel centres and near-rectangles. The random state runs on from case to case, so mesh i
// comes back only by generating the ones before it, and adding or removing a random draw changes
// the cases that follow.
class MeshGenerator {
  public:
    explicit MeshGenerator(std::uint32_t seed) : random_(seed), pixels_(seed + 1) {}

    struct Case {
        std::uint64_t width = 1;
        std::uint64_t height = 1;
        std::vector<Pixel> before;
        TextureCache textures;
        PreparedMesh mesh;
        ClipRect clip;
        Vec2 offset;
    };

    Case next() {
        Case c;
        c.width = 1 + below(40);
        c.height = 1 + below(40);
        c.before.resize(c.width * c.height);
        for (Pixel& p : c.before) p = pixels_.mixed();
        const std::uint64_t tw = 1 + 2 * below(5);  // odd sizes
        const std::uint64_t th = 1 + 2 * below(4);
        std::vector<Pixel> texels(tw * th);
        for (Pixel& p : texels) {
            p = below(4) == 0 ? pixel_from_bytes(byte(), byte(), byte(), 255) : pixels_.premultiplied(byte());
        }
        const TextureOptions options{static_cast<std::uint8_t>(below(2)), static_cast<std::uint8_t>(below(2)),
                                     static_cast<std::uint8_t>(below(3)), 0};
        c.textures.insert(testing::image_id, testing::texture_of(tw, th, texels, options));
        // One case in twenty lacks the white texture. If the mesh then picks white_id, as one in
        // three does, drawing must leave the target as it was.
        if (below(20) != 0) c.textures.insert(testing::white_id, testing::texture_of(1, 1, {0xffffffffu}));
        // coordinate() callers and the 1:1 image in add_part read these two members, so they must
        // be set before the first part is added, or it would be sized for the previous case.
        texture_size_ = {static_cast<float>(tw), static_cast<float>(th)};
        extent_ = {static_cast<float>(c.width), static_cast<float>(c.height)};

        Mesh mesh;
        mesh.texture_id = below(3) == 0 ? testing::white_id : testing::image_id;
        const int parts = 1 + static_cast<int>(below(6));
        for (int p = 0; p < parts; ++p) add_part(mesh);
        Vec2 box_min = empty_box_min, box_max = empty_box_max;
        c.mesh = prepare_mesh(mesh, false, 1.0f, box_min, box_max);

        const float w = extent_.x, h = extent_.y;
        // A third of the cases clip to the whole target. In the rest min and max are drawn
        // independently, so with w = 10 a min of 8 and a max of 3 gives an inverted clip, and
        // others reach outside the target.
        c.clip = below(3) == 0 ? ClipRect{{0, 0}, {w, h}}
                               : ClipRect{{uniform(-6, w), uniform(-6, h)}, {uniform(0, w + 6), uniform(0, h + 6)}};
        c.offset = below(2) ? Vec2{} : Vec2{uniform(-3, 3), uniform(-3, 3)};
        return c;
    }

  private:
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(random_()); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    // Eight of the twelve choices are plain uniform values; the other four aim at edge cases.
    // Finite results reach up to about 4 pixels beyond the target on both sides.
    float coordinate(float size) {
        switch (below(12)) {
            case 0:
                return std::round(uniform(-4, size + 4));
            case 1:
                // Pixel centres lie at .5, so an edge here can run exactly through them, and the
                // tie rule decides which pixels are covered.
                return std::round(uniform(-4, size + 4)) + 0.5f;
            case 2:
                // The triangles' edge arithmetic works on a 1/256 grid, so these values need no
                // rounding there.
                return std::round(uniform(-4, size + 4) * 256) / 256;
            case 3:
                // One coordinate in twelve is not finite, so about 40% of the plain triangles,
                // with six coordinates each, must be skipped whole.
                return below(2) ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
            default:
                return uniform(-4, size + 4);
        }
    }

    Rgba8 colour() {
        switch (below(5)) {
            case 0:
                return {byte(), byte(), byte(), 0};  // colour with alpha 0
            case 1:
                return {0, 0, 0, 0};
            case 2: {
                const Pixel p = pixels_.premultiplied(255);
                return pixel_bytes(p);
            }
            default:
                return pixel_bytes(pixels_.premultiplied(static_cast<std::uint8_t>(1 + below(254))));
        }
    }

    Vec2 uv() { return {uniform(-1.5f, 2.5f), uniform(-1.5f, 2.5f)}; }

    void add_part(Mesh& mesh) {
        // Indices count from the start of the whole mesh, so base must be taken before this part
        // adds its vertices.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const auto add = [&](Vec2 pos, Vec2 uv, Rgba8 c) { mesh.vertices.push_back({pos, uv, c}); };
        // flat decides the colours of the triangle and the fan only; the rectangle starts with the
        // shared colour at its four corners either way.
        const bool flat = below(2);
        const bool uniform_uv = below(2);
        const Rgba8 shared = colour();
        const Vec2 shared_uv = below(3) == 0 ? Vec2{0, 0} : uv();
        const auto pick_colour = [&] { return flat ? shared : colour(); };
        const auto pick_uv = [&] { return uniform_uv ? shared_uv : uv(); };
        switch (below(4)) {
            case 0: {  // a triangle
                for (int k = 0; k < 3; ++k)
                    add({coordinate(extent_.x), coordinate(extent_.y)}, pick_uv(), pick_colour());
                mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
                break;
            }
            case 1: {  // a fan around a centre
                const Vec2 centre{uniform(0, extent_.x), uniform(0, extent_.y)};
                const int n = 3 + static_cast<int>(below(5));
                add(centre, pick_uv(), pick_colour());
                for (int k = 0; k < n; ++k) {
                    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
                    const float r = uniform(1, 20);
                    add({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, pick_uv(), pick_colour());
                }
                for (int k = 0; k < n; ++k) {
                    // The remainder closes the fan: with n = 5 and k = 4 the triangle is base,
                    // base + 5, base + 1.
                    mesh.indices.insert(mesh.indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % n});
                }
                break;
            }
            default: {  // a rectangle pair, an image at 1:1, or a near-rectangle
                float x0 = coordinate(extent_.x), x1 = coordinate(extent_.x), y0 = coordinate(extent_.y),
                      y1 = coordinate(extent_.y);
                // Comparisons with NaN are false, so a NaN stays where it was drawn; an infinity
                // paired with a finite value ends up in x1.
                if (x0 > x1) std::swap(x0, x1);
                if (y0 > y1) std::swap(y0, y1);
                float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
                if (below(3) == 0) {  // 1:1 with a fractional offset
                    // Replaces the coordinates drawn above, non-finite ones included, so the image
                    // is finite and spans one pixel per texel.
                    x0 = std::round(uniform(-4, extent_.x)) + (below(2) ? uniform(0, 1) : 0.0f);
                    y0 = std::round(uniform(-4, extent_.y)) + (below(2) ? uniform(0, 1) : 0.0f);
                    x1 = x0 + texture_size_.x;
                    y1 = y0 + texture_size_.y;
                } else if (uniform_uv) {
                    u0 = u1 = shared_uv.x;
                    v0 = v1 = shared_uv.y;
                } else {
                    const Vec2 a = uv(), b = uv();
                    u0 = std::min(a.x, b.x), u1 = std::max(a.x, b.x), v0 = std::min(a.y, b.y), v1 = std::max(a.y, b.y);
                }
                // Corner order is top left, top right, bottom left, bottom right; the index lists
                // and the u swap below depend on it.
                std::array<Vertex, 4> corners{Vertex{{x0, y0}, {u0, v0}, shared}, Vertex{{x1, y0}, {u1, v0}, shared},
                                              Vertex{{x0, y1}, {u0, v1}, shared}, Vertex{{x1, y1}, {u1, v1}, shared}};
                switch (below(6)) {  // near-rectangles
                    case 0:
                        // Moves one corner by a single step of the edge grid, so a rectangle test
                        // that compares positions too loosely would show up as a difference.
                        corners[below(4)].pos.x += 1.0f / 256;
                        break;
                    case 1:
                        corners[below(4)].color = colour();
                        break;
                    case 2:  // u decreasing from left to right
                        // Both rows are reversed alike, so the positions still form a rectangle,
                        // mirrored in u.
                        std::swap(corners[0].uv.x, corners[1].uv.x);
                        std::swap(corners[2].uv.x, corners[3].uv.x);
                        break;
                    default:
                        break;
                }
                for (const Vertex& v : corners) mesh.vertices.push_back(v);
                std::array<std::uint32_t, 6> idx = below(2) ? std::array<std::uint32_t, 6>{0, 1, 3, 0, 3, 2}
                                                            : std::array<std::uint32_t, 6>{0, 1, 2, 1, 3, 2};
                if (below(2)) std::swap(idx[0], idx[1]);  // any winding; prepare_mesh turns it
                // Turns 0, 3, 2 into 3, 2, 0: the same triangle and winding, but the shared edge
                // sits at other index positions.
                if (below(2)) std::rotate(idx.begin() + 3, idx.begin() + 4, idx.end());
                if (below(2)) {  // second triangle first
                    std::rotate(idx.begin(), idx.begin() + 3, idx.end());
                }
                for (std::uint32_t i : idx) mesh.indices.push_back(base + i);
                break;
            }
        }
    }

    std::mt19937 random_;
    testing::PixelSource pixels_;
    Vec2 texture_size_;
    Vec2 extent_;
};

// Both drawings must have the same size. Index 45 at width 20 reads as pixel (5, 2); an empty
// string means no difference.
std::string first_mesh_difference(const std::vector<Pixel>& got, const std::vector<Pixel>& expected, std::uint64_t width) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != expected[i]) {
            char text[120];
            std::snprintf(text, sizeof text, "pixel (%zu, %zu): 0x%08x, reference 0x%08x", i % width, i / width, got[i],
                          expected[i]);
            return text;
        }
    }
    return {};
}

TEST(MeshProperty, EveryLevelEqualsTheReference) {
    const std::vector<SimdLevel> levels = testing::levels_under_test("MeshProperty.EveryLevelEqualsTheReference");
    const std::uint32_t seed = testing::test_seed(0x5eed0110u);
    MeshGenerator generator(seed);
    const int count = 4000 / testing::heavy_test_divisor;
    bool written = false;
    for (int i = 0; i < count; ++i) {
        const MeshGenerator::Case c = generator.next();
        for (EdgePrecision precision : {EdgePrecision::Fine, EdgePrecision::Coarse}) {
            // The reference draws in place, so it gets its own copy of the target, and c.before
            // stays intact for the levels.
            std::vector<Pixel> expected = c.before;
            reference::rasterize_mesh(precision, c.textures, {expected, c.width, c.height}, c.clip, c.mesh, c.offset.x,
                                      c.offset.y);
            for (SimdLevel level : levels) {
                const std::vector<Pixel> got =
                    testing::drawn(c.mesh, c.textures, c.before, c.width, c.height, level, precision, c.clip, c.offset);
                const std::string difference = first_mesh_difference(got, expected, c.width);
                // ASSERT_EQ below leaves the test on a failure, so the PNGs must be written first.
                if (!difference.empty() && !written) {
                    written = true;
                    testing::write_png("mesh_difference_drawn.png", got, c.width, c.height);
                    testing::write_png("mesh_difference_reference.png", expected, c.width, c.height);
                }
                ASSERT_EQ(difference, "") << "seed " << seed << ", mesh " << i << ", level " << simd_level_name(level)
                                          << (precision == EdgePrecision::Fine ? ", Fine" : ", Coarse")
                                          << " (drawings written to build/raster/mesh_difference_*.png)";
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
