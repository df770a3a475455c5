#pragma once
// An in-place complex radix-2 FFT of one power-of-two size, prepared once (twiddles laid out stage by
// stage, bit-reversal swaps) and run many times over separate real and imaginary arrays.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace veltrane {

struct PreparedFft {
    uint64_t size = 0;
    // N - 1 entries: the N/2 twiddles cos/sin(2*pi*i/N), then for each later stage the entries it needs,
    // so the stage with half-size h reads h contiguous entries from offset N - 2h.
    std::vector<float> cos_table;
    std::vector<float> sin_table;
    std::vector<std::pair<uint32_t, uint32_t>> swaps;  // (i, reverse(i)) with i < reverse(i)
};

// The size must be a power of two, at least 2 and at most 2^32 (programming errors otherwise).
PreparedFft prepare_fft(uint64_t size);

// The forward transform X_k = sum x_n e^(-2 pi i k n / N), unscaled, in place. Both arrays must hold
// exactly N values. Allocates nothing.
void run_prepared_fft(const PreparedFft& fft, std::span<float> re, std::span<float> im);

}  // namespace veltrane
