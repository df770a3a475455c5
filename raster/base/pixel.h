#pragma once
// A pixel of the rasteriser: 4 bytes, colour premultiplied by alpha, byte 3 alpha. It is held as the
// 32-bit word whose little-endian bytes are the pixel's bytes, so byte 0 is the lowest.

#include <array>
#include <bit>
#include <cstdint>

namespace veltrane::raster {

static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

using Pixel = std::uint32_t;

// Four bytes in memory order, as the toolkit delivers colours and texels: R, G, B, A.
using Rgba8 = std::array<std::uint8_t, 4>;

constexpr Pixel pixel_from_bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return Pixel{b0} | Pixel{b1} << 8 | Pixel{b2} << 16 | Pixel{b3} << 24;
}

constexpr Pixel pixel_from_rgba(const Rgba8& bytes) {
    return pixel_from_bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

constexpr std::uint8_t pixel_byte(Pixel pixel, int index) {
    return static_cast<std::uint8_t>(pixel >> (8 * index));
}

constexpr Rgba8 pixel_bytes(Pixel pixel) {
    return {pixel_byte(pixel, 0), pixel_byte(pixel, 1), pixel_byte(pixel, 2), pixel_byte(pixel, 3)};
}

// Exchanges bytes 0 and 2 (red and blue), turning RGBA into BGRA and back.
constexpr Pixel swap_red_blue_bytes(Pixel pixel) {
    return (pixel & 0xff00ff00u) | (pixel >> 16 & 0xffu) | (pixel & 0xffu) << 16;
}

}  // namespace veltrane::raster
