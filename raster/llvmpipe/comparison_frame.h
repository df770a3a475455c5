#pragma once
// One frame drawn by both renderers for comparison, in the toolkit's records at one pixel per point, and
// the ways the comparison prepares it.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/base/pixel.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/textures/texture_delta.h"

namespace veltrane::raster::llvmpipe {

struct ComparisonFrame {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<toolkit::ClippedPrimitive> primitives;
    toolkit::TexturesDelta delta;  // every texture the frame uses, whole
};

// Positions on the 1/256-pixel grid and clips on whole pixels, so that GL's rounding of positions and the
// rasteriser's truncation agree; minification as magnification and no mipmaps, which the rasteriser ignores.
ComparisonFrame snapped_for_comparison(ComparisonFrame frame);

// Every vertex colour and texel opaque white: each pixel shows only whether it is covered.
ComparisonFrame opaque_white(ComparisonFrame frame);

// Whether a texture of more than one texel is filtered linearly.
bool samples_linearly(const ComparisonFrame& frame);

// A mirror of the frame that GL may need to break ties at pixel centres as the rasteriser does.
enum class FrameTransform { identity, flip_x, flip_y, rotate_180 };
inline constexpr FrameTransform all_frame_transforms[] = {FrameTransform::identity, FrameTransform::flip_x,
                                                          FrameTransform::flip_y, FrameTransform::rotate_180};
const char* transform_name(FrameTransform transform);

// The frame's positions and clips mirrored within its width × height.
ComparisonFrame transformed(ComparisonFrame frame, FrameTransform transform);
// Pixels of a mirrored frame put back where they belong (every transform is its own inverse).
std::vector<Pixel> untransformed(const std::vector<Pixel>& pixels, std::uint32_t width, std::uint32_t height,
                                 FrameTransform transform);

}  // namespace veltrane::raster::llvmpipe
