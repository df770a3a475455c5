/*
 * Compares two renderings pixel by pixel and reduces them to figures and a picture. A pixel's
 * difference is the largest of its four channel differences, alpha included, and both the
 * statistics and the map rest on that measure. Coverage is counted from alpha alone, so colour
 * errors do not affect it. The functions share no state, and each has its own answer to frames of
 * unequal size.
 */
#include "raster/llvmpipe/frame_difference.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "toolkit/shell/png_image.h"

namespace veltrane::raster::llvmpipe {
namespace {

int channel_difference(Pixel a, Pixel b) {
    int largest = 0;
    for (int channel = 0; channel < 4; ++channel) {
        largest = std::max(largest, std::abs(int{pixel_byte(a, channel)} - int{pixel_byte(b, channel)}));
    }
    return largest;
}

}  // namespace

FrameDifference compare_frames(std::span<const Pixel> ours, std::span<const Pixel> reference, std::uint64_t width,
                               int tolerance) {
    FrameDifference result;
    result.pixels = std::min(ours.size(), reference.size());
    for (std::uint64_t i = 0; i < result.pixels; ++i) {
        const int difference = channel_difference(ours[i], reference[i]);
        if (difference <= tolerance) ++result.within_tolerance;
        // Strictly greater, so among equal differences the first pixel in row order keeps the
        // position. With width 1180, index 2365 gives x 5, y 2.
        if (difference > result.largest) {
            result.largest = difference;
            result.largest_x = i % width;
            result.largest_y = i / width;
        }
    }
    if (ours.size() != reference.size()) result.largest = 255;  // a missing rendering differs everywhere
    return result;
}

std::uint64_t coverage_mismatches(std::span<const Pixel> ours, std::span<const Pixel> reference) {
    // Unequal sizes count as the larger one, so they cannot come out as 0 mismatches.
    if (ours.size() != reference.size()) return std::max(ours.size(), reference.size());
    std::uint64_t mismatches = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if ((pixel_byte(ours[i], 3) == 0) != (pixel_byte(reference[i], 3) == 0)) ++mismatches;
    }
    return mismatches;
}

bool write_difference_map(const std::string& path, std::span<const Pixel> ours, std::span<const Pixel> reference,
                          std::uint64_t width, std::uint64_t height, int tolerance) {
    if (ours.size() != width * height || reference.size() != ours.size()) return false;
    int largest = 0;
    // The maximum must be known before the first pixel is coloured, hence a pass of its own.
    for (std::size_t i = 0; i < ours.size(); ++i) largest = std::max(largest, channel_difference(ours[i], reference[i]));
    std::vector<toolkit::Color32> map;
    map.reserve(ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const int difference = channel_difference(ours[i], reference[i]);
        // A quarter of the mean of the three colour channels: white becomes 765 / 12 = 63, so the
        // marks stand out.
        const auto grey = static_cast<std::uint8_t>(
            (int{pixel_byte(ours[i], 0)} + int{pixel_byte(ours[i], 1)} + int{pixel_byte(ours[i], 2)}) / 12);
        // A difference of 1 gives 144; from 8 on the sum reaches 256 and is cut to 255 to fit the
        // byte.
        const auto strength = static_cast<std::uint8_t>(std::min(255, 128 + difference * 16));
        // Zero is tested before the maximum: in identical frames the maximum is 0 as well, and the
        // whole map would turn yellow.
        if (difference == 0) {
            map.push_back({grey, grey, grey, 255});
        } else if (difference == largest) {
            map.push_back({255, 255, 0, 255});
        } else if (difference <= tolerance) {
            map.push_back({grey, grey, strength, 255});
        } else {
            map.push_back({strength, grey, grey, 255});
        }
    }
    return toolkit::shell::write_png(path, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), map);
}

}  // namespace veltrane::raster::llvmpipe
