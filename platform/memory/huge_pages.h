#pragma once
// Asks the system to back a large, not yet touched block of memory with huge pages. Filling hundreds of
// megabytes of fresh memory otherwise takes one page fault per 4 KiB, which can cost more than the work
// that fills it.

#include <cstddef>

namespace veltrane {

// A hint only: the whole 2 MiB pages inside the block are advised, and a refusal is ignored.
void advise_huge_pages(void* data, size_t bytes) noexcept;

}  // namespace veltrane
