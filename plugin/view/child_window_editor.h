#pragma once
// The editor surface of a Linux host's window: an X11 child window in the host's window, ticked every 16 ms
// by a timer of the host's run loop on the host's UI thread. A tick gathers the window's input, draws a
// frame when one is due and hands it to the window; no thread of the plug-in touches the display.

#include <memory>

#include "plugin/breakable_lock.h"
#include "plugin/com_ref.h"
#include "plugin/host/editor_surface.h"
#include "plugin/host/editor_tick_mark.h"
#include "plugin/view/view_size.h"
#include "plugin/vst3/plug_frame.h"
#include "plugin/window/editor_window.h"

namespace veltrane::plugin {

class EditorApp;
struct FrameDriver;

using WindowSlot = BreakableLock<std::unique_ptr<EditorWindow>>;
using DriverSlot = BreakableLock<std::unique_ptr<FrameDriver>>;

inline constexpr std::chrono::milliseconds kEditorTickPeriod{16};

class ChildWindowSurface final : public EditorSurface {
public:
    // `ticking` marks the instance as ticked while the window's timer runs.
    ChildWindowSurface(std::shared_ptr<WindowSlot> window, std::shared_ptr<DriverSlot> driver, EditorTickMark ticking)
        : window_(std::move(window)), driver_(std::move(driver)), ticking_(std::move(ticking)) {}
    ~ChildWindowSurface() override;

    // Resize, scale and focus under the window's and then the driver's lock; each sets the repaint deadline
    // to now so the next tick draws.
    void apply(const WindowCommand& command) override;
    // Stops the timer and the event handler, drops the tick mark and ends every open host edit.
    void close() override;

    // For tests and the developer host: the window and the driver, each behind its lock.
    const std::shared_ptr<WindowSlot>& window() const noexcept { return window_; }
    const std::shared_ptr<DriverSlot>& driver() const noexcept { return driver_; }

private:
    std::shared_ptr<WindowSlot> window_;
    std::shared_ptr<DriverSlot> driver_;
    EditorTickMark ticking_;
};

// Opens the child window of `size` in `parent` with `app` and starts its ticks on `run_loop`; none for a size
// or scale the editor cannot draw or a parent that fails its checks (the app is dropped then). A timer the
// run loop refuses leaves a surface that never draws and does not mark the instance as ticked.
std::unique_ptr<ChildWindowSurface> open_editor_window(std::unique_ptr<EditorApp> app, ComRef<vst3::IRunLoop> run_loop,
                                                       std::uint32_t parent, PhysicalSize size, float scale,
                                                       ChildWindowOptions options = {});

// One tick: tries the window's lock and then the driver's without waiting (a tick that finds either held
// further up the stack, or broken, is skipped), tells the host of values that moved without it being told,
// drains the window's events, and draws and hands over a frame when one is wanted.
void step_editor_frame(const std::weak_ptr<WindowSlot>& window, const std::weak_ptr<DriverSlot>& driver);

}  // namespace veltrane::plugin
