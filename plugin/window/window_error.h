#pragma once
// What the editor window's operations report. The callers drop these errors: a window that cannot be made
// fails the attach, a frame that does not fit is not shown. Nothing here reaches the user.

#include <cstdint>
#include <string>

#include "base/result.h"

namespace veltrane::plugin {

struct WindowError {
    enum class Kind : std::uint8_t {
        wrong_thread,
        invalid_parent_window,
        invalid_size,
        invalid_scale,
        frame_size_mismatch,
        window_destroyed,
        message,
    };
    Kind kind = Kind::message;
    std::uint64_t expected_pixels = 0;  // frame size mismatch
    std::uint64_t given_pixels = 0;
    std::string text;  // message: what failed, with the server's error code where there is one
};

template <typename T>
using WindowResult = Result<T, WindowError>;

inline Failure<WindowError> window_failure(WindowError::Kind kind) { return fail(WindowError{kind, 0, 0, {}}); }
inline Failure<WindowError> window_message(std::string text) {
    return fail(WindowError{WindowError::Kind::message, 0, 0, std::move(text)});
}

}  // namespace veltrane::plugin
