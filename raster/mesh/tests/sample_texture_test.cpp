/*
 * Pins down what sample_texture returns for nearest and linear filtering under the three wrap
 * modes, and how unit_to_byte rounds. Small textures are built through make_texture, mostly with
 * texels that encode their own column and row, so an expected colour names the texel that must be
 * read. Hand-computed cases cover edges, NaN and infinity. Random coordinates then compare option
 * sets with each other, hold linear samples within the range of the texels that texels_read works
 * out independently, and check that threads sharing a texture get the single-threaded results.
 */
#include "raster/mesh/sample_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "raster/color/unit_to_byte.h"

namespace veltrane::raster {
namespace {

constexpr float sample_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float sample_inf = std::numeric_limits<float>::infinity();

// Unscoped with a byte as underlying type, so the values convert implicitly to the byte parameters
// and option fields used below.
enum Filter : std::uint8_t { nearest = 0, linear = 1 };
enum Wrap : std::uint8_t { clamp = 0, repeat = 1, mirror = 2 };
// Each mode sits at the index equal to its own value, so the "wrap" number in the failure messages
// further down is also the enum value.
constexpr Wrap all_wraps[] = {clamp, repeat, mirror};

// Fills the size-dependent fields by hand, and they must agree with each other. The caller has to
// pass width × height texels in row-major order, with both sizes at least 1.
CachedTexture make_texture(std::uint64_t width, std::uint64_t height, std::vector<Pixel> pixels,
                           TextureOptions options) {
    CachedTexture texture;
    texture.pixels = std::move(pixels);
    texture.width = width;
    texture.height = height;
    texture.width_f = static_cast<float>(width);
    texture.height_f = static_cast<float>(height);
    texture.options = options;
    // Read from the member because the parameter has been moved from by now. at() throws on an
    // empty texel list.
    texture.first_texel = texture.pixels.at(0);
    // The highest valid column index, one less than the width.
    texture.max_x = static_cast<std::int32_t>(width - 1);
    texture.max_y = static_cast<std::int32_t>(height - 1);
    return texture;
}

// 4 × 4 texels whose bytes name their place: (column × 16 + row × 64 + 3, column, row, 255 - column).
CachedTexture labelled(std::uint8_t filter, std::uint8_t wrap) {
    std::vector<Pixel> pixels;
    for (std::uint8_t row = 0; row < 4; ++row) {
        for (std::uint8_t column = 0; column < 4; ++column) {
            // The largest first byte is 3 × 16 + 3 × 64 + 3 = 243, so nothing overflows and the 16
            // texels all differ. Column 2, row 1 gives (99, 2, 1, 253).
            pixels.push_back(pixel_from_bytes(column * 16 + row * 64 + 3, column, row, 255 - column));
        }
    }
    return make_texture(4, 4, pixels, {filter, 0, wrap, 0});
}

// Must use the same formula as labelled(), since the expected colours below are compared with its
// texels.
Pixel label(int column, int row) { return pixel_from_bytes(column * 16 + row * 64 + 3, column, row, 255 - column); }

// Linear sampling places a coordinate at u × 4 - 0.5 and blends the texels on both sides. At u =
// 2.5 / 4 that is exactly 2, so column 2 stands alone; at 0.05 it is -0.3, so columns -1 and 0 are
// read and clamp or mirror turns both into 0. NaN gives index 0 with nearest but a zero pixel with
// linear. Infinity becomes NaN under repeat and mirror, while clamp pins it to an edge.
TEST(SampleTexture, EdgeCases) {
    const struct {
        const char* what;
        std::uint8_t filter;
        std::uint8_t wrap;
        float u;
        float v;
        Pixel expected;
    } cases[] = {
        {"linear clamp at (0, 0): first texel", linear, clamp, 0.0f, 0.0f, label(0, 0)},
        {"linear clamp at (-0, 0): first texel", linear, clamp, -0.0f, 0.0f, label(0, 0)},
        {"linear mirror at (0, 0): first texel", linear, mirror, 0.0f, -0.0f, label(0, 0)},
        {"nearest clamp at (0, 0)", nearest, clamp, 0.0f, 0.0f, label(0, 0)},
        {"nearest repeat at (0, 0)", nearest, repeat, 0.0f, 0.0f, label(0, 0)},
        {"nearest mirror at (0, 0)", nearest, mirror, 0.0f, 0.0f, label(0, 0)},
        {"linear clamp just off (0, 0): the full path agrees", linear, clamp, 1e-30f, 1e-30f, label(0, 0)},
        {"linear mirror just off (0, 0)", linear, mirror, 1e-30f, 1e-30f, label(0, 0)},
        {"linear at a texel centre", linear, clamp, 2.5f / 4, 1.5f / 4, label(2, 1)},
        {"linear repeat at a texel centre", linear, repeat, 0.5f / 4, 3.5f / 4, label(0, 3)},
        {"linear mirror at a texel centre", linear, mirror, 3.5f / 4, 0.5f / 4, label(3, 0)},
        {"nearest clamp at u = 1: last column", nearest, clamp, 1.0f, 0.3f, label(3, 1)},
        {"nearest clamp beyond the texture", nearest, clamp, 7.0f, -3.0f, label(3, 0)},
        {"nearest repeat at -0.25 is 0.75", nearest, repeat, -0.25f, 0.3f, label(3, 1)},
        {"nearest repeat at 1.0 is 0.0", nearest, repeat, 1.0f, 0.3f, label(0, 1)},
        {"nearest mirror at 1.25 is 0.75", nearest, mirror, 1.25f, 0.3f, label(3, 1)},
        {"nearest mirror at -0.25 is 0.25", nearest, mirror, -0.25f, 0.3f, label(1, 1)},
        {"nearest mirror at 2.0 is 0.0", nearest, mirror, 2.0f, 0.3f, label(0, 1)},
        {"linear mirror: x0 = -1 uses column 0", linear, mirror, 0.05f, 0.625f, label(0, 2)},
        {"linear mirror: x1 = 4 uses column 3", linear, mirror, 0.95f, 0.625f, label(3, 2)},
        {"linear clamp: x0 = -1 uses column 0", linear, clamp, 0.05f, 0.625f, label(0, 2)},
        {"NaN u, linear clamp: zero", linear, clamp, sample_nan, 0.625f, 0},
        {"NaN u, linear repeat: zero", linear, repeat, sample_nan, 0.625f, 0},
        {"NaN v, linear mirror: zero", linear, mirror, 0.625f, sample_nan, 0},
        {"NaN u, nearest: column 0", nearest, clamp, sample_nan, 0.625f, label(0, 2)},
        {"NaN u, nearest repeat: column 0", nearest, repeat, sample_nan, 0.625f, label(0, 2)},
        {"NaN v, nearest mirror: row 0", nearest, mirror, 0.625f, sample_nan, label(2, 0)},
        {"+inf clamps to the last column", nearest, clamp, sample_inf, 0.625f, label(3, 2)},
        {"-inf clamps to the first column", linear, clamp, -sample_inf, 0.625f, label(0, 2)},
        {"inf under repeat is NaN: column 0", nearest, repeat, sample_inf, 0.625f, label(0, 2)},
        {"inf under mirror is NaN: column 0", nearest, mirror, -sample_inf, 0.625f, label(0, 2)},
        {"inf under linear repeat is NaN: zero", linear, repeat, sample_inf, 0.625f, 0},
        {"inf under linear mirror is NaN: zero", linear, mirror, 0.625f, -sample_inf, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sample_texture(labelled(c.filter, c.wrap), c.u, c.v), c.expected)
            << c.what << ": got " << std::hex << sample_texture(labelled(c.filter, c.wrap), c.u, c.v);
    }
}

// At u = 0 the position is 0 × 3 - 0.5 = -0.5, halfway between column -1, which wraps to 2, and
// column 0. The rows behave alike, so each corner weighs a quarter: channel 0 is (4 + 40 + 20 +
// 40) / 4 = 26.
TEST(SampleTexture, LinearRepeatAtOriginBlendsTheFourCorners) {
    // Corners 3 × 2: (0, 0), (2, 0), (0, 1), (2, 1). Their channel means are 26, 3, 50 and 255.
    const Pixel corners[] = {pixel_from_bytes(4, 0, 200, 255), pixel_from_bytes(40, 0, 0, 255),
                             pixel_from_bytes(20, 12, 0, 255), pixel_from_bytes(40, 0, 0, 255)};
    // White texels in the column that must not be read: any weight on them would raise the colour
    // channels.
    const Pixel middle = pixel_from_bytes(255, 255, 255, 255);
    const CachedTexture texture =
        make_texture(3, 2, {corners[0], middle, corners[1], corners[2], middle, corners[3]}, {linear, 0, repeat, 0});
    EXPECT_EQ(sample_texture(texture, 0.0f, 0.0f), pixel_from_bytes(26, 3, 50, 255));
    // Under repeat v = 1 is the same place as v = 0, and negative zero must act like zero.
    EXPECT_EQ(sample_texture(texture, -0.0f, 1.0f), pixel_from_bytes(26, 3, 50, 255));
}

// Because each channel is lit in a single texel, the output bytes show the four weights directly:
// 0.125 × 255 = 31.875 rounds to 32 and 0.375 × 255 = 95.625 to 96.
TEST(SampleTexture, EachTexelGetsItsOwnWeight) {
    // Channel k is 255 in one texel only: channel 0 in (1, 0), 1 in (0, 1), 2 in (1, 1), 3 in (0, 0).
    const CachedTexture texture = make_texture(2, 2,
                                               {pixel_from_bytes(0, 0, 0, 255), pixel_from_bytes(255, 0, 0, 0),
                                                pixel_from_bytes(0, 255, 0, 0), pixel_from_bytes(0, 0, 255, 0)},
                                               {linear, 0, clamp, 0});
    // fx = 0.25, fy = 0.5: weights 0.375 for (0, 0), 0.125 for (1, 0), 0.375 for (0, 1), 0.125 for (1, 1).
    EXPECT_EQ(sample_texture(texture, 0.375f, 0.5f), pixel_from_bytes(32, 96, 32, 96));
}

TEST(SampleTexture, RoundsChannelSumsHalfUp) {
    // Two texels, 0 and 255 in every channel: halfway between their centres the sum is exactly 0.5.
    const CachedTexture texture =
        make_texture(2, 1, {pixel_from_bytes(0, 0, 0, 0), pixel_from_bytes(255, 255, 255, 255)}, {linear, 0, clamp, 0});
    // u gives 0.5 × 2 - 0.5 = 0.5, an even blend, and 0.5 × 255 = 127.5 must go up to 128. In the
    // single row v lands exactly on the texel centre.
    EXPECT_EQ(sample_texture(texture, 0.5f, 0.5f), pixel_from_bytes(128, 128, 128, 128));

    // Calls the conversion directly for inputs beyond a blend of valid bytes: values below 0 and
    // NaN give 0, values above 1 give 255.
    const struct {
        float s;
        std::uint8_t byte;
    } cases[] = {{0.5f, 128}, {127.4f / 255, 127}, {-0.1f, 0},  {-sample_inf, 0},  {1.1f, 255},     {sample_inf, 255},
                 {sample_nan, 0},    {0.0f, 0},           {1.0f, 255}, {-0.0f, 0}, {1.0f / 255, 1}, {254.5f / 255, 255}};
    for (const auto& c : cases) EXPECT_EQ(unit_to_byte(c.s), c.byte) << c.s;
}

// Sampling may depend on the magnification and wrap fields alone. The magnification values 2 and
// 255 must act like linear, and changing the second or fourth option must leave the result as it
// was.
TEST(SampleTexture, OnlyMagnificationAndWrapCount) {
    std::mt19937 random(29);
    std::uniform_real_distribution<float> coordinate(-2.0f, 3.0f);
    for (Wrap wrap : all_wraps) {
        const CachedTexture plain = labelled(linear, wrap);
        for (int i = 0; i < 200; ++i) {
            const float u = coordinate(random);
            const float v = coordinate(random);
            const Pixel expected = sample_texture(plain, u, v);
            for (TextureOptions options :
                 {TextureOptions{2, 0, wrap, 0}, TextureOptions{255, 0, wrap, 0}, TextureOptions{1, 0, wrap, 1},
                  TextureOptions{1, 1, wrap, 0}, TextureOptions{1, 7, wrap, 9}}) {
                // A copy, so that the reference texture keeps its options for the next set.
                CachedTexture texture = plain;
                texture.options = options;
                ASSERT_EQ(sample_texture(texture, u, v), expected) << int{options.magnification};
            }
            // The same check from the other side: minification and mipmap settings must not turn
            // nearest sampling into a blend.
            CachedTexture minified = labelled(nearest, wrap);
            minified.options.minification = 1;
            minified.options.mipmap_mode = 1;
            ASSERT_EQ(sample_texture(minified, u, v), sample_texture(labelled(nearest, wrap), u, v));
        }
    }
}

// The four texels a linear sample reads, worked out here from the wrap rules: columns c0, c1, rows r0, r1.
std::array<Pixel, 4> texels_read(const CachedTexture& t, float u, float v) {
    // Folds the coordinate into 0 to 1 before it is scaled. Repeat turns -0.25 into 0.75; mirror
    // has a period of 2 and turns 1.25 into 0.75.
    const auto wrapped = [&](float c) {
        switch (t.options.wrap_mode) {
            case repeat:
                return c - std::floor(c);
            case mirror: {
                const float m = c - 2.0f * std::floor(c / 2.0f);
                return m > 1.0f ? 2.0f - m : m;
            }
            default:
                return std::fmin(std::fmax(c, 0.0f), 1.0f);
        }
    };
    // A folded coordinate can still lead one texel outside, through the half-texel shift at the
    // low end or the +1 neighbour at the high end, so the indices are wrapped as well.
    const auto index = [&](long long i, long long n) {
        switch (t.options.wrap_mode) {
            case repeat:
                // The remainder of a negative number is negative or zero in C++, hence the added
                // n: for i = -1 and n = 4 it is -1, which becomes 3.
                return ((i % n) + n) % n;
            case mirror: {
                // Mirrored indices repeat every 2n, and the second half runs backwards. With n =
                // 4, index -1 becomes 7 and then 0, and index 4 becomes 3, so the edge texel is
                // doubled.
                const long long r = ((i % (2 * n)) + 2 * n) % (2 * n);
                return std::min(r, 2 * n - 1 - r);
            }
            default:
                return std::clamp(i, 0LL, n - 1);
        }
    };
    // u and v must be finite, as converting NaN to an integer is undefined. The arithmetic stays
    // in float, because a wider type can floor to a different column close to a texel centre.
    const auto x0 = static_cast<long long>(std::floor(wrapped(u) * t.width_f - 0.5f));
    const auto y0 = static_cast<long long>(std::floor(wrapped(v) * t.height_f - 0.5f));
    // Signed copies of the sizes, so that index -1 stays negative in the remainders and the clamp.
    const auto w = static_cast<long long>(t.width);
    const auto h = static_cast<long long>(t.height);
    const auto at = [&](long long x, long long y) { return t.pixels[index(y, h) * w + index(x, w)]; };
    return {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
}

// A blend with non-negative weights that add up to 1 cannot leave the range of its inputs. Where
// all four texels agree in a channel, the bounds meet and the sample must equal that byte exactly.
TEST(SampleTexture, LinearSamplesStayWithinTheTexelsRead) {
    std::mt19937 random(0x5eed0121u);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    for (int t = 0; t < 300; ++t) {
        // Sizes from 1 to 9 include textures one texel wide or high, where both neighbours wrap to
        // the same texel.
        const std::uint64_t width = 1 + random() % 9;
        const std::uint64_t height = 1 + random() % 9;
        std::vector<Pixel> pixels(width * height);
        for (Pixel& p : pixels) p = static_cast<Pixel>(random());
        const CachedTexture texture = make_texture(width, height, pixels, {linear, 0, all_wraps[t % 3], 0});
        for (int i = 0; i < 100; ++i) {
            const float u = coordinate(random);
            const float v = coordinate(random);
            const Pixel sample = sample_texture(texture, u, v);
            // A repeated call must give the same pixel, so no result may depend on earlier
            // samples.
            ASSERT_EQ(sample_texture(texture, u, v), sample);
            const std::array<Pixel, 4> read = texels_read(texture, u, v);
            for (int channel = 0; channel < 4; ++channel) {
                // Starting from the opposite extremes lets the first texel set both bounds.
                std::uint8_t lo = 255;
                std::uint8_t hi = 0;
                for (Pixel p : read) {
                    lo = std::min(lo, pixel_byte(p, channel));
                    hi = std::max(hi, pixel_byte(p, channel));
                }
                ASSERT_GE(pixel_byte(sample, channel), lo)
                    << width << " × " << height << " wrap " << t % 3 << " at " << u << ", " << v;
                ASSERT_LE(pixel_byte(sample, channel), hi)
                    << width << " × " << height << " wrap " << t % 3 << " at " << u << ", " << v;
            }
        }
    }
}

// The expected pixels are computed on one thread first. Four threads then sample the same const
// texture at the same coordinates, each adding to its own vector.
TEST(SampleTexture, ThreadsShareOneTexture) {
    const CachedTexture texture = labelled(linear, mirror);
    std::vector<float> coordinates;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.0f, 3.0f);
    for (int i = 0; i < 4000; ++i) coordinates.push_back(coordinate(random));
    std::vector<Pixel> expected;
    for (std::size_t i = 0; i + 1 < coordinates.size(); ++i) {
        expected.push_back(sample_texture(texture, coordinates[i], coordinates[i + 1]));
    }
    // Sized before any thread starts, so the elements stay in place while the threads hold
    // references to them.
    std::vector<std::vector<Pixel>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        // The capture refers to the vector element behind result, not to the loop variable, so it
        // remains valid after the loop moves on.
        threads.emplace_back([&] {
            for (std::size_t i = 0; i + 1 < coordinates.size(); ++i) {
                result.push_back(sample_texture(texture, coordinates[i], coordinates[i + 1]));
            }
        });
    }
    // Joining comes before the comparison, as the results may not be read while threads still
    // append. Destroying a thread that is still joinable would also end the program.
    for (std::thread& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace veltrane::raster
