#pragma once
// One editor's drawing state, shared by both editor surfaces: the toolkit context, the app, the CPU renderer
// and the pixel buffer it draws into, with the rule that decides whether a tick draws at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plugin/view/frame_timing.h"
#include "plugin/view/view_size.h"
#include "raster/base/pixel.h"
#include "raster/input/toolkit_handover.h"
#include "raster/renderer/raster_renderer.h"
#include "toolkit/context.h"
#include "toolkit/paint/mesh.h"

namespace veltrane::plugin {

class EditorApp;

// Threads the plug-in's rasteriser draws on, the drawing thread included (set when the module loads).
inline constexpr std::size_t kEditorRasterThreads = 2;

struct FrameDriver {
    raster::RasterRenderer renderer;
    // The last frame drawn; kept between frames, so each frame brings only what changed up to date.
    std::vector<raster::Pixel> pixels;
    // Where `pixels` changed since whoever shows them last took them (and cleared this): the whole frame
    // after its first drawing or a size change.
    std::vector<raster::PixelArea> changed;
    FrameInstant created;
    std::optional<FrameInstant> repaint_deadline;
    toolkit::ContextHandle ctx;
    std::unique_ptr<EditorApp> app;
    // The last UI pass's meshes; the next pass writes over their buffers.
    std::vector<toolkit::ClippedPrimitive> meshes;
    // The meshes as the renderer was last handed them; the next hand-over writes over their buffers.
    raster::PrimitiveHandover handover;
    std::uint32_t width;
    std::uint32_t height;
    float scale;  // physical pixels per point
    bool focused = true;
    bool started = false;
    // What the last drawn frame took, and whether the last tick drew: a costly frame that only moves the
    // meters is drawn every second tick.
    FrameDuration last_frame_cost{};
    bool drew_last_tick = false;
};

// A driver of at least 1 x 1 pixels whose first tick draws. Creates the toolkit context, so it must be built
// on the thread that draws.
std::unique_ptr<FrameDriver> new_frame_driver(std::unique_ptr<EditorApp> app, PhysicalSize size, float scale,
                                              bool swap_red_blue, FrameInstant now);

// Whether this tick draws: a due repaint deadline (which it clears), no frame drawn yet, input events, a
// host key to take, or the app asking for a repaint; or unread analysis, which a frame costing more than a
// quarter of the tick draws only when the tick before drew nothing. Call it once per tick.
bool frame_wanted(FrameDriver& driver, FrameInstant now, bool has_events, bool host_key);

// The UI side of a frame: the app's update, one UI pass over the whole frame, the links it opened, and the
// pass's shapes over an opaque background tessellated into the driver's meshes. Gives the pass's output.
toolkit::FrameOutput run_editor_pass(FrameDriver& driver, toolkit::RawInput input, FrameInstant now);

// Draws one frame into the driver's pixels: the UI pass and its meshes rendered, and the parts of the frame
// that changed copied into the pixels and added to `changed`. Sets the next repaint deadline and gives the
// pass's output (the cursor the UI asks for).
toolkit::FrameOutput draw_editor_frame(FrameDriver& driver, toolkit::RawInput input, FrameInstant now);

}  // namespace veltrane::plugin
