#pragma once
// SHA-256 (FIPS 180-4), fed in pieces; digests are written as 64 lower-case hex digits. Our own few lines
// rather than a crypto library: the plug-in module carries the bundle code, and a library of that size (and
// its configuration files, read at first use) has no place inside a host for one digest. Where the processor
// has the x86 SHA extensions the blocks go through them, several times faster than plain C++ and with the
// same digests.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/bundle/sha256_blocks.h"

namespace veltrane {

enum class Sha256Engine : uint8_t { Portable, ShaExtensions };

// Whether this processor can run the engine (Portable always can).
bool sha256_engine_available(Sha256Engine engine);

class Sha256 {
public:
    // The fastest engine this processor has.
    Sha256();
    // An engine that sha256_engine_available() allows.
    explicit Sha256(Sha256Engine engine);

    void update(std::span<const uint8_t> bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    std::string finish_hex();

private:
    sha256_detail::BlockFunction blocks_;
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t block_fill_ = 0;
    uint64_t total_bytes_ = 0;
};

std::string sha256_hex(std::string_view bytes);

}  // namespace veltrane
