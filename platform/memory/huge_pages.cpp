/*
 * Rounds the block inward to 2 MiB boundaries and advises what is left.
 */
#include "platform/memory/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace veltrane {

void advise_huge_pages(void* data, size_t bytes) noexcept {
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    // A block from 1 MiB to 3 MiB gives first = last = 2 MiB, so nothing is advised.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace veltrane
