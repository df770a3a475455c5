#include "ui_kit/images/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace veltrane::ui_kit {
namespace {

struct ByteSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Failures are reported through the result, never printed; warnings of damaged ancillary chunks are of no
// use to anyone here.
[[noreturn]] void jump_on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore_warning(png_structp, png_const_charp) {}

// Owns libpng's read state so that every path out, the error jump included, frees it.
class PngReadState {
public:
    PngReadState() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_on_error, ignore_warning);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngReadState() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    bool valid() const { return png_ != nullptr && info_ != nullptr; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

PngReadError check_header(png_structp png, png_infop info, const PngReadRules& rules) {
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (width > rules.max_side || height > rules.max_side || uint64_t{width} * height > rules.max_pixels) {
        return PngReadError::too_large;
    }
    const int colour_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (rules.source_rgba_only && (colour_type != PNG_COLOR_TYPE_RGBA || depth != 8)) {
        return PngReadError::unsupported_format;
    }
    if (rules.top_rows != 0 && rules.top_rows > height) return PngReadError::rows_out_of_range;
    if (rules.top_rows != 0 && png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        return PngReadError::interlaced_rows;
    }
    return PngReadError::none;
}

// The decode proper, apart from any object with a destructor: libpng leaves it by a long jump on errors.
// `pixels` is sized here before the jump point and only filled after it.
PngReadError decode(png_structp png, png_infop info, ByteSource* source, const PngReadRules& rules,
                    std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& rows, int& channels) {
    if (setjmp(png_jmpbuf(png))) return PngReadError::unreadable;
    png_set_read_fn(png, source, read_from_memory);
    png_set_user_limits(png, rules.max_side, rules.max_side);
    png_set_chunk_malloc_max(png, png_decoder_memory_limit);
    png_read_info(png, info);
    if (const PngReadError error = check_header(png, info, rules); error != PngReadError::none) return error;
    png_set_expand(png);  // palettes to RGB, low bit depths to 8, transparency chunks to alpha
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int colour_type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 ||
        (colour_type != PNG_COLOR_TYPE_RGB && colour_type != PNG_COLOR_TYPE_RGBA)) {
        return PngReadError::unsupported_format;
    }
    width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    rows = rules.top_rows != 0 ? rules.top_rows : height;
    channels = colour_type == PNG_COLOR_TYPE_RGBA ? 4 : 3;
    const size_t row_bytes = size_t{width} * channels;
    if (png_get_rowbytes(png, info) != row_bytes) return PngReadError::unsupported_format;
    pixels.resize(row_bytes * rows);
    // Interlaced images are only read whole (top rows refuse them), pass by pass over the same rows.
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < rows; ++y) png_read_row(png, pixels.data() + row_bytes * y, nullptr);
    }
    return PngReadError::none;
}

}  // namespace

PngReadResult read_png(std::span<const uint8_t> bytes, const PngReadRules& rules) {
    PngReadResult result;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        result.error = PngReadError::unreadable;
        return result;
    }
    PngReadState state;
    if (!state.valid()) {
        result.error = PngReadError::unreadable;
        return result;
    }
    ByteSource source{bytes.data(), bytes.size(), 0};
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t rows = 0;
    int channels = 0;
    result.error = decode(state.png(), state.info(), &source, rules, pixels, width, rows, channels);
    if (!result.ok()) return result;

    result.image.width = width;
    result.image.height = rows;
    result.image.pixels.reserve(size_t{width} * rows);
    for (size_t at = 0; at < pixels.size(); at += channels) {
        const uint8_t* p = &pixels[at];
        result.image.pixels.push_back(channels == 4 ? toolkit::Color32::from_unmultiplied(p[0], p[1], p[2], p[3])
                                                    : toolkit::Color32::from_rgb(p[0], p[1], p[2]));
    }
    return result;
}

}  // namespace veltrane::ui_kit
