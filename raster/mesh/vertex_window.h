#pragma once
// The vertices of one mesh as its triangles read them: offset, colour lanes and fixed-point position worked
// out once per vertex rather than once per triangle. In a strip each vertex serves up to six triangles, all
// close together in the index list, so a window of consecutive vertices, converted together and moved on
// as the triangles move on, holds nearly every vertex a triangle asks for. A triangle that reaches outside
// any window (a fan's centre far from its rim) has its vertices converted on their own. The window lives on
// the caller's stack and allocates nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "raster/base/raster_assert.h"
#include "raster/mesh/rect_pair.h"
#include "raster/mesh/span_pixels.h"
#include "raster/mesh/triangle_setup.h"
#include "raster/renderer/prepared_mesh.h"

namespace veltrane::raster {

struct MeshVertex {
    RectVertex vertex;  // position with the offset added, texture coordinate, colour
    Lanes colour_f{};   // the colour's bytes / 255
    FixedVertex fixed;  // the position in fixed point
    bool finite = false;
};

template <EdgePrecision precision>
class VertexWindow {
  public:
    VertexWindow(const PreparedMesh& mesh, Vec2 offset) : mesh_(mesh), offset_(offset) {}

    // The three vertices of the triangle at index position first. The window moves to take them when they
    // lie close enough together, which makes earlier answers stale; the answer holds until the next call.
    std::array<const MeshVertex*, 3> triangle(std::size_t first) { return fetch(first, true); }

    // The same for a second triangle while the first one's answer must stay valid: the window stays put.
    std::array<const MeshVertex*, 3> neighbour(std::size_t first) { return fetch(first, false); }

  private:
    static constexpr std::size_t window_size = 128;

    std::array<const MeshVertex*, 3> fetch(std::size_t first, bool may_move) {
        std::array<std::uint32_t, 3> indices;
        for (std::size_t k = 0; k < 3; ++k) {
            indices[k] = mesh_.indices[first + k];
            VELTRANE_RASTER_INDEX_CHECK(indices[k] < mesh_.vertices.size());
        }
        const auto [lowest, highest] = std::minmax({indices[0], indices[1], indices[2]});
        if (lowest < begin_ || highest >= end_) {
            if (!may_move || highest - lowest >= window_size) return convert_alone(indices, may_move);
            // Moving on, the window starts at the triangle's lowest vertex; moving back, it ends at its highest,
            // so that a mesh whose indices fall converts each vertex about once too.
            const std::size_t end = std::size_t{highest} + 1;
            move_to(lowest < begin_ ? (end >= window_size ? end - window_size : 0) : lowest);
        }
        return {&window_[indices[0] - begin_].vertex, &window_[indices[1] - begin_].vertex,
                &window_[indices[2] - begin_].vertex};
    }

    void move_to(std::size_t first) {
        begin_ = first;
        end_ = std::min(mesh_.vertices.size(), first + window_size);
        for (std::size_t i = begin_; i < end_; ++i) std::construct_at(&window_[i - begin_].vertex, convert(i));
    }

    std::array<const MeshVertex*, 3> convert_alone(const std::array<std::uint32_t, 3>& indices, bool first_slots) {
        Slot* out = first_slots ? alone_.data() : alone_.data() + 3;
        for (std::size_t k = 0; k < 3; ++k) std::construct_at(&out[k].vertex, convert(indices[k]));
        return {&out[0].vertex, &out[1].vertex, &out[2].vertex};
    }

    MeshVertex convert(std::size_t index) const {
        const Vertex& v = mesh_.vertices[index];
        const Vec2 pos{v.pos.x + offset_.x, v.pos.y + offset_.y};
        const Pixel colour = pixel_from_rgba(v.color);
        return {{pos, v.uv, colour}, unit_lanes(colour), to_fixed<precision>(pos),
                std::isfinite(pos.x) && std::isfinite(pos.y)};
    }

    // A vertex's room, left uninitialised: a mesh of a few vertices should not pay for clearing the whole
    // window. Each is written before it is read.
    union Slot {
        Slot() {}
        MeshVertex vertex;
    };

    const PreparedMesh& mesh_;
    Vec2 offset_;
    std::size_t begin_ = 0;  // the window holds the vertices from begin_ to end_ - 1
    std::size_t end_ = 0;
    std::array<Slot, window_size> window_;
    std::array<Slot, 6> alone_;  // a triangle's and its neighbour's vertices converted on their own
};

}  // namespace veltrane::raster
