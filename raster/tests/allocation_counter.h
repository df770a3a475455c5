#pragma once
// The rasteriser's inner loops must not allocate. The test program replaces the global allocation
// functions with ones that count calls, so a test can compare the count before and after.

namespace veltrane::raster::testing {

long allocation_count();

}  // namespace veltrane::raster::testing
