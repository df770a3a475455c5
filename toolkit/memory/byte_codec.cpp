/*
 * Turns numbers and text into a flat byte buffer and back. Multi-byte writes go out one byte at a
 * time through u8, and every read goes through take, which holds the bounds check and moves the
 * position. Compound reads call the simpler ones, so one failure carries through to their callers.
 */
#include "toolkit/memory/byte_codec.h"

#include <bit>
#include <cstring>

namespace veltrane::toolkit {

void ByteWriter::u32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::u64(uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) u8(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::raw(std::span<const uint8_t> value) {
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (value.empty()) return;
    const size_t old_size = bytes_.size();
    bytes_.resize(old_size + value.size());
    std::memcpy(bytes_.data() + old_size, value.data(), value.size());
}

void ByteWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::text(std::string_view value) {
    u32(static_cast<uint32_t>(value.size()));
    raw({reinterpret_cast<const uint8_t*>(value.data()), value.size()});
}

void ByteWriter::optional_text(const std::optional<std::string>& value) {
    u8(value ? 1 : 0);
    if (value) text(*value);
}

std::optional<std::span<const uint8_t>> ByteReader::take(size_t size) {
    // position_ stays within the buffer, so the subtraction cannot wrap, whereas position_ + size
    // could for a huge size.
    if (failed_ || size > bytes_.size() - position_) {
        failed_ = true;
        return std::nullopt;
    }
    const auto part = bytes_.subspan(position_, size);
    position_ += size;
    return part;
}

std::optional<uint8_t> ByteReader::u8() {
    const auto part = take(1);
    if (!part) return std::nullopt;
    return (*part)[0];
}

std::optional<uint32_t> ByteReader::u32() {
    const auto part = take(4);
    if (!part) return std::nullopt;
    uint32_t value = 0;
    // Goes from the last byte down, so the bytes 04 03 02 01 give 0x01020304.
    for (int i = 3; i >= 0; --i) value = (value << 8) | (*part)[static_cast<size_t>(i)];
    return value;
}

std::optional<uint64_t> ByteReader::u64() {
    const auto part = take(8);
    if (!part) return std::nullopt;
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | (*part)[static_cast<size_t>(i)];
    return value;
}

std::optional<float> ByteReader::f32() {
    const auto bits = u32();
    if (!bits) return std::nullopt;
    return std::bit_cast<float>(*bits);
}

std::optional<std::string> ByteReader::text() {
    const auto size = u32();
    if (!size) return std::nullopt;
    if (*size > kMaxSavedTextBytes) {
        failed_ = true;
        return std::nullopt;
    }
    const auto part = take(*size);
    if (!part) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(part->data()), part->size());
}

std::optional<std::optional<std::string>> ByteReader::optional_text() {
    const auto present = u8();
    // A flag byte of 2 was itself read without error, so failed_ has to be set here.
    if (!present || *present > 1) {
        failed_ = true;
        return std::nullopt;
    }
    if (*present == 0) return std::optional<std::string>{};
    auto value = text();
    if (!value) return std::nullopt;
    return std::optional<std::string>{std::move(*value)};
}

std::optional<std::span<const uint8_t>> ByteReader::raw(size_t size) { return take(size); }

std::optional<uint32_t> ByteReader::count(size_t min_item_bytes) {
    const auto n = u32();
    if (!n) return std::nullopt;
    // Dividing avoids the overflow that multiplying could cause: with 20 bytes left and 8 per
    // item, at most 2 items pass and a count of 3 fails.
    if (min_item_bytes > 0 && *n > remaining() / min_item_bytes) {
        failed_ = true;
        return std::nullopt;
    }
    return n;
}

}  // namespace veltrane::toolkit
