#pragma once
// How the program's window is made and what the event loop calls.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/context.h"
#include "toolkit/geometry.h"
#include "toolkit/shell/frame_presenter.h"

namespace veltrane::toolkit::shell {

struct NativeOptions {
    std::string title = "Veltrane";
    Vec2 inner_size{1180.0f, 760.0f};  // points
    std::string app_id;                // the X11 window class
    std::vector<uint8_t> icon_png;     // empty: no icon; bytes that do not decode: no icon either
    bool decorated = true;             // false: the program draws its own title bar
    // Persisted memory is kept in this file (and the window's own geometry with it); none: not kept.
    std::optional<std::string> memory_file;
    std::string app_name;              // the name SDL gives the program (its app-name hint); empty: SDL's own
    // Write the back buffer to this PNG file, then end the loop as after a close: from the second frame on,
    // at the first frame in which the app is settled and that asked for no repaint, or at the last frame
    // or after the time below at the latest.
    std::optional<std::string> screenshot;
    int screenshot_last_frame = 3;
    double screenshot_timeout = std::numeric_limits<double>::infinity();  // seconds after the loop starts
    float zoom_factor = 1.0f;
    // Draws on the CPU where OpenGL 3.3 is missing or software, or VELTRANE_RENDERER=cpu asks; none: the
    // window draws with OpenGL only.
    CpuPresenterFactory cpu_presenter;
};

// The application the loop drives. Hooks run on the loop's thread.
class App {
public:
    virtual ~App() = default;
    virtual void frame_logic(Context&) {}
    virtual void frame_ui(Context& ctx) = 0;
    // Called before persisted memory is written (every auto-save interval and at exit).
    virtual void save(Memory&) {}
    virtual void on_exit() {}
    virtual double auto_save_interval() const { return 30.0; }
    // Premultiplied, the colour the window is cleared to before each frame.
    virtual Color32 clear_colour(const Style&) const { return Color32::from_rgb(12, 12, 12); }
    // False while work the window should show is still under way (a screenshot waits for it).
    virtual bool settled() const { return true; }
};

// What the creator gets once the window exists.
struct CreationContext {
    ContextHandle context;
    // Asks the loop for a frame; any thread.
    std::function<void()> wake;
    // Tells the loop that new analysis waits to be shown and nothing else changed; any thread. Such a frame
    // comes on every second display tick while frames are costly (toolkit/shell/analysis_pacing.h).
    std::function<void()> analysis_wake;
    // The window's X11 id, for parenting other processes' windows to it; none on other video drivers.
    std::optional<uint64_t> x11_window;
};

struct ShellError {
    std::string message;
};

using AppCreator = std::function<std::unique_ptr<App>(CreationContext&, std::string& error)>;

}  // namespace veltrane::toolkit::shell
