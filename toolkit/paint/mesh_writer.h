#pragma once
// Appends to a mesh whose buffers may still hold an earlier frame's triangles. The buffers keep their
// length while new data is written over them, so a frame like the last one grows nothing and zero-fills
// nothing; `finish` cuts them to what was written. Whatever is reserved must be written.

#include <cstddef>
#include <cstring>
#include <span>

#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit {

// Writes a vertex on the white texel, its colour given as one word (Color32::word). Colours passed as four
// bytes led the compiler to gather them through the stack, and the wide loads that followed stalled on
// the narrow stores before them.
inline void write_solid_vertex(Vertex* out, Vec2 pos, uint32_t colour_word) {
    out->pos = pos;
    out->uv = kWhiteUv;
    std::memcpy(static_cast<void*>(&out->color), &colour_word, sizeof colour_word);
}

class MeshWriter {
public:
    // Starts writing `mesh` from its beginning.
    void start(Mesh& mesh) {
        mesh_ = &mesh;
        vertices_ = 0;
        indices_ = 0;
    }
    // Cuts the mesh to what was written; nothing to do when none was started.
    void finish() {
        if (!mesh_) return;
        mesh_->vertices.resize(vertices_);
        mesh_->indices.resize(indices_);
        mesh_ = nullptr;
    }

    uint32_t vertex_count() const { return static_cast<uint32_t>(vertices_); }
    size_t index_count() const { return indices_; }
    // Forgets what was written after these counts.
    void truncate(size_t vertices, size_t indices) {
        vertices_ = vertices;
        indices_ = indices;
    }
    std::span<const Vertex> vertices_from(size_t first) const {
        return std::span<const Vertex>(mesh_->vertices).subspan(first, vertices_ - first);
    }

    // Room for `n` vertices or indices, to be written in full.
    Vertex* reserve_vertices(size_t n) { return grow(mesh_->vertices, vertices_, n); }
    uint32_t* reserve_indices(size_t n) { return grow(mesh_->indices, indices_, n); }

    uint32_t add_vertex(Vec2 pos, Color32 color, Vec2 uv = kWhiteUv) {
        *reserve_vertices(1) = Vertex{pos, uv, color};
        return vertex_count() - 1;
    }
    void add_triangle(uint32_t a, uint32_t b, uint32_t c) {
        uint32_t* out = reserve_indices(3);
        out[0] = a, out[1] = b, out[2] = c;
    }

private:
    // Called for every row and band: the rare growing is kept out of line, so the check inlines.
    template <typename T>
    static T* grow(std::vector<T>& buffer, size_t& used, size_t n) {
        if (used + n > buffer.size()) [[unlikely]] enlarge(buffer, used + n);
        T* out = buffer.data() + used;
        used += n;
        return out;
    }
    template <typename T>
    [[gnu::noinline]] static void enlarge(std::vector<T>& buffer, size_t needed) {
        buffer.resize(std::max(needed, buffer.size() + buffer.size() / 2));
    }

    Mesh* mesh_ = nullptr;
    size_t vertices_ = 0;
    size_t indices_ = 0;
};

}  // namespace veltrane::toolkit
