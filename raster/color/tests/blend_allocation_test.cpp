// The row blends run inside every frame's inner loops: they must not allocate. This program's global
// allocation functions count calls so the test can see any.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "raster/color/blend_row.h"
#include "raster/tests/raster_test_support.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace veltrane::raster {
namespace {

TEST(BlendRows, DoNotAllocate) {
    const std::vector<SimdLevel> levels = testing::levels_under_test("BlendRows.DoNotAllocate");
    testing::PixelSource pixels(5);
    const std::vector<Pixel> source = pixels.row(1180);
    std::vector<Pixel> destination = pixels.row(1180);
    const long before = allocations.load();
    for (SimdLevel level : levels) {
        blend_row(level, source, destination);
        blend_tinted_row(level, source, 0x80808080u, destination);
    }
    EXPECT_EQ(allocations.load(), before);
}

}  // namespace
}  // namespace veltrane::raster
