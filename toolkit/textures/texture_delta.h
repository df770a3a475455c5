#pragma once
// Texture changes of one frame, as renderers apply them: whole images, partial updates written into an
// existing image at a position, and ids to free, in that order. A texture that is new or changes size
// is always sent whole before any partial update of it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit {

enum class TextureFilter : uint8_t { Nearest = 0, Linear = 1 };
enum class TextureWrap : uint8_t { ClampToEdge = 0, Repeat = 1, MirroredRepeat = 2 };
enum class MipmapMode : uint8_t { None = 0, Nearest = 1, Linear = 2 };

// Four bytes, in this order: magnification filter, minification filter, wrap mode, mipmap mode.
struct TextureOptions {
    TextureFilter magnification = TextureFilter::Linear;
    TextureFilter minification = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::ClampToEdge;
    MipmapMode mipmap = MipmapMode::None;

    static constexpr TextureOptions linear() { return {}; }
    static constexpr TextureOptions nearest() { return {TextureFilter::Nearest, TextureFilter::Nearest}; }
    friend constexpr bool operator==(const TextureOptions&, const TextureOptions&) = default;
};
static_assert(sizeof(TextureOptions) == 4);

// Premultiplied pixels, row-major.
struct ColorImage {
    uint64_t width = 0;
    uint64_t height = 0;
    std::vector<Color32> pixels;

    static ColorImage filled(uint64_t width, uint64_t height, Color32 color) {
        return {width, height, std::vector<Color32>(width * height, color)};
    }
    friend bool operator==(const ColorImage&, const ColorImage&) = default;
};

struct TextureUpdate {
    TextureId id;
    ColorImage image;
    TextureOptions options;
    std::optional<std::array<uint64_t, 2>> position;  // x, y of a partial update; none: the whole image
};

struct TexturesDelta {
    std::vector<TextureUpdate> set;
    std::vector<TextureId> free;

    bool empty() const { return set.empty() && free.empty(); }
    // Appends a later delta (a frame that was not drawn hands its delta on to the next).
    void append(TexturesDelta later);
};

}  // namespace veltrane::toolkit
