#pragma once
// The rasteriser's programming-error checks. They are always on and carry fixed texts, so a failure
// reads the same in every build ("assertion failed: width > 0").

#include "base/check.h"

// Fails with "assertion failed: <condition>" when the condition does not hold.
#define VELTRANE_RASTER_ASSERT(condition)                                                      \
    do {                                                                                       \
        if (!(condition)) ::veltrane::check_failed("assertion failed: " #condition, __FILE__, __LINE__); \
    } while (false)

// Fails with "index out of range: <condition>" when an index or range lies outside its list.
#define VELTRANE_RASTER_INDEX_CHECK(condition)                                                 \
    do {                                                                                       \
        if (!(condition)) ::veltrane::check_failed("index out of range: " #condition, __FILE__, __LINE__); \
    } while (false)
