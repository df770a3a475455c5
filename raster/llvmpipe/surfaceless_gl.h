#pragma once
// An OpenGL 3.3 core context on Mesa's software renderer with no window and no display: a surfaceless EGL
// display, and a framebuffer object with one RGBA8 colour texture as the target. No sRGB, no dithering,
// no multisampling. For the comparison tests and benchmarks; never linked into the product.

#include <cstdint>
#include <memory>
#include <string>

namespace veltrane::raster::llvmpipe {

class SurfacelessGl {
  public:
    // Makes the context current on the calling thread; none when EGL or the context cannot be made
    // (`error` then says why). Asks Mesa for its software renderer first.
    static std::unique_ptr<SurfacelessGl> open(std::string& error);
    ~SurfacelessGl();
    SurfacelessGl(const SurfacelessGl&) = delete;
    SurfacelessGl& operator=(const SurfacelessGl&) = delete;

    // Binds a width × height target, made anew when the size changes; false when it is not complete.
    bool bind_target(std::uint32_t width, std::uint32_t height);
    // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string renderer_name() const;
    bool is_llvmpipe() const { return renderer_name().starts_with("llvmpipe"); }

  private:
    SurfacelessGl() = default;
    void drop_target();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace veltrane::raster::llvmpipe
