/*
 * Draws frames with the OpenGL renderer into an offscreen target and returns them as pixels that
 * can be set against the CPU rasteriser's. Opening makes the context first and the renderer on top
 * of it. The draw from primitives binds a target, paints and reads back; the draw from a frame
 * wraps that in a mirror and its inverse. Calibration tries the mirrors on two known squares, and
 * its result is what callers pass to the draw from a frame.
 */
#include "raster/llvmpipe/gl_reference.h"

namespace veltrane::raster::llvmpipe {
namespace {

constexpr toolkit::TextureId white_texture{toolkit::TextureKind::Managed, 0};

toolkit::ClippedPrimitive white_square(float from, float to) {
    toolkit::Mesh mesh;
    mesh.texture_id = white_texture;
    const toolkit::Color32 white{255, 255, 255, 255};
    mesh.add_vertex({from, from}, white);
    mesh.add_vertex({to, from}, white);
    mesh.add_vertex({to, to}, white);
    mesh.add_vertex({from, to}, white);
    mesh.add_triangle(0, 1, 2);
    mesh.add_triangle(0, 2, 3);
    // The clip rectangle reaches far past the target, so the square's own edges alone decide which
    // pixels are covered.
    return {{{0, 0}, {1e6f, 1e6f}}, std::move(mesh)};
}

// Whether exactly the pixels first … last (both axes) are covered.
bool covers_exactly(const std::vector<Pixel>& pixels, std::uint32_t size, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const bool inside = x >= first && x <= last && y >= first && y <= last;
            // Alpha tells drawn from undrawn: the target is cleared to alpha 0 and the square is
            // opaque.
            if ((pixel_byte(pixels[std::size_t{y} * size + x], 3) != 0) != inside) return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<GlReference> GlReference::open(std::string& error) {
    std::unique_ptr<GlReference> reference(new GlReference);
    reference->gl_ = SurfacelessGl::open(error);
    if (!reference->gl_) return nullptr;
    auto renderer = toolkit::shell::GlRenderer::create(error);
    if (!renderer) return nullptr;
    reference->renderer_.emplace(std::move(*renderer));
    return reference;
}

GlReference::~GlReference() {
    renderer_.reset();  // its textures and buffers go while the context is still current
}

std::vector<Pixel> GlReference::draw(std::uint32_t width, std::uint32_t height,
                                     const std::vector<toolkit::ClippedPrimitive>& primitives,
                                     const toolkit::TexturesDelta& delta) {
    std::vector<Pixel> pixels;
    // An incomplete target yields an empty vector instead of pixels.
    if (!gl_->bind_target(width, height)) return pixels;
    renderer_->paint(width, height, 1.0f, toolkit::Color32{0, 0, 0, 0}, primitives, delta);
    const std::vector<toolkit::Color32> read = toolkit::shell::GlRenderer::read_pixels(width, height);
    pixels.reserve(read.size());
    for (const toolkit::Color32 c : read) pixels.push_back(pixel_from_bytes(c.r, c.g, c.b, c.a));
    return pixels;
}

std::vector<Pixel> GlReference::draw(const ComparisonFrame& frame, FrameTransform transform) {
    const ComparisonFrame mirrored = transformed(frame, transform);
    return untransformed(draw(frame.width, frame.height, mirrored.primitives, mirrored.delta), frame.width,
                         frame.height, transform);
}

std::optional<FrameTransform> GlReference::calibrate() {
    constexpr std::uint32_t size = 16;
    toolkit::TexturesDelta white;
    white.set.push_back({white_texture, toolkit::ColorImage::filled(1, 1, {255, 255, 255, 255}),
                         toolkit::TextureOptions::nearest(), {}});
    for (const FrameTransform transform : all_frame_transforms) {
        // Edges at 0 and 10 touch no pixel centre, so pixels 0 to 9 are covered under either tie
        // rule; a mirror that is not undone correctly shows up here.
        ComparisonFrame on_edges{"edges", size, size, {white_square(0.0f, 10.0f)}, white};
        // Edges at 0.5 and 10.5 run through the centres of pixels 0 and 10. The wanted rule drops
        // 0 and takes 10, giving 1 to 10; the opposite rule would give 0 to 9.
        ComparisonFrame on_centres{"centres", size, size, {white_square(0.5f, 10.5f)}, white};
        if (covers_exactly(draw(on_edges, transform), size, 0, 9) &&
            covers_exactly(draw(on_centres, transform), size, 1, 10)) {
            return transform;
        }
    }
    return std::nullopt;
}

}  // namespace veltrane::raster::llvmpipe
