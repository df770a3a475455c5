#pragma once
// Which renderer the program's window draws with: OpenGL 3.3 where it runs on a graphics processor, the
// program's CPU presenter where OpenGL is missing or itself draws on the CPU (Mesa's software drivers are far
// slower than a rasteriser made for the UI), and whatever VELTRANE_RENDERER asks for.

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::toolkit::shell {

enum class RendererRequest { automatic, gl, cpu };

// VELTRANE_RENDERER's value: "gl" or "cpu"; anything else (or unset) leaves the choice automatic.
RendererRequest renderer_request(const char* value);

// Whether an OpenGL renderer name (GL_RENDERER) names one of Mesa's software drivers.
bool is_software_gl(std::string_view renderer_name);

// Why the CPU draws instead of OpenGL, given the request and what OpenGL offered (its renderer name, or
// none when its context could not be made, with the reason); none when OpenGL draws.
std::optional<std::string> cpu_drawing_reason(RendererRequest request, const std::optional<std::string>& gl_renderer,
                                              std::string_view gl_error);

}  // namespace veltrane::toolkit::shell
