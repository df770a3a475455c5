#pragma once
// Starting an interactive move or resize of the program's own window: the window manager takes over
// the drag from the current pointer position. Acts only on the window the shell made.

#include <cstdint>
#include <optional>

#include "toolkit/viewport/platform_output.h"

struct SDL_Window;

namespace veltrane::toolkit::shell {

class WindowMover {
public:
    virtual ~WindowMover() = default;
    virtual void begin_move() = 0;
    virtual void begin_resize(ResizeDirection direction) = 0;
};

// Through _NET_WM_MOVERESIZE on X11; does nothing on other video drivers.
class X11WindowMover final : public WindowMover {
public:
    explicit X11WindowMover(SDL_Window* window) : window_(window) {}
    void begin_move() override;
    void begin_resize(ResizeDirection direction) override;

private:
    void send(long action);
    SDL_Window* window_;
};

// The window's X11 id; none on other video drivers.
std::optional<uint64_t> x11_window_id(SDL_Window* window);

}  // namespace veltrane::toolkit::shell
