#include "raster/mesh/sample_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/numbers.h"
#include "raster/base/raster_assert.h"
#include "raster/color/unit_to_byte.h"
#include "raster/mesh/span_pixels.h"

namespace veltrane::raster {
namespace {

enum class Wrap { clamp_to_edge, repeat, mirrored_repeat };

// Unknown wrap bytes sample like clamp to edge, which never reads outside the texture.
Wrap wrap_mode(const TextureOptions& options) {
    switch (options.wrap_mode) {
        case 1:
            return Wrap::repeat;
        case 2:
            return Wrap::mirrored_repeat;
        default:
            return Wrap::clamp_to_edge;
    }
}

bool is_linear(const TextureOptions& options) { return options.magnification != 0; }

// The coordinate in [0, 1] after wrapping; NaN stays NaN, and an infinity becomes NaN under the
// repeating modes (its remainder is NaN).
float wrap_coordinate(float t, Wrap wrap) {
    switch (wrap) {
        case Wrap::repeat: {
            const float f = std::fmod(t, 1.0f);
            return f < 0.0f ? f + 1.0f : f;
        }
        case Wrap::mirrored_repeat: {
            float m = std::fmod(t, 2.0f);
            if (m < 0.0f) m += 2.0f;
            return m > 1.0f ? 2.0f - m : m;
        }
        case Wrap::clamp_to_edge:
            break;
    }
    return std::min(std::max(t, 0.0f), 1.0f);  // in this order, NaN passes through
}

// A texel index of a linear sample (which may lie one past either edge) mapped into 0 … n - 1.
std::int64_t wrap_index(std::int32_t i, std::int64_t n, Wrap wrap) {
    switch (wrap) {
        case Wrap::repeat: {
            const std::int64_t r = i % n;
            return r < 0 ? r + n : r;
        }
        case Wrap::mirrored_repeat: {
            const std::int64_t period = 2 * n;
            std::int64_t r = i % period;
            if (r < 0) r += period;
            return std::min(r, period - 1 - r);  // the edge texels repeat once at each mirror
        }
        case Wrap::clamp_to_edge:
            break;
    }
    return std::clamp<std::int64_t>(i, 0, n - 1);
}

Pixel texel_at(const CachedTexture& texture, std::uint64_t column, std::uint64_t row) {
    const std::uint64_t index = row * texture.width + column;
    VELTRANE_RASTER_INDEX_CHECK(index < texture.pixels.size());
    return texture.pixels[index];
}

Pixel sample_nearest(const CachedTexture& texture, float x, float y) {
    const std::int32_t column = std::clamp(saturating_cast<std::int32_t>(x), 0, texture.max_x);
    const std::int32_t row = std::clamp(saturating_cast<std::int32_t>(y), 0, texture.max_y);
    return texel_at(texture, static_cast<std::uint64_t>(column), static_cast<std::uint64_t>(row));
}

// x1 = x0 + 1, wrapping like the 32-bit integer it is.
std::int32_t next_index(std::int32_t i) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(i) + 1u); }

Pixel sample_linear(const CachedTexture& texture, float x, float y, Wrap wrap) {
    x = x - 0.5f;  // texel centres lie at whole numbers plus one half
    y = y - 0.5f;
    const std::int32_t x0 = saturating_cast<std::int32_t>(std::floor(x));
    const std::int32_t y0 = saturating_cast<std::int32_t>(std::floor(y));
    const auto width = static_cast<std::int64_t>(texture.width);
    const auto height = static_cast<std::int64_t>(texture.height);
    const auto c0 = static_cast<std::uint64_t>(wrap_index(x0, width, wrap));
    const auto c1 = static_cast<std::uint64_t>(wrap_index(next_index(x0), width, wrap));
    const auto r0 = static_cast<std::uint64_t>(wrap_index(y0, height, wrap));
    const auto r1 = static_cast<std::uint64_t>(wrap_index(next_index(y0), height, wrap));

    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const Pixel t00 = texel_at(texture, c0, r0);
    if (fx == 0.0f && fy == 0.0f) return t00;
    const Pixel t10 = texel_at(texture, c1, r0);
    const Pixel t01 = texel_at(texture, c0, r1);
    const Pixel t11 = texel_at(texture, c1, r1);

    const float w00 = (1.0f - fx) * (1.0f - fy);
    const float w01 = (1.0f - fx) * fy;
    const float w10 = fx * (1.0f - fy);
    const float w11 = fx * fy;
    Pixel out = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const float s = ((w00 * unit_of_byte[pixel_byte(t00, channel)] + w01 * unit_of_byte[pixel_byte(t01, channel)]) +
                         w10 * unit_of_byte[pixel_byte(t10, channel)]) +
                        w11 * unit_of_byte[pixel_byte(t11, channel)];
        out |= Pixel{unit_to_byte(s)} << (8 * channel);
    }
    return out;
}

}  // namespace

Pixel sample_texture(const CachedTexture& texture, float u, float v) {
    const Wrap wrap = wrap_mode(texture.options);
    const bool linear = is_linear(texture.options);
    // (0, 0) is the first texel in every mode but linear repeat, which blends in the opposite edges.
    if (u == 0.0f && v == 0.0f && !(wrap == Wrap::repeat && linear)) return texture.first_texel;

    const float x = wrap_coordinate(u, wrap) * texture.width_f;
    const float y = wrap_coordinate(v, wrap) * texture.height_f;
    return linear ? sample_linear(texture, x, y, wrap) : sample_nearest(texture, x, y);
}

}  // namespace veltrane::raster
