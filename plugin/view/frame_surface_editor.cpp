#include "plugin/view/frame_surface_editor.h"

#include "plugin/editor/editor_app.h"

namespace veltrane::plugin {

// The render thread is not built yet: no frame-surface editor starts, so attaching reports failure.
std::unique_ptr<EditorSurface> open_frame_surface_editor(std::unique_ptr<EditorApp>, const FrameSurfaceDescriptor&,
                                                         PhysicalSize, float) {
    return nullptr;
}

}  // namespace veltrane::plugin
