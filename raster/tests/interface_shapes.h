#pragma once
// Meshes shaped like the toolkit's output for interface elements: rounded rectangles with a feathered
// edge, vertex-colour gradients and a small glyph atlas. Tests draw them as fixtures; benchmarks time them.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "raster/tests/mesh_test_support.h"

namespace veltrane::raster::testing {

inline Rgba8 premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const auto scale = [a](std::uint8_t c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
    return {scale(r), scale(g), scale(b), a};
}

// A filled rounded rectangle whose outline fades to transparent over one pixel, as the toolkit feathers it.
inline void rounded_rect(MeshBuilder& mesh, float x0, float y0, float x1, float y1, float radius, Rgba8 colour) {
    std::vector<Vec2> outline;
    const Vec2 centres[4] = {
        {x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= 6; ++step) {
            const float a =
                (static_cast<float>(corner) - 1.0f + static_cast<float>(step) / 6.0f) * std::numbers::pi_v<float> / 2;
            outline.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    const Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
    const auto n = static_cast<std::uint32_t>(outline.size());
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.mesh.vertices.size());
    for (const Vec2& p : outline) {
        const float dx = p.x - middle.x, dy = p.y - middle.y;
        const float length = std::hypot(dx, dy);
        mesh.vertex(p.x - 0.5f * dx / length, p.y - 0.5f * dy / length, 0, 0, colour);        // inner
        mesh.vertex(p.x + 0.5f * dx / length, p.y + 0.5f * dy / length, 0, 0, {0, 0, 0, 0});  // outer
    }
    for (std::uint32_t k = 1; k + 1 < n; ++k) mesh.triangle(first, first + 2 * k, first + 2 * (k + 1));
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t a = first + 2 * k, b = first + 2 * ((k + 1) % n);
        mesh.triangle(a, a + 1, b + 1).triangle(a, b + 1, b);
    }
}

inline void gradient(MeshBuilder& mesh, float x0, float y0, float x1, float y1) {
    constexpr int cells = 6;
    const auto first = static_cast<std::uint32_t>(mesh.mesh.vertices.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float fx = static_cast<float>(i) / cells, fy = static_cast<float>(j) / cells;
            mesh.vertex(x0 + fx * (x1 - x0), y0 + fy * (y1 - y0), 0, 0,
                        premultiplied(static_cast<std::uint8_t>(255 * fx), 80, static_cast<std::uint8_t>(255 * fy),
                                      static_cast<std::uint8_t>(255 - 150 * fx * fy)));
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<std::uint32_t>(first + j * (cells + 1) + i);
            mesh.triangle(a, a + 1, a + cells + 2).triangle(a, a + cells + 2, a + cells + 1);
        }
    }
}

// Rows of a perspective waterfall as the analysis view paints them: for every row, 121 columns a few pixels
// apart, each a vertical strip of six vertex-coloured vertices over a thin band, joined to the previous
// column by five quads; older rows narrower, flatter and higher. Mostly translucent, thin triangles.
inline void ribbons(MeshBuilder& mesh, float width, float height, int rows) {
    constexpr int columns = 121;
    constexpr float offsets[6] = {-1.8f, -0.45f, 0.0f, 0.24f, 0.81f, 2.2f};
    constexpr float weights[6] = {0.0f, 0.065f, 0.33f, 0.16f, 0.52f, 0.0f};
    for (int row = 0; row < rows; ++row) {
        const float depth = static_cast<float>(row) / static_cast<float>(std::max(rows, 1));
        const float narrow = 1.0f - 0.4f * depth;
        const float left = 0.5f * width * (1.0f - narrow) + 0.036f * depth * width;
        const float baseline = height - 0.652f * depth * height;
        const float thickness = (0.023f * depth + 0.044f) * height;
        for (int c = 0; c < columns; ++c) {
            const float t = static_cast<float>(c) / (columns - 1);
            const float x = left + t * width * narrow;
            const float rise = 0.5f * height * (1.0f - 0.747f * depth) *
                               (0.55f + 0.45f * std::sin(9.0f * t + static_cast<float>(row)));
            const auto first = static_cast<std::uint32_t>(mesh.mesh.vertices.size());
            for (int k = 0; k < 6; ++k) {
                const float y = std::min(baseline, baseline - rise + offsets[k] * thickness);
                const auto a = static_cast<std::uint8_t>(255.0f * weights[k] * (0.4f + 0.6f * t));
                mesh.vertex(x, y, 0, 0, premultiplied(static_cast<std::uint8_t>(120 + 100 * t), 60, 200, a));
            }
            if (c == 0) continue;
            for (std::uint32_t k = 0; k + 1 < 6; ++k) {
                const std::uint32_t previous = first - 6 + k, current = first + k;
                mesh.triangle(previous, current, previous + 1).triangle(current, current + 1, previous + 1);
            }
        }
    }
}

// A spectrum's outline as the analysis view strokes it: a line through `points` points across the width,
// 1.5 pixels thick, its colour changing along it, feathered to transparent over one pixel on both sides.
// Each point has four vertices (outer edge, line, line, outer edge), joined to the previous point's by three
// quads: a long strip of small translucent vertex-coloured triangles.
inline void feathered_line(MeshBuilder& mesh, float width, float height, int points) {
    constexpr float offsets[4] = {-1.75f, -0.75f, 0.75f, 1.75f};
    constexpr float weights[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int p = 0; p < points; ++p) {
        const float t = static_cast<float>(p) / static_cast<float>(points - 1);
        const float x = 0.3f + t * (width - 0.6f);
        const float y = height * (0.55f - 0.3f * std::sin(23.0f * t) * std::cos(5.0f * t));
        const auto first = static_cast<std::uint32_t>(mesh.mesh.vertices.size());
        for (int k = 0; k < 4; ++k) {
            const auto a = static_cast<std::uint8_t>(230.0f * weights[k]);
            const auto red = static_cast<std::uint8_t>(90.0f + 150.0f * t);
            const auto blue = static_cast<std::uint8_t>(250.0f - 90.0f * t);
            mesh.vertex(x, y + offsets[k], 0, 0, premultiplied(red, 200, blue, a));
        }
        if (p == 0) continue;
        for (std::uint32_t k = 0; k + 1 < 4; ++k) {
            const std::uint32_t previous = first - 4 + k, current = first + k;
            mesh.triangle(previous, current, previous + 1).triangle(current, current + 1, previous + 1);
        }
    }
}

// An atlas of three square glyphs of the given size side by side (a ring, a bar, a cross), white in
// premultiplied alpha.
inline CachedTexture glyph_atlas(int size) {
    const int w = 3 * size;
    const float middle = (static_cast<float>(size) - 1.0f) / 2.0f;
    std::vector<Pixel> texels(static_cast<std::size_t>(w * size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - middle, static_cast<float>(y) - middle);
            const auto ring =
                static_cast<std::uint8_t>(std::clamp(255.0f * (1.5f - std::fabs(d - middle * 0.7f)), 0.0f, 255.0f));
            const std::uint8_t bar = std::fabs(static_cast<float>(x) - middle) < 1.0f ? 255 : 0;
            const std::uint8_t cross = (x == y || x == size - 1 - y) ? 255 : 0;
            texels[y * w + x] = pixel_from_bytes(ring, ring, ring, ring);
            texels[y * w + size + x] = pixel_from_bytes(bar, bar, bar, bar);
            texels[y * w + 2 * size + x] = pixel_from_bytes(cross, cross, cross, cross);
        }
    }
    return texture_of(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(size), texels, {1, 1, 0, 0});
}

}  // namespace veltrane::raster::testing
