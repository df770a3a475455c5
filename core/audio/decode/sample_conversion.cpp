/*
 * Turns a packet's raw samples, interleaved or planar, into interleaved floats. convert_samples()
 * picks the stored type and scaling function for the format, and one shared loop template does the
 * reading and placing. The output must have room for frames times channels floats; nothing here
 * checks it.
 */
#include "core/audio/decode/sample_conversion.h"

#include <cstring>

namespace veltrane {
namespace {

template <typename T>
T load(const uint8_t* bytes) {
    // Copying the bytes allows a sample at any alignment, where a cast pointer would require an
    // aligned one. The bytes are taken in the machine's own order.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Convert is a template argument, so each format gets its own loop with the conversion known at
// compile time.
template <typename T, float (*Convert)(T)>
void convert_all(bool planar, const uint8_t* const* planes, size_t channels, size_t frames, float* out) {
    if (!planar) {
        // The pointer table is read even for zero frames, so it must not be null here.
        const uint8_t* in = planes[0];
        for (size_t i = 0, n = frames * channels; i < n; ++i) out[i] = Convert(load<T>(in + i * sizeof(T)));
        return;
    }
    for (size_t channel = 0; channel < channels; ++channel) {
        const uint8_t* in = planes[channel];
        for (size_t frame = 0; frame < frames; ++frame) {
            // In stereo, frame 2 of channel 1 lands at 2 * 2 + 1 = 5.
            out[frame * channels + channel] = Convert(load<T>(in + frame * sizeof(T)));
        }
    }
}

// Floats pass through without clamping, so values beyond ±1 survive.
constexpr float f32_unchanged(float s) { return s; }

}  // namespace

size_t sample_bytes(DecodedSampleFormat format) {
    switch (format) {
        case DecodedSampleFormat::U8:
        case DecodedSampleFormat::S8: return 1;
        case DecodedSampleFormat::U16:
        case DecodedSampleFormat::S16: return 2;
        // 24-bit samples count as four bytes because they are held in 32-bit integers, the same
        // width convert_samples() loads them with.
        case DecodedSampleFormat::U24:
        case DecodedSampleFormat::S24:
        case DecodedSampleFormat::U32:
        case DecodedSampleFormat::S32:
        case DecodedSampleFormat::F32: return 4;
        case DecodedSampleFormat::F64: break;
    }
    return 8;
}

void convert_samples(DecodedSampleFormat format, bool planar, const uint8_t* const* planes, size_t channels,
                     size_t frames, float* out) {
    switch (format) {
        case DecodedSampleFormat::U8: return convert_all<uint8_t, u8_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::U16:
            return convert_all<uint16_t, u16_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::U24:
            return convert_all<uint32_t, u24_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::U32:
            return convert_all<uint32_t, u32_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::S8: return convert_all<int8_t, s8_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::S16:
            return convert_all<int16_t, s16_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::S24:
            return convert_all<int32_t, s24_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::S32:
            return convert_all<int32_t, s32_to_float>(planar, planes, channels, frames, out);
        case DecodedSampleFormat::F32:
            return convert_all<float, f32_unchanged>(planar, planes, channels, frames, out);
        // F64 leaves the switch for the call below it, just as sample_bytes() leaves its own for
        // the final 8. With no default case, a compiler can warn when a new format is not handled.
        case DecodedSampleFormat::F64: break;
    }
    convert_all<double, f64_to_float>(planar, planes, channels, frames, out);
}

}  // namespace veltrane
