/*
 * Builds the tables of a radix-2 FFT and runs it by decimation in time. A run applies the prepared
 * swaps first, then makes log2(N) passes of butterflies whose width doubles, reading the twiddle
 * tables block by block from the end towards the front. It only reads the PreparedFft, and its
 * offsets hold only for the layout that prepare_fft builds.
 */
#include "core/fft/prepared_fft.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "base/check.h"

namespace veltrane {
namespace {

// Moves bit b to position bits - 1 - b: with 3 bits, 1 (001) becomes 4 (100) and 3 (011) becomes 6
// (110).
uint32_t reverse_bits(uint32_t value, int bits) {
    uint32_t reversed = 0;
    for (int b = 0; b < bits; ++b) reversed |= ((value >> b) & 1u) << (bits - 1 - b);
    return reversed;
}

}  // namespace

PreparedFft prepare_fft(uint64_t size) {
    VELTRANE_CHECK_MSG(size >= 2 && std::has_single_bit(size), "FFT size must be a power of two >= 2");
    // Swaps hold 32-bit indices, and 2^32 is the last size whose top index still fits.
    VELTRANE_CHECK_MSG(size <= (uint64_t{1} << 32), "FFT size must fit the bit-reversal table");
    const int bits = std::countr_zero(size);
    const uint64_t half = size / 2;

    PreparedFft fft;
    fft.size = size;
    fft.cos_table.reserve(size - 1);
    fft.sin_table.reserve(size - 1);
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    for (uint64_t i = 0; i < half; ++i) {
        const float angle = two_pi * static_cast<float>(i) / static_cast<float>(size);
        fft.cos_table.push_back(std::cos(angle));
        fft.sin_table.push_back(std::sin(angle));
    }
    // Stage s copies each 2^s-th entry of the first block. For size 8 the blocks hold 4, 2 and 1
    // entries, 7 in all.
    for (int stage = 1; stage < bits; ++stage) {
        for (uint64_t i = 0; i < half; i += uint64_t{1} << stage) {
            fft.cos_table.push_back(fft.cos_table[i]);
            fft.sin_table.push_back(fft.sin_table[i]);
        }
    }

    for (uint64_t i = 0; i < size; ++i) {
        const uint32_t reversed = reverse_bits(static_cast<uint32_t>(i), bits);
        // Each pair is listed once, since a second entry would swap the values back; an index
        // equal to its own reverse needs no swap.
        if (i < reversed) fft.swaps.emplace_back(static_cast<uint32_t>(i), reversed);
    }
    return fft;
}

void run_prepared_fft(const PreparedFft& fft, std::span<float> re, std::span<float> im) {
    const uint64_t n = fft.size;
    VELTRANE_CHECK_MSG(re.size() == n && im.size() == n, "FFT slices must hold exactly the prepared size");
    for (const auto& [i, j] : fft.swaps) {
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
    }
    for (uint64_t h = 1; h < n; h *= 2) {
        // For n = 8, h = 1 reads entry 6, h = 2 entries 4 and 5, and h = 4 entries 0 to 3.
        const float* cos_stage = fft.cos_table.data() + (n - 2 * h);
        const float* sin_stage = fft.sin_table.data() + (n - 2 * h);
        for (uint64_t group = 0; group < n; group += 2 * h) {
            float* a_re = re.data() + group;
            float* a_im = im.data() + group;
            float* b_re = a_re + h;
            float* b_im = a_im + h;
            for (uint64_t j = 0; j < h; ++j) {
                const float c = cos_stage[j];
                const float s = sin_stage[j];
                // Multiplies b by c - i*s, which gives the forward transform its negative
                // exponent. b is written before a, because both results need the old a.
                const float t_re = c * b_re[j] + s * b_im[j];
                const float t_im = c * b_im[j] - s * b_re[j];
                b_re[j] = a_re[j] - t_re;
                b_im[j] = a_im[j] - t_im;
                a_re[j] = a_re[j] + t_re;
                a_im[j] = a_im[j] + t_im;
            }
        }
    }
}

}  // namespace veltrane
