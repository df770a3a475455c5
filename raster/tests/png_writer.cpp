/*
 * Saves a pixel span as an RGBA PNG through libpng's simplified write calls, creating the output
 * folder first.
 */
#include "raster/tests/png_writer.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace veltrane::raster::testing {

std::string write_png(const std::string& name, std::span<const Pixel> pixels, std::uint64_t width,
                      std::uint64_t height) {
    if (pixels.size() != width * height) return {};
    const std::filesystem::path folder = std::filesystem::path(VELTRANE_BINARY_DIR) / "raster";
    std::error_code error;
    // The error is not examined: if the folder is missing, the write below fails and gives the
    // empty path.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / name).string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Row stride 0 means tightly packed rows.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) return {};
    return path;
}

}  // namespace veltrane::raster::testing
