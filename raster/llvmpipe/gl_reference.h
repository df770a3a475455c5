#pragma once
// The program's OpenGL renderer drawing frames on Mesa's llvmpipe, with no display: the peer the CPU
// rasteriser is checked and measured against.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "raster/base/pixel.h"
#include "raster/llvmpipe/comparison_frame.h"
#include "raster/llvmpipe/surfaceless_gl.h"
#include "toolkit/shell/gl_renderer.h"

namespace veltrane::raster::llvmpipe {

class GlReference {
  public:
    // None when there is no surfaceless OpenGL 3.3 context or the renderer cannot be made.
    static std::unique_ptr<GlReference> open(std::string& error);
    ~GlReference();

    std::string renderer_name() const { return gl_->renderer_name(); }
    bool is_llvmpipe() const { return gl_->is_llvmpipe(); }

    // Draws the primitives after applying the delta, onto a width × height target cleared to 0, and reads
    // it back: R, G, B, A bytes, top row first. Textures persist from frame to frame, as in the program.
    std::vector<Pixel> draw(std::uint32_t width, std::uint32_t height,
                            const std::vector<toolkit::ClippedPrimitive>& primitives,
                            const toolkit::TexturesDelta& delta);

    // The frame drawn through `transform` and put back: GL breaks ties at pixel centres through the
    // mirror, the rasteriser's way.
    std::vector<Pixel> draw(const ComparisonFrame& frame, FrameTransform transform);

    // The mirror under which GL covers the rasteriser's pixels for rectangles whose edges fall on pixel
    // edges and on pixel centres; none when no mirror does.
    std::optional<FrameTransform> calibrate();

  private:
    GlReference() = default;

    std::unique_ptr<SurfacelessGl> gl_;
    std::optional<toolkit::shell::GlRenderer> renderer_;
};

}  // namespace veltrane::raster::llvmpipe
