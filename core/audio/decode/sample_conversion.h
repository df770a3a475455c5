#pragma once
// Decoded samples of every integer and float format, turned into 32-bit float. Non-finite and out-of-range
// values pass through unchanged; the track service refuses non-finite audio later.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace veltrane {

// The sample formats a decoder may deliver. The 24-bit formats are held in 32-bit containers.
enum class DecodedSampleFormat : uint8_t { U8, U16, U24, U32, S8, S16, S24, S32, F32, F64 };

// Bytes one sample takes in memory.
size_t sample_bytes(DecodedSampleFormat format);

constexpr float u8_to_float(uint8_t s) { return static_cast<float>(s) * 0x1p-7f - 1.0f; }
constexpr float u16_to_float(uint16_t s) { return static_cast<float>(s) * 0x1p-15f - 1.0f; }
constexpr float u24_to_float(uint32_t s) {
    return static_cast<float>(std::min<uint32_t>(s, 16'777'215)) * 0x1p-23f - 1.0f;
}
constexpr float u32_to_float(uint32_t s) { return static_cast<float>(static_cast<double>(s) * 0x1p-31 - 1.0); }
constexpr float s8_to_float(int8_t s) { return static_cast<float>(s) * 0x1p-7f; }
constexpr float s16_to_float(int16_t s) { return static_cast<float>(s) * 0x1p-15f; }
constexpr float s24_to_float(int32_t s) { return static_cast<float>(std::clamp(s, -8'388'608, 8'388'607)) * 0x1p-23f; }
constexpr float s32_to_float(int32_t s) { return static_cast<float>(static_cast<double>(s) * 0x1p-31); }
constexpr float f64_to_float(double s) { return static_cast<float>(s); }

// Converts `frames` frames of `channels` channels into `out`, interleaved (channel 0 first in every frame).
// Planar input has one plane per channel; packed input has its frames, interleaved, in planes[0].
void convert_samples(DecodedSampleFormat format, bool planar, const uint8_t* const* planes, size_t channels,
                     size_t frames, float* out);

}  // namespace veltrane
