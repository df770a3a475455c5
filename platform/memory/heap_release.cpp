/*
 * Has glibc trim the heap, keeping no padding at the top.
 */
#include "platform/memory/heap_release.h"

#include <malloc.h>

namespace veltrane {

void release_free_heap_memory() noexcept { ::malloc_trim(0); }

}  // namespace veltrane
