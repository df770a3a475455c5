/*
 * Computes SHA-256 over input split in any way. update keeps the odd bytes of a piece in block_
 * and passes whole 64-byte blocks to the block function chosen at construction; finish_hex pads
 * what is left and prints the state. Both engines fold a number of blocks into the same eight
 * words, so they are interchangeable. Between calls block_fill_ stays below 64, which the padding
 * relies on.
 */
#include "engine/bundle/sha256.h"

#include <algorithm>
#include <bit>

#include "base/check.h"
#include "base/processor_features.h"

namespace veltrane {
namespace sha256_detail {
namespace {

// Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit an
// int. The bytes 61 62 63 80 (hex) give 0x61626380.
uint32_t big_endian_word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

void compress(std::array<uint32_t, 8>& state, const uint8_t* block) {
    std::array<uint32_t, 64> w;
    for (size_t i = 0; i < 16; ++i) w[i] = big_endian_word(block + 4 * i);
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // These are copies: the rounds change them while state keeps its values from before the block,
    // to which the result is added at the end.
    auto [a, b, c, d, e, f, g, h] = state;
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                            kRoundConstants[i] + w[i];
        const uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each variable takes its neighbour's old value, so h is assigned first
        // and a last.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<uint32_t, 8> worked = {a, b, c, d, e, f, g, h};
    for (size_t i = 0; i < 8; ++i) state[i] += worked[i];
}

}  // namespace

void portable_blocks(std::array<uint32_t, 8>& state, const uint8_t* blocks, size_t count) {
    for (; count > 0; --count, blocks += 64) compress(state, blocks);
}

}  // namespace sha256_detail

namespace {

constexpr std::array<uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

sha256_detail::BlockFunction block_function(Sha256Engine engine) {
    // Running SHA instructions on a processor without them would fault, so availability is checked
    // before the function is handed out.
    VELTRANE_CHECK(sha256_engine_available(engine));
    return engine == Sha256Engine::ShaExtensions ? sha256_detail::sha_extension_blocks
                                                 : sha256_detail::portable_blocks;
}

}  // namespace

bool sha256_engine_available(Sha256Engine engine) {
    if (engine == Sha256Engine::Portable) return true;
    const ProcessorFeatures& features = processor_features();
    return features.sha && features.sse41;
}

Sha256::Sha256()
    : Sha256(sha256_engine_available(Sha256Engine::ShaExtensions) ? Sha256Engine::ShaExtensions
                                                                  : Sha256Engine::Portable) {}

Sha256::Sha256(Sha256Engine engine) : blocks_(block_function(engine)), state_(kInitialState) {}

void Sha256::update(std::span<const uint8_t> bytes) {
    total_bytes_ += bytes.size();
    // With 36 bytes held, a 60-byte piece gives 28 to complete the block, which is hashed, and the
    // other 32 are kept further down. A piece too short to fill the block is buffered whole.
    if (block_fill_ > 0) {
        const size_t taken = std::min(bytes.size(), block_.size() - block_fill_);
        std::copy_n(bytes.begin(), taken, block_.begin() + static_cast<std::ptrdiff_t>(block_fill_));
        block_fill_ += taken;
        bytes = bytes.subspan(taken);
        if (block_fill_ < block_.size()) return;
        blocks_(state_, block_.data(), 1);
        block_fill_ = 0;
    }
    // Whole blocks straight from the caller's bytes, the rest kept for the next piece.
    const size_t whole = bytes.size() / block_.size();
    if (whole > 0) blocks_(state_, bytes.data(), whole);
    bytes = bytes.subspan(whole * block_.size());
    std::copy(bytes.begin(), bytes.end(), block_.begin());
    block_fill_ = bytes.size();
}

std::string Sha256::finish_hex() {
    // The message, a one bit, zeros to 56 bytes past a block boundary, then its length in bits.
    const uint64_t bit_length = total_bytes_ * 8;
    std::array<uint8_t, 128> tail{};
    std::copy_n(block_.begin(), block_fill_, tail.begin());
    tail[block_fill_] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 free bytes, so up to 55 held bytes fit one
    // block; from 56 on a second is added and the length lands in bytes 120 to 127.
    const size_t tail_blocks = block_fill_ < 56 ? 1 : 2;
    for (size_t i = 0; i < 8; ++i) tail[64 * tail_blocks - 1 - i] = static_cast<uint8_t>(bit_length >> (8 * i));
    blocks_(state_, tail.data(), tail_blocks);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (const uint32_t word : state_) {
        for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(word >> shift) & 15];
    }
    return text;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.update({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    return hash.finish_hex();
}

}  // namespace veltrane
