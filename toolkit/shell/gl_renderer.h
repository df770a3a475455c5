#pragma once
// The program's OpenGL 3.3 renderer of tessellated frames. It blends ONE, ONE_MINUS_SRC_ALPHA on the
// premultiplied bytes exactly as delivered (no colour-space conversion), so it composites the same bytes
// the CPU rasteriser does. Needs a current OpenGL 3.3 core context on the calling thread.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/paint/mesh.h"
#include "toolkit/textures/texture_delta.h"

namespace veltrane::toolkit::shell {

class GlRenderer {
public:
    // None when the shaders or buffers cannot be made; `error` then says why.
    static std::optional<GlRenderer> create(std::string& error);
    GlRenderer(GlRenderer&& other) noexcept;
    GlRenderer& operator=(GlRenderer&&) = delete;
    ~GlRenderer();

    // Applies the delta's updates in order, clears the framebuffer of `width` × `height` pixels to the
    // clear colour, draws the primitives with one scissor per clip, then frees the delta's textures.
    void paint(uint32_t width, uint32_t height, float pixels_per_point, Color32 clear,
               const std::vector<ClippedPrimitive>& primitives, const TexturesDelta& delta);
    // Writes the mesh and index data of the primitives into the buffers without drawing.
    void upload_only(const std::vector<ClippedPrimitive>& primitives);

    // The framebuffer's pixels, top row first, R, G, B, A.
    static std::vector<Color32> read_pixels(uint32_t width, uint32_t height);
    static std::string renderer_name();

private:
    GlRenderer() = default;
    void apply(const TextureUpdate& update);

    unsigned program_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ebo_ = 0;
    int screen_size_location_ = -1;
    std::unordered_map<uint64_t, unsigned> managed_;
    std::unordered_map<uint64_t, unsigned> user_;
};

}  // namespace veltrane::toolkit::shell
