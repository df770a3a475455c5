/*
 * Prepares copies of a frame for drawing by two renderers and maps the pixels of mirrored frames
 * back. The preparing functions take the frame by value and return it changed, so they can be
 * chained. A frame mirrored by transformed needs its pixels passed to untransformed with the same
 * transform and size; both ask the same two axis predicates, so they agree on which axes flip.
 */
#include "raster/llvmpipe/comparison_frame.h"

#include <cmath>

namespace veltrane::raster::llvmpipe {
namespace {

bool mirrors_x(FrameTransform t) { return t == FrameTransform::flip_x || t == FrameTransform::rotate_180; }
bool mirrors_y(FrameTransform t) { return t == FrameTransform::flip_y || t == FrameTransform::rotate_180; }

}  // namespace

ComparisonFrame snapped_for_comparison(ComparisonFrame frame) {
    for (toolkit::ClippedPrimitive& primitive : frame.primitives) {
        toolkit::Rect& clip = primitive.clip_rect;
        clip = {{std::round(clip.min.x), std::round(clip.min.y)}, {std::round(clip.max.x), std::round(clip.max.y)}};
        for (toolkit::Vertex& v : primitive.mesh.vertices) {
            // Scaling by 256, a power of two, lets the rounded result be held exactly for ordinary
            // coordinates: 10.3 becomes 2637 / 256 = 10.30078125.
            v.pos = {std::round(v.pos.x * 256.0f) / 256.0f, std::round(v.pos.y * 256.0f) / 256.0f};
        }
    }
    for (toolkit::TextureUpdate& update : frame.delta.set) {
        update.options.minification = update.options.magnification;
        update.options.mipmap = toolkit::MipmapMode::None;
    }
    return frame;
}

ComparisonFrame opaque_white(ComparisonFrame frame) {
    constexpr toolkit::Color32 white{255, 255, 255, 255};
    for (toolkit::ClippedPrimitive& primitive : frame.primitives) {
        for (toolkit::Vertex& v : primitive.mesh.vertices) v.color = white;
    }
    for (toolkit::TextureUpdate& update : frame.delta.set) {
        for (toolkit::Color32& texel : update.image.pixels) texel = white;
    }
    return frame;
}

bool samples_linearly(const ComparisonFrame& frame) {
    for (const toolkit::TextureUpdate& update : frame.delta.set) {
        // A single texel gives one colour under either filter, so its filter setting does not
        // count.
        const bool one_texel = update.image.width == 1 && update.image.height == 1;
        if (update.options.magnification == toolkit::TextureFilter::Linear && !one_texel) return true;
    }
    return false;
}

const char* transform_name(FrameTransform transform) {
    switch (transform) {
        case FrameTransform::identity: return "identity";
        case FrameTransform::flip_x: return "flip x";
        case FrameTransform::flip_y: return "flip y";
        case FrameTransform::rotate_180: return "180° rotation";
    }
    return "?";
}

ComparisonFrame transformed(ComparisonFrame frame, FrameTransform transform) {
    const auto width = static_cast<float>(frame.width);
    const auto height = static_cast<float>(frame.height);
    for (toolkit::ClippedPrimitive& primitive : frame.primitives) {
        toolkit::Rect& clip = primitive.clip_rect;
        // Mirroring swaps the edges' roles, keeping min below max: at width 100, a clip from 10 to
        // 30 becomes 70 to 90.
        if (mirrors_x(transform)) clip = {{width - clip.max.x, clip.min.y}, {width - clip.min.x, clip.max.y}};
        // Reads the clip as the x step left it, so rotate_180 gets both mirrors.
        if (mirrors_y(transform)) clip = {{clip.min.x, height - clip.max.y}, {clip.max.x, height - clip.min.y}};
        for (toolkit::Vertex& v : primitive.mesh.vertices) {
            if (mirrors_x(transform)) v.pos.x = width - v.pos.x;
            if (mirrors_y(transform)) v.pos.y = height - v.pos.y;
        }
    }
    return frame;
}

std::vector<Pixel> untransformed(const std::vector<Pixel>& pixels, std::uint32_t width, std::uint32_t height,
                                 FrameTransform transform) {
    // A buffer of the wrong size gives an empty result before anything is indexed; widening first
    // keeps the product from wrapping at 32 bits.
    if (pixels.size() != std::size_t{width} * height) return {};
    std::vector<Pixel> result(pixels.size());
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t from_y = mirrors_y(transform) ? height - 1 - y : y;
        for (std::uint32_t x = 0; x < width; ++x) {
            // Positions mirror as width - x, but pixel indices need the extra - 1: at width 100,
            // centre 0.5 lands on 99.5, which is pixel 99.
            const std::uint32_t from_x = mirrors_x(transform) ? width - 1 - x : x;
            result[std::size_t{y} * width + x] = pixels[std::size_t{from_y} * width + from_x];
        }
    }
    return result;
}

}  // namespace veltrane::raster::llvmpipe
