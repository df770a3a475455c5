#pragma once
// The three sample formats of a WAV export.

#include <cstdint>
#include <optional>

namespace veltrane {

enum class WavFormat : uint8_t {
    Pcm16 = 0,    // "16-bit": signed 16-bit integers with triangular dither
    Pcm24 = 1,    // "24-bit": signed 24-bit integers packed in 3 bytes, with triangular dither
    Float32 = 2,  // "32-bit float": IEEE floats, written unchanged
};

constexpr uint16_t bits_per_sample(WavFormat format) {
    return format == WavFormat::Pcm16 ? 16 : format == WavFormat::Pcm24 ? 24 : 32;
}

constexpr uint16_t bytes_per_sample(WavFormat format) { return bits_per_sample(format) / 8; }

// The fixed start of the dither generator, the same for every export in a format, so that exporting the
// same audio twice gives identical files. Float exports have no dither.
constexpr std::optional<uint64_t> dither_seed(WavFormat format) {
    switch (format) {
        case WavFormat::Pcm16: return 0xF6778A7533;
        case WavFormat::Pcm24: return 0x4291F0842B;
        case WavFormat::Float32: break;
    }
    return std::nullopt;
}

}  // namespace veltrane
