// Which renderer the window draws with: what VELTRANE_RENDERER asks for and what OpenGL offers.

#include <gtest/gtest.h>

#include "toolkit/shell/renderer_choice.h"

namespace veltrane::toolkit::shell {
namespace {

// Unset and empty both mean automatic. The match is exact, so the capitals and trailing space in
// "CPU " make it unknown, which is automatic too.
TEST(RendererChoice, ReadsTheRequest) {
    EXPECT_EQ(renderer_request(nullptr), RendererRequest::automatic);
    EXPECT_EQ(renderer_request(""), RendererRequest::automatic);
    EXPECT_EQ(renderer_request("gl"), RendererRequest::gl);
    EXPECT_EQ(renderer_request("cpu"), RendererRequest::cpu);
    EXPECT_EQ(renderer_request("CPU "), RendererRequest::automatic);
}

TEST(RendererChoice, DrawsOnTheCpuWhereOpenGlIsSoftwareMissingOrRefused) {
    struct Case {
        const char* name;
        RendererRequest request;
        // nullopt means that no OpenGL context could be made.
        std::optional<std::string> gl_renderer;
        // nullopt means that the window draws with OpenGL; otherwise this is the text that
        // explains the CPU.
        std::optional<std::string> reason;
    };
    // An explicit request beats the renderer's name both ways: cpu wins over a graphics processor,
    // and gl keeps llvmpipe. Only automatic looks at the name.
    const Case cases[] = {
        {"llvmpipe", RendererRequest::automatic, "llvmpipe (LLVM 15.0.6, 256 bits)",
         "OpenGL renderer is llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"softpipe", RendererRequest::automatic, "softpipe", "OpenGL renderer is softpipe"},
        {"swrast", RendererRequest::automatic, "Software Rasterizer (swrast)", "OpenGL renderer is Software Rasterizer (swrast)"},
        {"a graphics processor", RendererRequest::automatic, "AMD Radeon RX 6600 (radeonsi, navi23)", std::nullopt},
        {"no context", RendererRequest::automatic, std::nullopt, "OpenGL 3.3 is not available: GLXBadFBConfig"},
        {"asked for the CPU", RendererRequest::cpu, "AMD Radeon RX 6600", "VELTRANE_RENDERER=cpu"},
        {"asked for OpenGL on llvmpipe", RendererRequest::gl, "llvmpipe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error text is passed in every case but may appear only in the reason for a missing
        // context.
        EXPECT_EQ(cpu_drawing_reason(c.request, c.gl_renderer, "GLXBadFBConfig"), c.reason);
    }
}

}  // namespace
}  // namespace veltrane::toolkit::shell
