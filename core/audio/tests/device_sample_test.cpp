/*
 * Pins down how float samples become the sample types of an audio device: the handling of
 * nonfinite and oversized values, the end points of the integer formats and the value that stands
 * for silence.
 */
#include "core/audio/device_sample.h"

#include <gtest/gtest.h>

#include <limits>

namespace veltrane {
namespace {

// Negative infinity becomes 0 like a NaN, not -1; only finite values clamp to full scale.
TEST(DeviceSample, ValuesAreMadeSafeBeforeConversion) {
    EXPECT_EQ(device_safe(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(device_safe(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(device_safe(1.5f), 1.0f);
    EXPECT_EQ(device_safe(-7.0f), -1.0f);
    EXPECT_EQ(device_safe(0.25f), 0.25f);
}

TEST(DeviceSample, SignedFormatsTruncateAndSaturate) {
    EXPECT_EQ(to_device_sample<int16_t>(1.0f), 32767);
    EXPECT_EQ(to_device_sample<int16_t>(-1.0f), -32768);
    EXPECT_EQ(to_device_sample<int16_t>(0.99999f), 32767);
    EXPECT_EQ(to_device_sample<int16_t>(-0.5f / 32768.0f), 0) << "toward zero";
    EXPECT_EQ(to_device_sample<int8_t>(1.0f), 127);
    EXPECT_EQ(to_device_sample<int8_t>(-1.0f), -128);
    EXPECT_EQ(to_device_sample<int32_t>(1.0f), 2147483647);
    // Written as a subtraction because the literal 2147483648 doesn't fit an int.
    EXPECT_EQ(to_device_sample<int32_t>(-1.0f), -2147483647 - 1);
    EXPECT_EQ(to_device_sample<int32_t>(0.5f), 1 << 30);
    EXPECT_EQ(to_device_sample<int64_t>(1.0f), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(to_device_sample<int64_t>(-1.0f), std::numeric_limits<int64_t>::min());
}

TEST(DeviceSample, UnsignedFormatsAreOffsetToTheMiddle) {
    EXPECT_EQ(to_device_sample<uint16_t>(1.0f), 65535);
    EXPECT_EQ(to_device_sample<uint16_t>(-1.0f), 0);
    EXPECT_EQ(to_device_sample<uint16_t>(0.0f), 32768);
    EXPECT_EQ(to_device_sample<uint8_t>(device_safe(std::nanf(""))), 128);
    EXPECT_EQ(to_device_sample<uint32_t>(-1.0f), 0u);
    EXPECT_EQ(to_device_sample<uint32_t>(1.0f), 4294967295u);
    EXPECT_EQ(to_device_sample<uint64_t>(0.0f), uint64_t{1} << 63);
    EXPECT_EQ(to_device_sample<uint64_t>(1.0f), std::numeric_limits<uint64_t>::max());
}

// Unsigned silence is the midpoint, the value 0.0 converts to, since 0 in those formats is full
// negative scale.
TEST(DeviceSample, SilenceOfEveryFormat) {
    EXPECT_EQ(device_silence<int8_t>(), 0);
    EXPECT_EQ(device_silence<uint8_t>(), 128);
    EXPECT_EQ(device_silence<uint16_t>(), 32768);
    EXPECT_EQ(device_silence<uint32_t>(), 2147483648u);
    EXPECT_EQ(device_silence<uint64_t>(), uint64_t{1} << 63);
    EXPECT_EQ(device_silence<float>(), 0.0f);
    EXPECT_EQ(device_silence<double>(), 0.0);
    EXPECT_EQ(to_device_sample<double>(0.25f), 0.25);
}

}  // namespace
}  // namespace veltrane
