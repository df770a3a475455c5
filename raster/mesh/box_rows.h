#pragma once
// The target's pixels under a set-up triangle's box, checked once against the pixel slice, with each row's
// run then checked against the box alone: a few comparisons per row instead of a multiplication checked
// for overflow. Most rows of a strip's small triangles hold one or two pixels, so that check is a good part
// of a row's cost.

#include <cstdint>
#include <span>

#include "raster/base/raster_assert.h"
#include "raster/mesh/span_coverage.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

class BoxRows {
  public:
    BoxRows(SurfaceBuffer& target, const EdgeSetup& setup)
        : origin_(target.row(static_cast<std::uint64_t>(setup.ys), static_cast<std::uint64_t>(setup.xs),
                             static_cast<std::uint64_t>(setup.xe))
                      .data()),
          width_(target.width()),
          ys_(setup.ys),
          ye_(setup.ye),
          length_(setup.xe - setup.xs) {
        // The last row too: every row between lies inside the slice with it.
        target.row(static_cast<std::uint64_t>(setup.ye - 1), static_cast<std::uint64_t>(setup.xs),
                   static_cast<std::uint64_t>(setup.xe));
    }

    // The pixels of a run of row y.
    std::span<Pixel> run(std::int64_t y, const Span& run) const {
        VELTRANE_RASTER_INDEX_CHECK(y >= ys_ && y < ye_ && run.first >= 0 && run.first <= run.end &&
                                    run.end <= length_);
        return {origin_ + static_cast<std::uint64_t>(y - ys_) * width_ + static_cast<std::uint64_t>(run.first),
                static_cast<std::size_t>(run.end - run.first)};
    }

  private:
    Pixel* origin_;  // the box's first pixel
    std::uint64_t width_;
    std::int64_t ys_;
    std::int64_t ye_;
    std::int64_t length_;
};

}  // namespace veltrane::raster
