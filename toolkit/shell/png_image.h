#pragma once
// PNG files in and out of the shell: the window icon and screenshots.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/textures/texture_delta.h"

namespace veltrane::toolkit::shell {

// Decoded as unmultiplied RGBA bytes, row-major; none when the bytes are not a PNG libpng can read.
struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;
};
std::optional<RgbaImage> decode_png(const std::vector<uint8_t>& png);

// Writes pixels (top row first) as an RGBA PNG; false when the file cannot be written.
bool write_png(const std::string& path, uint32_t width, uint32_t height, const std::vector<Color32>& pixels);

}  // namespace veltrane::toolkit::shell
