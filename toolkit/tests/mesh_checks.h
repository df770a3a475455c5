#pragma once
// Checks on tessellator output shared by the paint tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit::test {

// The mesh contract: whole triangles, indices inside the mesh, finite positions, premultiplied colours.
inline void expect_mesh_contract(const std::vector<ClippedPrimitive>& primitives) {
    for (const ClippedPrimitive& p : primitives) {
        const Mesh& m = p.drawn_mesh();
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_FALSE(m.indices.empty()) << "empty meshes are dropped";
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const Vertex& v : m.vertices) {
            ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
            ASSERT_TRUE(v.color.r <= v.color.a && v.color.g <= v.color.a && v.color.b <= v.color.a)
                << "not premultiplied: " << std::hex << v.color.word();
        }
    }
}

// The area the meshes cover, in square points: every triangle's area times its mean alpha. Shapes of
// the tessellator never overlap themselves, so this is what a renderer's alpha sums to.
inline double covered_area(const std::vector<ClippedPrimitive>& primitives) {
    double sum = 0.0;
    for (const ClippedPrimitive& p : primitives) {
        const Mesh& m = p.drawn_mesh();
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vertex& a = m.vertices[m.indices[t]];
            const Vertex& b = m.vertices[m.indices[t + 1]];
            const Vertex& c = m.vertices[m.indices[t + 2]];
            const double area = std::abs((double(b.pos.x) - a.pos.x) * (double(c.pos.y) - a.pos.y) -
                                         (double(c.pos.x) - a.pos.x) * (double(b.pos.y) - a.pos.y)) * 0.5;
            sum += area * (double(a.color.a) + b.color.a + c.color.a) / (3.0 * 255.0);
        }
    }
    return sum;
}

// The largest alpha that the triangles covering one point add up to, sampled on a grid of `step` points
// (offset so samples miss shared edges). A mesh whose triangles do not overlap never exceeds the alpha
// of its colour; a folded-over outline does.
inline double max_stacked_alpha(const std::vector<ClippedPrimitive>& primitives, float step) {
    float min_x = 1e30f, min_y = 1e30f, max_x = -1e30f, max_y = -1e30f;
    for (const ClippedPrimitive& p : primitives) {
        for (const Vertex& v : p.mesh.vertices) {
            min_x = std::min(min_x, v.pos.x), min_y = std::min(min_y, v.pos.y);
            max_x = std::max(max_x, v.pos.x), max_y = std::max(max_y, v.pos.y);
        }
    }
    double worst = 0.0;
    for (float y = min_y + 0.01234f; y < max_y; y += step) {
        for (float x = min_x + 0.00987f; x < max_x; x += step) {
            double sum = 0.0;
            for (const ClippedPrimitive& p : primitives) {
                const Mesh& m = p.drawn_mesh();
                for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                    const Vertex& a = m.vertices[m.indices[t]];
                    const Vertex& b = m.vertices[m.indices[t + 1]];
                    const Vertex& c = m.vertices[m.indices[t + 2]];
                    const double det = (double(b.pos.x) - a.pos.x) * (double(c.pos.y) - a.pos.y) -
                                       (double(c.pos.x) - a.pos.x) * (double(b.pos.y) - a.pos.y);
                    if (det == 0.0) continue;
                    const double u = ((double(x) - a.pos.x) * (double(c.pos.y) - a.pos.y) -
                                      (double(c.pos.x) - a.pos.x) * (double(y) - a.pos.y)) / det;
                    const double v = ((double(b.pos.x) - a.pos.x) * (double(y) - a.pos.y) -
                                      (double(x) - a.pos.x) * (double(b.pos.y) - a.pos.y)) / det;
                    if (u < 0.0 || v < 0.0 || u + v > 1.0) continue;
                    sum += a.color.a * (1.0 - u - v) + b.color.a * u + c.color.a * v;
                }
            }
            worst = std::max(worst, sum);
        }
    }
    return worst;
}

}  // namespace veltrane::toolkit::test
