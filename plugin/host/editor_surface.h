#pragma once
// An open editor surface, as a view's host state keeps it: the child window inside the host's window, or the
// render thread that hands frames to a frame-surface host.

#include <cstdint>

namespace veltrane::plugin {

// What a view asks of its open surface.
struct WindowCommand {
    enum class Kind : std::uint8_t { resize = 0, scale = 1, focus = 2, close = 3 };
    Kind kind;
    std::uint32_t width = 0;   // resize, physical pixels
    std::uint32_t height = 0;  // resize, physical pixels
    float scale = 1.0f;        // scale
    bool focused = false;      // focus
};

class EditorSurface {
public:
    virtual ~EditorSurface() = default;

    // Hands a command to the surface without waiting for it; a surface that cannot take it drops it.
    virtual void apply(const WindowCommand& command) = 0;

    // Stops the surface: its timer or thread ends and every host edit it left open is ended.
    virtual void close() = 0;
};

}  // namespace veltrane::plugin
