/*
 * Picks OpenGL or CPU drawing from the request and the driver's name; the decision is returned as
 * a printable reason, and no reason means OpenGL.
 */
#include "toolkit/shell/renderer_choice.h"

#include <array>

namespace veltrane::toolkit::shell {

RendererRequest renderer_request(const char* value) {
    // Tested first because a string_view cannot be built from null.
    if (value == nullptr) return RendererRequest::automatic;
    const std::string_view text(value);
    if (text == "gl") return RendererRequest::gl;
    if (text == "cpu") return RendererRequest::cpu;
    return RendererRequest::automatic;
}

bool is_software_gl(std::string_view renderer_name) {
    constexpr std::array<std::string_view, 3> kSoftwareDrivers{"llvmpipe", "softpipe", "swrast"};
    for (std::string_view driver : kSoftwareDrivers) {
        // A substring match, since the driver's name may be followed by details, as in "llvmpipe
        // (LLVM ...)".
        if (renderer_name.find(driver) != std::string_view::npos) return true;
    }
    return false;
}

std::optional<std::string> cpu_drawing_reason(RendererRequest request, const std::optional<std::string>& gl_renderer,
                                              std::string_view gl_error) {
    if (request == RendererRequest::cpu) return "VELTRANE_RENDERER=cpu";
    // An explicit gl accepts even a software driver, and yields no reason when the context failed,
    // so the caller checks that itself.
    if (request == RendererRequest::gl) return std::nullopt;
    if (!gl_renderer) return "OpenGL 3.3 is not available: " + std::string(gl_error);
    if (is_software_gl(*gl_renderer)) return "OpenGL renderer is " + *gl_renderer;
    return std::nullopt;
}

}  // namespace veltrane::toolkit::shell
