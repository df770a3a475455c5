#pragma once
// Gives the heap's free memory back to the system. The C library hands memory back only from the end of its
// heaps, so what a busy moment allocated and then freed in their middle stays with the process for as long as
// it runs, and with every busier moment the process keeps more. Releasing every whole free page takes under a
// millisecond to some tens of milliseconds, by how much is free, and pages used again are faulted in afresh:
// for moments when much was freed (a window closed), not for every frame.

namespace veltrane {

// Every whole free page of every arena of the heap goes back to the system.
void release_free_heap_memory() noexcept;

}  // namespace veltrane
