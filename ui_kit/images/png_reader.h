#pragma once
// The kit's reader of PNG images carried in the program (the product mark and the image atlases). Its input
// is treated as outside input: the size limits are checked on the header before any pixel is decoded, the
// decoder's memory is capped, and a damaged or hostile file gives an error, never a crash.

#include <cstdint>
#include <span>

#include "toolkit/textures/texture_delta.h"

namespace veltrane::ui_kit {

struct PngReadRules {
    uint32_t max_side = 4096;          // widest and tallest image accepted, in pixels
    uint64_t max_pixels = 4'194'304;   // width × height accepted
    bool source_rgba_only = false;     // accept only files stored as 8-bit RGBA; otherwise 8-bit RGB too,
                                       // with palettes and bit depths below 8 expanded
    uint32_t top_rows = 0;             // 0: the whole image; otherwise exactly these rows from the top
};

// The decoder's memory cap, per chunk and for its own buffers.
inline constexpr uint64_t png_decoder_memory_limit = 64ull * 1024 * 1024;

enum class PngReadError {
    none,
    unreadable,          // not a PNG, truncated, a bad checksum or a decoder error
    too_large,           // a side or the pixel count beyond the rules
    unsupported_format,  // grey, 16-bit, or not RGBA where only RGBA is accepted
    rows_out_of_range,   // top rows of 0 … height not met
    interlaced_rows,     // top rows asked of an interlaced file
};

struct PngReadResult {
    toolkit::ColorImage image;  // premultiplied; width × top rows when only the top rows were read
    PngReadError error = PngReadError::none;
    bool ok() const { return error == PngReadError::none; }
};

PngReadResult read_png(std::span<const uint8_t> bytes, const PngReadRules& rules);

}  // namespace veltrane::ui_kit
