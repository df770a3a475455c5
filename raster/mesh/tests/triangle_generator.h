#pragma once
// Random triangles of the kinds that break coverage: arbitrary floats and points on the fixed-point grids,
// vertices at pixel centres and edges through them (exact ties), horizontal and vertical edges, slivers,
// near-collinear and tiny triangles, and corners far outside the target; with random fractional clips.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "raster/input/frame_input.h"
#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster::testing {

// Fewer cases where the build is slowed down by sanitizers or left unoptimised.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
inline constexpr int heavy_test_divisor = 20;
#else
inline constexpr int heavy_test_divisor = 1;
#endif

// The seed of a random test: VELTRANE_TEST_SEED when set, else a fixed one, so a failure can be replayed.
inline std::uint32_t test_seed(std::uint32_t fixed) {
    if (const char* text = std::getenv("VELTRANE_TEST_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
    return fixed;
}

// A clip of whole pixels from a fractional one: first pixel trunc(min), end ceil(max), both cut to the target.
inline PixelRect pixel_clip(float min_x, float min_y, float max_x, float max_y, std::uint64_t width,
                            std::uint64_t height) {
    const auto cut = [](double v, std::uint64_t limit) {
        return static_cast<std::uint64_t>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    return {cut(std::trunc(min_x), width), cut(std::trunc(min_y), height), cut(std::ceil(max_x), width),
            cut(std::ceil(max_y), height)};
}

class TriangleGenerator {
  public:
    explicit TriangleGenerator(std::uint32_t seed) : random_(seed) {}

    struct Case {
        std::uint64_t width = 1;
        std::uint64_t height = 1;
        PixelRect clip;
        std::array<Vec2, 3> positions;
    };

    Case next(EdgePrecision precision) {
        Case c;
        c.width = 1 + below(64);
        c.height = 1 + below(64);
        if (below(3) == 0) {
            c.clip = {0, 0, c.width, c.height};
        } else {
            const float w = static_cast<float>(c.width);
            const float h = static_cast<float>(c.height);
            c.clip =
                pixel_clip(uniform(-4, w), uniform(-4, h), uniform(0, w + 4), uniform(0, h + 4), c.width, c.height);
        }
        grid_ = precision == EdgePrecision::Fine ? 256.0f : 4.0f;
        extent_ = static_cast<float>(std::max(c.width, c.height));
        c.positions = triangle();
        // Most triangles in the accepted orientation; the rest as they come.
        if (below(10) != 0 && float_area(c.positions) < 0) std::swap(c.positions[1], c.positions[2]);
        return c;
    }

  private:
    std::array<Vec2, 3> triangle() {
        switch (below(9)) {
            case 0:
                return {point(), point(), point()};
            case 1:
                return {grid_point(), grid_point(), grid_point()};
            case 2:
                return {centre(), centre(), centre()};
            case 3: {  // an edge through pixel centres, at a whole-pixel slope
                const Vec2 a = centre();
                const float k = static_cast<float>(1 + below(4));
                const Vec2 b{a.x + k * static_cast<float>(static_cast<int>(below(9)) - 4),
                             a.y + k * static_cast<float>(static_cast<int>(below(9)) - 4)};
                return {a, b, below(2) ? centre() : point()};
            }
            case 4: {  // horizontal and vertical edges
                const Vec2 a = below(2) ? grid_point() : centre();
                const Vec2 b = below(2) ? grid_point() : centre();
                return {a, Vec2{b.x, a.y}, Vec2{a.x, b.y}};
            }
            case 5: {  // a sliver along a random line
                const Vec2 a = point();
                const Vec2 b = point();
                const float t = uniform(0, 1);
                const float off = std::ldexp(uniform(-1, 1), -static_cast<int>(below(20)));
                return {a, b, Vec2{a.x + t * (b.x - a.x) + off, a.y + t * (b.y - a.y) - off}};
            }
            case 6: {  // tiny: within a few sub-pixel cells
                const Vec2 a = below(2) ? point() : centre();
                const float size = static_cast<float>(1 + below(4)) / grid_;
                return {a, Vec2{a.x + uniform(-size, size), a.y + uniform(-size, size)},
                        Vec2{a.x + uniform(-size, size), a.y + uniform(-size, size)}};
            }
            case 7:
                return {far_point(), point(), below(2) ? far_point() : centre()};
            default:
                return {far_point(), far_point(), far_point()};
        }
    }

    static float float_area(const std::array<Vec2, 3>& p) {
        return (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    }

    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    Vec2 point() { return {uniform(-8, extent_ + 8), uniform(-8, extent_ + 8)}; }
    Vec2 grid_point() {
        const auto snap = [&](float v) { return std::round(v * grid_) / grid_; };
        const Vec2 p = point();
        return {snap(p.x), snap(p.y)};
    }
    Vec2 centre() {
        const auto c = [&] {
            return static_cast<float>(static_cast<int>(below(static_cast<std::uint32_t>(extent_) + 4)) - 2) + 0.5f;
        };
        return {c(), c()};
    }
    // Up to 2^20 pixels away, in any direction.
    Vec2 far_point() {
        const auto far = [&] { return std::ldexp(uniform(-1, 1), static_cast<int>(below(21))); };
        return {far(), far()};
    }

    std::mt19937 random_;
    float grid_ = 256.0f;
    float extent_ = 64.0f;
};

}  // namespace veltrane::raster::testing
