#pragma once
// The editor's X11 child window inside the host's window, on a display connection of its own. The window
// belongs to the thread that made it (the host's UI thread): every operation from another thread fails with
// wrong thread and touches nothing. Requests that fail come back on this connection only; the process-wide
// Xlib error handler (the host's) is never installed nor reached.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "plugin/com_ref.h"
#include "plugin/vst3/plug_frame.h"
#include "plugin/window/pending_input.h"
#include "plugin/window/run_loop_handlers.h"
#include "plugin/window/window_error.h"
#include "raster/renderer/tile_grid.h"
#include "toolkit/input/raw_input.h"

namespace veltrane::plugin {

class FramePresenter;
class X11Keyboard;

struct ChildWindowOptions {
    bool shared_memory = true;  // false: frames always go as plain PutImage requests
};

class EditorWindow {
public:
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    // Unregisters the event handler and the timer, destroys the window, then closes the connection.
    ~EditorWindow();

    xcb_window_t window_id() const noexcept { return window_; }
    // The client size the editor was last given, in physical pixels; a side may be 0.
    std::uint32_t client_width() const noexcept { return client_width_; }
    std::uint32_t client_height() const noexcept { return client_height_; }
    bool uses_shared_memory() const noexcept;
    // The last frame handed over, as the window keeps it.
    std::span<const std::uint32_t> last_frame() const noexcept { return frame_; }
    // The areas of the window the last frame or repaint put on screen.
    std::span<const raster::PixelArea> last_put_areas() const noexcept;

private:
    friend WindowResult<std::unique_ptr<EditorWindow>> create_child_window(std::uint32_t, std::uint32_t,
                                                                          std::uint32_t, ChildWindowOptions);
    friend WindowResult<void> start_child_timer(EditorWindow&, ComRef<vst3::IRunLoop>, std::chrono::milliseconds,
                                                RunLoopCallback, RunLoopCallback);
    friend WindowResult<void> stop_child_timer(EditorWindow&);
    friend WindowResult<void> set_child_window_pos(EditorWindow&, std::uint32_t, std::uint32_t);
    friend WindowResult<void> invalidate_child_window(EditorWindow&, std::span<const std::uint32_t>,
                                                      std::span<const raster::PixelArea>);
    friend WindowResult<toolkit::RawInput> collect_window_input(EditorWindow&, float);
    friend WindowResult<void> drain_window_events(EditorWindow&);
    friend WindowResult<bool> child_window_seen(EditorWindow&);
    friend bool take_child_window_shown_again(EditorWindow&);

    EditorWindow() = default;
    WindowResult<void> usable() const;
    void repaint();
    void put_areas(std::span<const raster::PixelArea> areas);
    void unregister_handlers();
    void unregister_event_handler();

    std::thread::id owner_ = std::this_thread::get_id();
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_colormap_t colormap_ = 0;  // a colormap of its own when the parent's visual was another
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<X11Keyboard> keyboard_;
    PendingInput pending_;
    std::vector<std::uint32_t> frame_;
    std::vector<raster::PixelArea> changed_;  // the areas of the frame being handed over, inside it
    std::uint32_t frame_width_ = 0;
    std::uint32_t frame_height_ = 0;
    std::uint32_t client_width_ = 0;
    std::uint32_t client_height_ = 0;
    bool zero_size_ = false;  // a requested side was 0: the real window is 1 pixel there
    bool destroyed_ = false;
    // Unmapped, fully obscured or under an unmapped ancestor as last seen; cleared by the events that show it.
    bool hidden_ = false;
    bool shown_again_ = false;  // hidden, then shown: the picture on screen is stale
    // Hidden or resized since the last frame was put: the screen may hold something else than the kept
    // frame, so the next frame goes whole.
    bool screen_stale_ = false;
    ComRef<vst3::IRunLoop> run_loop_;
    ComRef<vst3::ITimerHandler> timer_;
    ComRef<vst3::IEventHandler> event_handler_;
};

// The size rule of every editor window: sides at most 8192, at most 16,777,216 pixels.
bool is_child_window_size(std::uint64_t width, std::uint64_t height) noexcept;

// Checks the size and that `parent` is a window on the display named by $DISPLAY, then creates the child.
WindowResult<std::unique_ptr<EditorWindow>> check_parent_window(std::uint32_t parent, std::uint32_t width,
                                                                 std::uint32_t height,
                                                                 ChildWindowOptions options = {});

// A mapped child at (0, 0) of max(width, 1) x max(height, 1), taking exposure, structure, key, button, motion,
// crossing and focus events, on a depth-24 TrueColor visual whose red mask is 0xff0000 (with a colormap of its
// own when the parent's visual is another); `_XEMBED_INFO` says version 0, mapped.
WindowResult<std::unique_ptr<EditorWindow>> create_child_window(std::uint32_t parent, std::uint32_t width,
                                                               std::uint32_t height, ChildWindowOptions options);

// Registers `on_tick` as a timer of `period` with the host's run loop ("Invalid child timer period" for 0 or
// above 60,000 ms) and `on_readable` on the connection's descriptor (a run loop that refuses it leaves input
// to the ticks). A timer already running is replaced.
WindowResult<void> start_child_timer(EditorWindow& window, ComRef<vst3::IRunLoop> run_loop,
                                     std::chrono::milliseconds period, RunLoopCallback on_tick,
                                     RunLoopCallback on_readable);
WindowResult<void> stop_child_timer(EditorWindow& window);

// Resizes the window to max(width, 1) x max(height, 1) and stores the size as given; while a side is 0 the
// server's size notifications are ignored.
WindowResult<void> set_child_window_pos(EditorWindow& window, std::uint32_t width, std::uint32_t height);

// Keeps a copy of a finished frame of the client size (else frame size mismatch, the previous one stays) and
// puts it on screen. `changed` says where it differs from the frame handed over before: only those areas
// are copied and put, unless the window holds no frame of this size or was hidden or resized since the last
// one, when the whole frame is. Parts of areas outside the frame are ignored.
WindowResult<void> invalidate_child_window(EditorWindow& window, std::span<const std::uint32_t> pixels,
                                           std::span<const raster::PixelArea> changed);

// Reads every event waiting on the connection into the pending input, repainting on Expose.
WindowResult<void> drain_window_events(EditorWindow& window);

// Whether a frame drawn now could be seen: the window has a real size, is not fully obscured, and it and
// every ancestor are mapped (one round trip to the server). Hidden windows stay so until an event shows them.
WindowResult<bool> child_window_seen(EditorWindow& window);

// True once after a hidden window was mapped, exposed or uncovered again.
bool take_child_window_shown_again(EditorWindow& window);

// Takes the pending input as one frame's input at `scale` pixels per point.
WindowResult<toolkit::RawInput> collect_window_input(EditorWindow& window, float scale);

}  // namespace veltrane::plugin
