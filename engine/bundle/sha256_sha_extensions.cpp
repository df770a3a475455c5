// The SHA-256 block function on the x86 SHA extensions. This file compiles for those instructions alone (see
// the folder's CMakeLists.txt); nothing here runs unless the processor reports them.

#include <immintrin.h>

#include "engine/bundle/sha256_blocks.h"

namespace veltrane::sha256_detail {

// The instructions keep the working words in two registers, {a, b, e, f} and {c, d, g, h} from the highest
// lane down. Each sha256rnds2 does two rounds with two message-plus-constant words from the low half of its
// third operand; sha256msg1 and sha256msg2 extend the message schedule four words at a time.
__attribute__((target("sha,sse4.1"))) void sha_extension_blocks(std::array<uint32_t, 8>& state,
                                                                const uint8_t* blocks, size_t count) {
    const __m128i big_endian_words = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abef_before = abef;
        const __m128i cdgh_before = cdgh;
        // w[i % 4] holds schedule words 4i .. 4i + 3.
        __m128i w[4];
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) {
            __m128i& words = w[i % 4];
            if (i < 4) {
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)),
                                         big_endian_words);
            }
            __m128i input = _mm_add_epi32(
                words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[static_cast<size_t>(4 * i)])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
            if (i >= 3 && i < 15) {
                // Words 4(i + 1) .. 4(i + 1) + 3 from the group three back (already through sha256msg1), the last
                // two groups and this one.
                __m128i& next = w[(i + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(words, w[(i + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, words);
            }
            input = _mm_shuffle_epi32(input, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
            if (i >= 1 && i < 13) {
                __m128i& previous = w[(i + 3) % 4];
                previous = _mm_sha256msg1_epu32(previous, words);
            }
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace veltrane::sha256_detail
