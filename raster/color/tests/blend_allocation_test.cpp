// The row blends run inside every frame's inner loops: they must not allocate.

#include <gtest/gtest.h>

#include <vector>

#include "raster/color/blend_row.h"
#include "raster/tests/allocation_counter.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

TEST(BlendRows, DoNotAllocate) {
    const std::vector<SimdLevel> levels = testing::levels_under_test("BlendRows.DoNotAllocate");
    testing::PixelSource pixels(5);
    const std::vector<Pixel> source = pixels.row(1180);
    std::vector<Pixel> destination = pixels.row(1180);
    const long before = testing::allocation_count();
    for (SimdLevel level : levels) {
        blend_row(level, source, destination);
        blend_tinted_row(level, source, 0x80808080u, destination);
    }
    EXPECT_EQ(testing::allocation_count(), before);
}

}  // namespace
}  // namespace veltrane::raster
