#pragma once
// The editor surface of a frame-surface host: a render thread that draws the editor app and hands finished
// frames to the host's callbacks.

#include <memory>

#include "plugin/host/editor_surface.h"
#include "plugin/host/frame_surface_descriptor.h"
#include "plugin/view/view_size.h"

namespace veltrane::plugin {

class EditorApp;

// Starts the render thread for `app` at `size` and `scale`; none when the thread cannot start, the app then
// dropped.
std::unique_ptr<EditorSurface> open_frame_surface_editor(std::unique_ptr<EditorApp> app,
                                                         const FrameSurfaceDescriptor& descriptor,
                                                         PhysicalSize size, float scale);

}  // namespace veltrane::plugin
