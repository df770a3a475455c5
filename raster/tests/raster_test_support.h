#pragma once
// Helpers shared by the rasteriser's tests: the instruction levels this processor can run, and a plain
// per-byte reference of the blend formulas that uses exact rounding instead of the shifts under test.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "raster/base/pixel.h"
#include "raster/color/simd_level.h"

namespace veltrane::raster::testing {

// Every level up to the processor's, with a printed note for each level it lacks and for the levels run.
inline std::vector<SimdLevel> levels_under_test(const char* test_name) {
    const SimdLevel detected = detect_simd_level();
    std::vector<SimdLevel> levels;
    std::string ran;
    for (SimdLevel level : {SimdLevel::sse2, SimdLevel::sse41, SimdLevel::avx2}) {
        if (level <= detected) {
            levels.push_back(level);
            ran += ran.empty() ? "" : ", ";
            ran += simd_level_name(level);
        } else {
            std::printf("[ note     ] %s: %s skipped, this processor lacks it\n", test_name,
                        std::string(simd_level_name(level)).c_str());
        }
    }
    std::printf("[ levels   ] %s ran at: %s\n", test_name, ran.c_str());
    return levels;
}

// x / 255 rounded to nearest; 255 is odd, so there are no ties.
constexpr std::uint32_t rounded_div255(std::uint32_t x) { return (2 * x + 255) / 510; }

constexpr std::uint8_t reference_over_byte(std::uint32_t source, std::uint32_t source_alpha,
                                           std::uint32_t destination) {
    return static_cast<std::uint8_t>(std::min(255u, source + rounded_div255(destination * (255 - source_alpha))));
}

constexpr Pixel reference_over(Pixel source, Pixel destination) {
    const Rgba8 s = pixel_bytes(source);
    const Rgba8 d = pixel_bytes(destination);
    return pixel_from_bytes(reference_over_byte(s[0], s[3], d[0]), reference_over_byte(s[1], s[3], d[1]),
                            reference_over_byte(s[2], s[3], d[2]), reference_over_byte(s[3], s[3], d[3]));
}

constexpr Pixel reference_tinted_over(Pixel source, Pixel colour, Pixel destination) {
    Rgba8 product{};
    for (int i = 0; i < 4; ++i) {
        product[i] = static_cast<std::uint8_t>(rounded_div255(std::uint32_t{pixel_byte(source, i)} * pixel_byte(colour, i)));
    }
    return reference_over(pixel_from_rgba(product), destination);
}

// Random pixels of the kinds a UI frame holds: transparent black, opaque, translucent premultiplied, and
// the odd colour with alpha 0 or non-premultiplied bytes that must saturate.
class PixelSource {
  public:
    explicit PixelSource(std::uint32_t seed) : random_(seed) {}

    Pixel any() { return static_cast<Pixel>(random_()); }

    Pixel premultiplied(std::uint8_t alpha) {
        const auto channel = [&] { return static_cast<std::uint8_t>(random_() % (alpha + 1u)); };
        return pixel_from_bytes(channel(), channel(), channel(), alpha);
    }

    Pixel mixed() {
        switch (random_() % 6) {
            case 0: return 0;
            case 1: return premultiplied(255);
            case 2: return pixel_from_bytes(byte(), byte(), byte(), 0);  // colour with alpha 0
            case 3: return any();                                      // not premultiplied
            default: return premultiplied(byte());
        }
    }

    std::vector<Pixel> row(std::size_t length) {
        std::vector<Pixel> pixels(length);
        for (Pixel& p : pixels) p = mixed();
        return pixels;
    }

    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(random_()); }

  private:
    std::mt19937 random_;
};

}  // namespace veltrane::raster::testing
