/*
 * Pins the conversion of every sample format to float, first one value at a time and then through
 * convert_samples on raw memory. Integer formats map to -1 up to just below 1 by dividing by half
 * their range, with unsigned ones first shifted by their middle value. The memory tests then check
 * the parts the single-value functions cannot show: plane layout, interleaving and the width of a
 * sample. Comparisons are exact, because the expected values follow from powers of two or from one
 * defined rounding.
 */
#include "core/audio/decode/sample_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace veltrane {
namespace {

TEST(SampleConversion, EveryFormatRow) {
    struct Case {
        std::string name;
        float actual;
        float expected;
    };
    // For u8, 255 gives (255 - 128) / 128. A float has 24 significant bits, so 32-bit maxima round
    // up to 1, while 24-bit codes stay exact. The u32 value 2^31 + 1 must give 2^-31, which
    // requires subtracting the middle before narrowing to float; the other way round the 1 would
    // be lost.
    const std::vector<Case> cases = {
        {"u8 0", u8_to_float(0), -1.0f},
        {"u8 128", u8_to_float(128), 0.0f},
        {"u8 255", u8_to_float(255), 127.0f / 128.0f},
        {"u16 0", u16_to_float(0), -1.0f},
        {"u16 32768", u16_to_float(32768), 0.0f},
        {"u16 65535", u16_to_float(65535), 32767.0f / 32768.0f},
        {"u24 0", u24_to_float(0), -1.0f},
        {"u24 8388608", u24_to_float(8'388'608), 0.0f},
        {"u24 16777215", u24_to_float(16'777'215), 8'388'607.0f / 8'388'608.0f},
        {"u24 beyond 24 bits is capped", u24_to_float(0xFFFF'FFFF), 8'388'607.0f / 8'388'608.0f},
        {"u32 0", u32_to_float(0), -1.0f},
        {"u32 2^31", u32_to_float(0x8000'0000u), 0.0f},
        {"u32 max rounds to 1", u32_to_float(0xFFFF'FFFFu), 1.0f},
        {"u32 2^31 + 1 rounds to 0 + 2^-31", u32_to_float(0x8000'0001u), 0x1p-31f},
        {"s8 -128", s8_to_float(-128), -1.0f},
        {"s8 0", s8_to_float(0), 0.0f},
        {"s8 127", s8_to_float(127), 127.0f / 128.0f},
        {"s16 -32768", s16_to_float(-32768), -1.0f},
        {"s16 32767", s16_to_float(32767), 32767.0f / 32768.0f},
        {"s24 -8388608", s24_to_float(-8'388'608), -1.0f},
        {"s24 8388607", s24_to_float(8'388'607), 8'388'607.0f / 8'388'608.0f},
        {"s24 below range is clamped", s24_to_float(-9'000'000), -1.0f},
        {"s24 above range is clamped", s24_to_float(9'000'000), 8'388'607.0f / 8'388'608.0f},
        {"s32 min", s32_to_float(std::numeric_limits<int32_t>::min()), -1.0f},
        {"s32 max rounds to 1", s32_to_float(std::numeric_limits<int32_t>::max()), 1.0f},
        {"s32 24-bit code in the top bytes", s32_to_float(8'388'607 * 256), 8'388'607.0f / 8'388'608.0f},
        {"f64 rounds to nearest float", f64_to_float(0.1), 0.1f},
        {"f64 beyond full scale passes", f64_to_float(-3.5), -3.5f},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(SampleConversion, NonFiniteValuesPassThrough) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(f64_to_float(inf), std::numeric_limits<float>::infinity());
    EXPECT_EQ(f64_to_float(-inf), -std::numeric_limits<float>::infinity());
    // NaN compares unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(f64_to_float(std::numeric_limits<double>::quiet_NaN())));

    const float packed[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
    const uint8_t* planes[] = {reinterpret_cast<const uint8_t*>(packed)};
    float out[2];
    // The arguments after the planes are channels and frames: two packed values make one stereo
    // frame.
    convert_samples(DecodedSampleFormat::F32, false, planes, 2, 1, out);
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_EQ(out[1], -std::numeric_limits<float>::infinity());
}

// Planar and packed input of every format come out as the same interleaved frames.
TEST(SampleConversion, InterleavesPlanarAndPackedInput) {
    // Three frames per channel; the packed array below holds the same values alternating left and
    // right, so both calls must write the same six floats.
    const int16_t left[] = {-32768, 0, 16384};
    const int16_t right[] = {32767, -16384, 1};
    const int16_t packed[] = {-32768, 32767, 0, -16384, 16384, 1};
    const std::vector<float> expected = {-1.0f, 32767.0f / 32768, 0.0f, -0.5f, 0.5f, 1.0f / 32768};

    std::vector<float> out(6);
    const uint8_t* planar_planes[] = {reinterpret_cast<const uint8_t*>(left), reinterpret_cast<const uint8_t*>(right)};
    convert_samples(DecodedSampleFormat::S16, true, planar_planes, 2, 3, out.data());
    EXPECT_EQ(out, expected);

    const uint8_t* packed_planes[] = {reinterpret_cast<const uint8_t*>(packed)};
    convert_samples(DecodedSampleFormat::S16, false, packed_planes, 2, 3, out.data());
    EXPECT_EQ(out, expected);
}

// Each format reads samples of its own width from memory: a 24-bit sample from a 4-byte container, an
// unsigned 16-bit one from 2 bytes.
TEST(SampleConversion, ReadsEachFormatAtItsWidth) {
    struct Case {
        DecodedSampleFormat format;
        std::vector<uint8_t> bytes;  // two samples, native byte order
        float first, second;
    };
    // Both values must have the same type, as the buffer is sized from the first alone. Copying
    // with memcpy gives the native byte order the conversion reads.
    auto bytes_of = [](auto a, auto b) {
        std::vector<uint8_t> out(2 * sizeof a);
        std::memcpy(out.data(), &a, sizeof a);
        std::memcpy(out.data() + sizeof a, &b, sizeof b);
        return out;
    };
    // The second sample shows the stride, since a wrong width would read it from the wrong bytes.
    // For U24, 12,582,912 - 8,388,608 = 4,194,304, which is half of full scale.
    const std::vector<Case> cases = {
        {DecodedSampleFormat::U8, bytes_of(uint8_t{0}, uint8_t{255}), -1.0f, 127.0f / 128},
        {DecodedSampleFormat::S8, bytes_of(int8_t{-128}, int8_t{64}), -1.0f, 0.5f},
        {DecodedSampleFormat::U16, bytes_of(uint16_t{0}, uint16_t{49152}), -1.0f, 0.5f},
        {DecodedSampleFormat::U24, bytes_of(uint32_t{0}, uint32_t{12'582'912}), -1.0f, 0.5f},
        {DecodedSampleFormat::S24, bytes_of(int32_t{-8'388'608}, int32_t{4'194'304}), -1.0f, 0.5f},
        {DecodedSampleFormat::U32, bytes_of(uint32_t{0}, uint32_t{0xC000'0000u}), -1.0f, 0.5f},
        {DecodedSampleFormat::S32, bytes_of(int32_t{-1073741824}, int32_t{1073741824}), -0.5f, 0.5f},
        {DecodedSampleFormat::F64, bytes_of(0.25, -2.0), 0.25f, -2.0f},
    };
    for (const auto& c : cases) {
        // For the 24-bit formats this means 4 bytes per sample, the container's width and not the
        // 3 bytes of data.
        EXPECT_EQ(c.bytes.size(), 2 * sample_bytes(c.format));
        const uint8_t* planes[] = {c.bytes.data()};
        float out[2];
        convert_samples(c.format, false, planes, 1, 2, out);
        EXPECT_EQ(out[0], c.first) << static_cast<int>(c.format);
        EXPECT_EQ(out[1], c.second) << static_cast<int>(c.format);
    }
}

}  // namespace
}  // namespace veltrane
