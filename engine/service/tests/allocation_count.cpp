/*
 * Counts the heap traffic of the whole test program by replacing the global operator new and
 * delete. The operators pass through helpers that bump one of two atomic counters and then call
 * the C allocator. A test takes a snapshot before and after a piece of code and compares the two.
 */
#include "engine/service/tests/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> frees{0};

void* counted_allocation(std::size_t size) {
    // The count rises before malloc runs, so an attempt that ends in bad_alloc is counted too.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* counted_aligned_allocation(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // Size 20 at alignment 16 gives 35 / 16 * 16 = 32; size 0 gives 0, which the next line raises
    // to one alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;  // aligned_alloc needs a multiple
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}

void counted_free(void* p) noexcept {
    if (p == nullptr) return;
    frees.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

// The array and nothrow forms of the library forward to these.
void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return counted_aligned_allocation(size, alignment); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }

namespace veltrane::testing {

AllocationCount allocation_count() {
    return {allocations.load(std::memory_order_relaxed), frees.load(std::memory_order_relaxed)};
}

}  // namespace veltrane::testing
