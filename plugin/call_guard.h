#pragma once
// Runs the body of an interface method so that no failure unwinds into the host: an exception (a failed
// internal check, a failed allocation, a host object that threw) is caught here, its payload discarded, and
// the method answers its fixed fallback instead. Interface methods are noexcept, so a failure outside a guard
// ends the process rather than unwinding through the host's frames.

#include <utility>

namespace veltrane::plugin {

template <typename Fallback, typename Body>
auto guard_call(Fallback fallback, Body&& body) noexcept -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}

// For methods that answer nothing: a failure is caught and dropped.
template <typename Body>
void guard_call(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

}  // namespace veltrane::plugin
