#pragma once
// This test program replaces the global allocation functions with counting ones, so a test can show that
// a piece of code allocates and frees nothing.

#include <cstdint>

namespace veltrane::testing {

struct AllocationCount {
    uint64_t allocations = 0;
    uint64_t frees = 0;
    friend bool operator==(const AllocationCount&, const AllocationCount&) = default;
};

// Allocations and frees made so far by any thread of this program.
AllocationCount allocation_count();

}  // namespace veltrane::testing
