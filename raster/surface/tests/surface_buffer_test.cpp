#include "raster/surface/surface_buffer.h"
#include "base/tests/expect_check_failure.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace veltrane::raster {
namespace {

TEST(SurfaceBuffer, RowsAndPixelsOfABorrowedView) {
    std::vector<Pixel> pixels(12);
    std::iota(pixels.begin(), pixels.end(), Pixel{0});
    SurfaceBuffer view = new_surface_buffer(pixels, 4, 3);
    EXPECT_EQ(view.max_x(), 3u);
    EXPECT_EQ(view.max_y(), 2u);
    EXPECT_FALSE(view.owns_pixels());

    const std::span<Pixel> row = view.row(2, 1, 3);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], 9u);
    EXPECT_EQ(row[1], 10u);
    EXPECT_EQ(view.pixel(3, 1), 7u);
    EXPECT_TRUE(view.row(1, 2, 2).empty());

    view.pixel(0, 2) = 99;
    EXPECT_EQ(pixels[8], 99u);  // writes land in the caller's pixels
}

TEST(SurfaceBuffer, OwnedPixelsStartZeroAndSurviveAMove) {
    SurfaceBuffer owned = new_owned_surface_buffer(3, 2);
    EXPECT_TRUE(owned.owns_pixels());
    EXPECT_EQ(owned.pixel_count(), 6u);
    owned.pixel(2, 1) = 5;

    SurfaceBuffer moved = std::move(owned);
    EXPECT_EQ(moved.pixel(2, 1), 5u);
    EXPECT_EQ(moved.pixels().data(), &moved.pixel(0, 0));
    EXPECT_EQ(owned.pixel_count(), 0u);  // NOLINT: the moved-from buffer is empty, not dangling
    EXPECT_EQ(owned.width(), 0u);

    moved.resize_zeroed(2, 2);
    EXPECT_EQ(moved.pixel_count(), 4u);
    EXPECT_EQ(moved.pixel(1, 1), 0u);
    EXPECT_EQ(moved.max_x(), 1u);
}

// A view over fewer pixels than width × height is allowed; only accesses past the pixels fail.
TEST(SurfaceBuffer, ShortViewAccessesOnlyWhatItHas) {
    std::vector<Pixel> pixels(6);
    SurfaceBuffer view = new_surface_buffer(pixels, 4, 3);
    EXPECT_EQ(view.row(0, 0, 4).size(), 4u);
    EXPECT_EQ(view.row(1, 0, 2).size(), 2u);
}

TEST(SurfaceBufferCheckTest, ZeroSidesAndOutOfRangeAccess) {
    std::vector<Pixel> pixels(6);
    EXPECT_CHECK_FAILURE(new_surface_buffer(pixels, 0, 3), "assertion failed: width > 0");
    EXPECT_CHECK_FAILURE(new_surface_buffer(pixels, 3, 0), "assertion failed: height > 0");
    EXPECT_CHECK_FAILURE(new_owned_surface_buffer(0, 1), "assertion failed: width > 0");

    SurfaceBuffer view = new_surface_buffer(pixels, 4, 3);
    EXPECT_CHECK_FAILURE(view.row(1, 0, 3), "index out of range");  // row 1 has only two pixels
    EXPECT_CHECK_FAILURE(view.pixel(0, 3), "index out of range");
    EXPECT_CHECK_FAILURE(view.row(0, 2, 5), "index out of range");  // past the row's end
    EXPECT_CHECK_FAILURE(view.row(0, 3, 2), "index out of range");
    // y × width wraps past 2^64 to 0 and to 4, which would land inside the pixels.
    EXPECT_CHECK_FAILURE(view.row(std::uint64_t{1} << 62, 0, 2), "index out of range");
    EXPECT_CHECK_FAILURE(view.pixel(0, (std::uint64_t{1} << 62) + 1), "index out of range");
}

}  // namespace
}  // namespace veltrane::raster
