#pragma once
// The reference count of the plug-in's COM-style objects: signed 64-bit and atomic, 1 at creation.

#include <atomic>
#include <cstdint>

#include "base/check.h"

namespace veltrane::plugin {

class RefCount {
public:
    // Adds a reference and returns the new count as the interfaces report it. A count that would overflow
    // means a host broke the counting rules beyond repair: the failed check cannot leave this noexcept
    // function, so it ends the process.
    std::uint32_t add() noexcept {
        const std::int64_t before = count_.fetch_add(1, std::memory_order_relaxed);
        VELTRANE_CHECK_MSG(before != INT64_MAX, "reference count overflow");
        return static_cast<std::uint32_t>(before + 1);
    }

    // Drops a reference and returns the new count; at 0 the caller frees the object.
    std::int64_t drop() noexcept { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    std::atomic<std::int64_t> count_{1};
};

}  // namespace veltrane::plugin
