#pragma once
// The program's window and event loop on SDL2 and OpenGL 3.3.
//
// The loop makes the window and its GL context, calls the creator once both exist, then runs frames:
// it sleeps until an event arrives or the repaint deadline the last frame asked for passes (any thread
// can wake it), turns SDL events into toolkit events, runs `frame_logic` and `frame_ui`, carries out
// the frame's platform output and draws the tessellated frame. A close request reaches the app through
// the viewport facts; the app keeps the window open by sending CancelClose in that frame. Persisted
// memory, with the window's own position and size, is saved every auto-save interval and at exit.

#include <optional>
#include <vector>

#include "toolkit/shell/native_options.h"
#include "toolkit/shell/window_mover.h"

namespace veltrane::toolkit::shell {

// None after a normal end; the error when the window, its GL context or the app cannot be made.
std::optional<ShellError> run_native(const NativeOptions& options, const AppCreator& creator);

// What the loop does with a frame's window commands. Exposed for tests.
struct LoopState {
    bool close_pending = false;  // a close request was handed to the app this frame
    bool quit = false;
    bool pointer_handed_over = false;  // a move or resize gave the held pointer to the window manager
};
void apply_window_commands(const std::vector<ViewportCommand>& commands, SDL_Window* window, WindowMover& mover,
                           LoopState& state);

}  // namespace veltrane::toolkit::shell
