/*
 * Replaces the global operator new and delete with versions that count per thread and then use the
 * C heap. The allocating forms go through allocate or allocate_aligned, the deleting forms through
 * release. An AllocationCounter copies its thread's two running totals when built and later
 * reports the difference, so it must be read on the thread that built it. Nothing resets the
 * totals, so counters may overlap or nest.
 */
#include "base/test_support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace veltrane::test_support {
namespace {

// Plain thread-locals without constructors, so they are usable at any point of a thread's life.
constinit thread_local uint64_t thread_allocations = 0;
constinit thread_local uint64_t thread_frees = 0;

// Counts the request even if malloc then fails. A size of 0 asks for 1 byte, because malloc(0) may
// return null, which allocate_or_throw would take for exhaustion.
void* allocate(std::size_t size) noexcept {
    ++thread_allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) noexcept {
    ++thread_allocations;
    void* p = nullptr;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign needs a power of two that is a multiple of the pointer size, so with 8-byte
    // pointers an alignment of 4 is raised to 8.
    if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, size == 0 ? 1 : size) != 0) return nullptr;
    return p;
}

// Deleting null is legal and not counted. One release serves plain and aligned blocks, as free
// accepts memory from both malloc and posix_memalign.
void release(void* p) noexcept {
    if (p == nullptr) return;
    ++thread_frees;
    std::free(p);
}

// Only the throwing forms pass through here; the nothrow forms hand the null to their caller.
void* allocate_or_throw(void* p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

AllocationCounter::AllocationCounter() : allocations_at_start_(thread_allocations), frees_at_start_(thread_frees) {}

uint64_t AllocationCounter::allocations() const { return thread_allocations - allocations_at_start_; }

// A block counts for the thread that deletes it, whichever thread allocated it.
uint64_t AllocationCounter::frees() const { return thread_frees - frees_at_start_; }

}  // namespace veltrane::test_support

using veltrane::test_support::allocate;
using veltrane::test_support::allocate_aligned;
using veltrane::test_support::allocate_or_throw;
using veltrane::test_support::release;

void* operator new(std::size_t size) { return allocate_or_throw(allocate(size)); }
void* operator new[](std::size_t size) { return allocate_or_throw(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_or_throw(allocate_aligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_or_throw(allocate_aligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, alignment);
}

// The size and alignment arguments of the forms below are ignored, since free needs neither.
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
