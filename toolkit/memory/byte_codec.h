#pragma once
// Little-endian writing and bounds-checked reading of the saved form of persisted values. The reader
// never trusts a length: every count is checked against the bytes that remain before anything is
// reserved, and a failed read leaves the reader failed for good.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::toolkit {

// The longest text a saved value may hold (a path is at most 4,096 bytes on Linux).
inline constexpr size_t kMaxSavedTextBytes = 64 * 1024;

class ByteWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u32(uint32_t value);
    void u64(uint64_t value);
    void f32(float value);
    void text(std::string_view value);  // u32 length, then the bytes
    void optional_text(const std::optional<std::string>& value);  // u8 presence flag, then the text
    void raw(std::span<const uint8_t> value);

    std::vector<uint8_t> take() && { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::optional<uint8_t> u8();
    std::optional<uint32_t> u32();
    std::optional<uint64_t> u64();
    std::optional<float> f32();
    std::optional<std::string> text();
    // The outer optional fails; the inner one is the saved absence.
    std::optional<std::optional<std::string>> optional_text();
    std::optional<std::span<const uint8_t>> raw(size_t size);
    // A count of items of at least `min_item_bytes` each, refused when the remaining bytes cannot hold
    // that many.
    std::optional<uint32_t> count(size_t min_item_bytes);

    size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
    bool at_end() const { return !failed_ && position_ == bytes_.size(); }
    bool failed() const { return failed_; }

private:
    std::optional<std::span<const uint8_t>> take(size_t size);

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace veltrane::toolkit
