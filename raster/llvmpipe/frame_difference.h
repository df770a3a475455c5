#pragma once
// How two renderings of one frame differ: per-channel differences against a tolerance, coverage (which
// pixels are drawn at all), and a picture of the differences for people to look at.

#include <cstdint>
#include <span>
#include <string>

#include "raster/base/pixel.h"

namespace veltrane::raster::llvmpipe {

struct FrameDifference {
    std::uint64_t pixels = 0;
    std::uint64_t within_tolerance = 0;  // pixels whose every channel is within the tolerance
    int largest = 0;                     // the largest channel difference
    std::uint64_t largest_x = 0;
    std::uint64_t largest_y = 0;

    double share_within_tolerance() const {
        return pixels == 0 ? 1.0 : static_cast<double>(within_tolerance) / static_cast<double>(pixels);
    }
};

// Both hold width × height pixels.
FrameDifference compare_frames(std::span<const Pixel> ours, std::span<const Pixel> reference, std::uint64_t width,
                               int tolerance);

// Pixels drawn (alpha above 0) in one rendering and not in the other.
std::uint64_t coverage_mismatches(std::span<const Pixel> ours, std::span<const Pixel> reference);

// Writes a PNG: our frame dimmed to grey, differences within the tolerance in blue, beyond it in red, and
// the pixels at the largest difference in yellow. False when the file cannot be written.
bool write_difference_map(const std::string& path, std::span<const Pixel> ours, std::span<const Pixel> reference,
                          std::uint64_t width, std::uint64_t height, int tolerance);

}  // namespace veltrane::raster::llvmpipe
