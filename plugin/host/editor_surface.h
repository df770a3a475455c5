#pragma once
// An open editor surface, as a view's host state keeps it: the child window inside the host's window, or the
// render thread that hands frames to a frame-surface host.

namespace veltrane::plugin {

class EditorSurface {
public:
    virtual ~EditorSurface() = default;

    // Stops the surface: its timer or thread ends and every host edit it left open is ended.
    virtual void close() = 0;
};

}  // namespace veltrane::plugin
