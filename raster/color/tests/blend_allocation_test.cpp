// The row blends run inside every frame's inner loops: they must not allocate.

#include <gtest/gtest.h>

#include <vector>

#include "raster/color/blend_row.h"
#include "base/test_support/allocation_counter.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

TEST(BlendRows, DoNotAllocate) {
    const std::vector<SimdLevel> levels = testing::levels_under_test("BlendRows.DoNotAllocate");
    testing::PixelSource pixels(5);
    const std::vector<Pixel> source = pixels.row(1180);
    std::vector<Pixel> destination = pixels.row(1180);
    const test_support::AllocationCounter counter;
    for (SimdLevel level : levels) {
        blend_row(level, source, destination);
        blend_tinted_row(level, source, 0x80808080u, destination);
    }
    EXPECT_EQ(counter.allocations(), 0u);
}

}  // namespace
}  // namespace veltrane::raster
