/*
 * Lays out the bytes that precede the samples and answers the size questions around them.
 * plain_form picks the header's shape, and wav_header, wav_size_fields and riff_size all ask it,
 * so the offsets and sizes match the bytes laid out. A change to either shape has to reach the
 * constants in all three. The limits are checked first, then the header is made, and the sizes
 * follow once the data length is known.
 */
#include "core/audio/wav/wav_header.h"

#include <array>
#include <cstring>

namespace veltrane {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail of the KSDATAFORMAT_SUBTYPE GUIDs, after the 4-byte format code.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool plain_form(WavFormat format, uint16_t channels) { return channels <= 2 && bits_per_sample(format) <= 16; }

// The header's bytes as they are put in, little-endian.
class HeaderBytes {
public:
    void tag(const char* text) { bytes(reinterpret_cast<const uint8_t*>(text), 4); }
    void u16(uint16_t value) {
        const uint8_t le[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        bytes(le, 2);
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void bytes(const uint8_t* data, size_t size) {
        std::memcpy(bytes_.data() + size_, data, size);
        size_ += size;
    }
    std::vector<uint8_t> take() const { return {bytes_.begin(), bytes_.begin() + static_cast<long>(size_)}; }

private:
    std::array<uint8_t, 68> bytes_{};  // the larger, extensible form
    size_t size_ = 0;
};

}  // namespace

bool within_riff_limits(uint64_t sample_count, uint32_t sample_rate, uint16_t channels, WavFormat format) {
    using u128 = unsigned __int128;
    // A 64-bit sample count times 4 bytes could wrap in 64 bits; in 128 bits it cannot. The count
    // covers the samples of all channels together, not frames.
    const u128 byte_rate = static_cast<u128>(sample_rate) * channels * bytes_per_sample(format);
    const u128 data_bytes = static_cast<u128>(sample_count) * bytes_per_sample(format);
    return byte_rate <= UINT32_MAX && data_bytes <= kMaxWavDataBytes;
}

std::vector<uint8_t> wav_header(WavFormat format, uint16_t channels, uint32_t sample_rate) {
    const uint16_t bytes = bytes_per_sample(format);
    const uint16_t bits = bits_per_sample(format);
    const bool plain = plain_form(format, channels);
    HeaderBytes out;
    out.tag("RIFF");
    out.u32(0);
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(plain ? 16 : 40);
    out.u16(plain ? kFormatPcm : kFormatExtensible);
    out.u16(channels);
    out.u32(sample_rate);
    out.u32(sample_rate * channels * bytes);  // checked against 32 bits before the header is made
    out.u16(static_cast<uint16_t>(channels * bytes));
    out.u16(static_cast<uint16_t>((bits + 7) / 8 * 8));
    if (!plain) {
        // Counts the extension bytes that follow it: 2 + 4 + 4 + 12.
        out.u16(22);
        out.u16(bits);
        // One bit per channel, so 6 channels give 0x3F. Stopping at 18 bits also keeps the shift
        // below the integer's width.
        out.u32(channels >= 18 ? 0x3FFFF : (1u << channels) - 1);
        out.u32(format == WavFormat::Float32 ? kFormatFloat : kFormatPcm);
        out.bytes(kSubFormatTail, sizeof kSubFormatTail);
    }
    out.tag("data");
    out.u32(0);
    return out.take();
}

WavSizeFields wav_size_fields(WavFormat format, uint16_t channels) {
    return {4, plain_form(format, channels) ? 40u : 64u};
}

uint32_t riff_size(WavFormat format, uint16_t channels, uint32_t data_bytes) {
    // The 44 or 68 header bytes less the first 8. Three data bytes of 24-bit mono give 60 + 3 + 1
    // = 64.
    const uint32_t header_after_riff_size = plain_form(format, channels) ? 36 : 60;
    return header_after_riff_size + data_bytes + (data_bytes & 1);
}

}  // namespace veltrane
