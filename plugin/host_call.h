#pragma once
// Calls into the host's objects. The module carries its own copy of the C++ runtime, so an exception a host
// object lets out comes from another runtime: ours does not count it among the exceptions in flight, and a
// BreakableLock holder it unwinds could not tell that failure from a normal exit. Every call into a host object
// goes through call_host, which counts such a failure on the calling thread and lets it travel on to the
// per-call guard.

#include <cstdint>
#include <utility>

namespace veltrane::plugin {

// How many failures host objects have let out on the calling thread so far.
inline constinit thread_local std::uint64_t host_call_failures = 0;

template <typename Call>
decltype(auto) call_host(Call&& call) {
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        ++host_call_failures;
        throw;
    }
}

}  // namespace veltrane::plugin
