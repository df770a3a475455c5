#pragma once
// Counts heap allocations and frees for tests that prove a path never touches the heap. A test program
// that links veltrane_test_support gets counting replacements of every global operator new and delete;
// they forward to malloc and free and count per thread, so other threads of the program (the test
// runner, a worker) never disturb a measurement.
//
//     AllocationCounter counter;
//     render_block(...);
//     EXPECT_EQ(counter.allocations(), 0u);
//     EXPECT_EQ(counter.frees(), 0u);
//
// Direct calls of malloc and free are not seen.

#include <cstdint>

namespace veltrane::test_support {

// The calling thread's operator new and delete calls from construction on.
class AllocationCounter {
public:
    AllocationCounter();

    uint64_t allocations() const;
    uint64_t frees() const;  // deletes of a non-null pointer

private:
    uint64_t allocations_at_start_;
    uint64_t frees_at_start_;
};

}  // namespace veltrane::test_support
