#include "platform/memory/heap_release.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace veltrane {
namespace {

// This process's resident anonymous memory, in bytes, as /proc/self/status gives it.
size_t resident_anonymous_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssAnon:")) return std::stoul(line.substr(8)) * 1024;
    }
    return 0;
}

// The heap keeps what is freed below a block still in use. Blocks of 64 KiB lie inside the heap (the C library
// maps only larger ones on their own); 32 MiB of them freed under a kept block stay resident until released.
TEST(HeapRelease, MemoryFreedInTheMiddleOfTheHeapGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own allocator serves the heap";
#endif
    constexpr size_t kBlock = 64 * 1024;
    constexpr size_t kBlocks = 512;
    constexpr size_t kFreed = kBlock * kBlocks;
    const size_t before = resident_anonymous_bytes();
    std::vector<void*> blocks(kBlocks);
    for (void*& block : blocks) {
        block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, kBlock);
        asm volatile("" : : "r"(block) : "memory");  // the writes must happen
    }
    void* kept = std::malloc(kBlock);
    ASSERT_NE(kept, nullptr);
    std::memset(kept, 0x5a, kBlock);
    asm volatile("" : : "r"(kept) : "memory");
    for (void* block : blocks) std::free(block);

    const size_t held = resident_anonymous_bytes();
    ASSERT_GE(held, before + kFreed * 3 / 4) << "freeing alone gave the memory back";
    release_free_heap_memory();
    const size_t released = resident_anonymous_bytes();
    EXPECT_LE(released + kFreed * 3 / 4, held) << "resident before " << held << " bytes, after " << released;
    std::free(kept);
}

}  // namespace
}  // namespace veltrane
