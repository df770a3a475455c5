#pragma once
// The RIFF/WAVE header of an export: the plain 44-byte form for 16-bit mono or stereo, the 68-byte
// extensible form for everything else.

#include <cstdint>
#include <vector>

#include "core/audio/wav/wav_format.h"

namespace veltrane {

// The largest data chunk an export writes: 2^32 − 129 bytes.
inline constexpr uint64_t kMaxWavDataBytes = 4'294'967'167;

// Whether the byte rate fits 32 bits and the data fits kMaxWavDataBytes.
bool within_riff_limits(uint64_t sample_count, uint32_t sample_rate, uint16_t channels, WavFormat format);

// The header with both size fields 0, as written before the samples.
std::vector<uint8_t> wav_header(WavFormat format, uint16_t channels, uint32_t sample_rate);

// Where the RIFF size and the data size lie in a header of this shape.
struct WavSizeFields {
    uint64_t riff_size_offset;
    uint64_t data_size_offset;
};
WavSizeFields wav_size_fields(WavFormat format, uint16_t channels);

// The RIFF size for this much data: everything after the size field itself, with the pad byte that keeps
// an odd-length data chunk word-aligned.
uint32_t riff_size(WavFormat format, uint16_t channels, uint32_t data_bytes);

}  // namespace veltrane
