#pragma once
// The OpenGL presenter: draws each frame whole with the OpenGL 3.3 renderer and swaps buffers.

#include <memory>
#include <string>

#include "toolkit/shell/frame_presenter.h"

namespace veltrane::toolkit::shell {

// Needs the window's OpenGL 3.3 context current on the calling thread; none, with `error` set, when the
// renderer cannot start.
std::unique_ptr<FramePresenter> new_gl_presenter(SDL_Window* window, std::string& error);

}  // namespace veltrane::toolkit::shell
