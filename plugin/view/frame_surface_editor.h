#pragma once
// The editor surface of a frame-surface host: the render thread "lumbra-editor" draws the editor app, hands
// finished frames, cursor kinds and waits to the host's callbacks and reads the host's input records. The
// view reaches it only through a command channel of 8 and a stop flag; closing joins the thread.

#include <functional>
#include <memory>

#include "plugin/host/editor_surface.h"
#include "plugin/host/frame_surface_descriptor.h"
#include "plugin/view/frame_timing.h"
#include "plugin/view/surface_input.h"
#include "plugin/view/view_size.h"
#include "toolkit/input/raw_input.h"

namespace veltrane::toolkit {
class Context;
}

namespace veltrane::plugin {

class EditorApp;

// Where the render thread reads the time; tests move a clock of their own in the host's wait callback.
using FrameClock = std::function<FrameInstant()>;

// The plug-in's copy of the host's surface, owned by the render thread.
struct FrameSurface {
    FrameSurfaceDescriptor descriptor;
    std::uint32_t last_cursor = ~std::uint32_t{0};  // none reported yet
    SurfaceInputState input;
};

// Starts the render thread for `app` at `size` and `scale`; none for a size the editor cannot draw, a scale
// that is not finite or a thread that does not start, the app dropped then.
std::unique_ptr<EditorSurface> open_frame_surface_editor(std::unique_ptr<EditorApp> app,
                                                         const FrameSurfaceDescriptor& descriptor,
                                                         PhysicalSize size, float scale,
                                                         FrameClock clock = std::chrono::steady_clock::now);

// Reads up to 64 records from the host into one frame's input (time and screen are the driver's to set).
// The flag is set when a language record was read: the language is stored in `ctx` for the app to take.
std::pair<toolkit::RawInput, bool> poll_surface_input(FrameSurface& surface, toolkit::Context& ctx);

}  // namespace veltrane::plugin
