#pragma once
// SHA-256 (FIPS 180-4), fed in pieces; digests are written as 64 lower-case hex digits. Our own few lines
// rather than a crypto library: the plug-in module carries the bundle code, and a library of that size (and
// its configuration files, read at first use) has no place inside a host for one digest.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrane {

class Sha256 {
public:
    Sha256();

    void update(std::span<const uint8_t> bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    std::string finish_hex();

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t block_fill_ = 0;
    uint64_t total_bytes_ = 0;
};

std::string sha256_hex(std::string_view bytes);

}  // namespace veltrane
