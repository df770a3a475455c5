/*
 * Converts between PNG data and RGBA pixels through libpng's simplified API, whose png_image must
 * be zeroed and given its version before each use.
 */
#include "toolkit/shell/png_image.h"

#include <png.h>

#include <cstring>

namespace veltrane::toolkit::shell {
namespace {
// Larger icons than this are refused before decoding.
constexpr uint32_t kMaxSide = 4096;
}  // namespace

std::optional<RgbaImage> decode_png(const std::vector<uint8_t>& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
    // Only the header has been read so far, so this caps the buffer below at 4096 * 4096 * 4
    // bytes, 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    // PNG_IMAGE_SIZE depends on the format, so it is set first.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool write_png(const std::string& path, uint32_t width, uint32_t height, const std::vector<Color32>& pixels) {
    // Widening before multiplying matters: 65536 * 65536 would wrap to 0 in 32 bits and match an
    // empty vector.
    if (pixels.size() != static_cast<size_t>(width) * height) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    static_assert(sizeof(Color32) == 4);
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace veltrane::toolkit::shell
