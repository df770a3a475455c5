/*
 * Hands a move or resize drag of an SDL window to the X11 window manager. Both begin methods only
 * pick an action code; send then looks up the X11 display, gives up the pointer and posts a client
 * message to the root window. When the window is not on X11, or SDL was built without that driver,
 * requests do nothing and the id lookup gives none.
 */
#include "toolkit/shell/window_mover.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace veltrane::toolkit::shell {
namespace {

// _NET_WM_MOVERESIZE directions.
constexpr long kMove = 8;

// Codes run clockwise from the top-left corner, 0 to 7. The last return catches a value outside
// the enum and treats it as south-east.
long direction_code(ResizeDirection d) {
    switch (d) {
        case ResizeDirection::NorthWest: return 0;
        case ResizeDirection::North: return 1;
        case ResizeDirection::NorthEast: return 2;
        case ResizeDirection::East: return 3;
        case ResizeDirection::SouthEast: return 4;
        case ResizeDirection::South: return 5;
        case ResizeDirection::SouthWest: return 6;
        case ResizeDirection::West: return 7;
    }
    return 4;
}

}  // namespace

void X11WindowMover::begin_move() { send(kMove); }

void X11WindowMover::begin_resize(ResizeDirection direction) { send(direction_code(direction)); }

void X11WindowMover::send(long action) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version to learn the caller's structure layout, so it must be set before the
    // query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    // The window manager can only take the drag once nobody holds the pointer.
    SDL_CaptureMouse(SDL_FALSE);
    XUngrabPointer(display, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = x;
    event.xclient.data.l[1] = y;
    event.xclient.data.l[2] = action;
    event.xclient.data.l[3] = 1;  // the primary button
    event.xclient.data.l[4] = 1;  // asked for by an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Xlib buffers requests, so without a flush the message could sit unsent while the drag is
    // under way.
    XFlush(display);
#else
    (void)action;
#endif
}

std::optional<uint64_t> x11_window_id(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return static_cast<uint64_t>(info.info.x11.window);
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace veltrane::toolkit::shell
