#pragma once
// Runs the body of an interface method so that no failure unwinds into the host: an exception (a failed
// internal check, a failed allocation) is caught here and the method answers its fixed fallback instead.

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

}  // namespace veltrane::plugin
