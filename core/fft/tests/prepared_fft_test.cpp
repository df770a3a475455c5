/*
 * Compares the prepared FFT with a direct sum in double precision on random input, then with
 * transforms known in closed form, and checks that bad sizes and array lengths are refused. A run
 * overwrites its input, so the expected spectrum or a copy of the input is taken beforehand. The
 * random engine has a fixed seed, so a failure can be repeated.
 */
#include "core/fft/prepared_fft.h"

#include "base/tests/expect_check_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace veltrane {
namespace {

// Adds up all n terms for each bin. This takes n * n steps but shares neither tables nor bit
// reversal with the code under test. Both arrays need the same length, and the result is unscaled
// like that of the FFT.
std::vector<std::complex<double>> naive_dft(const std::vector<float>& re, const std::vector<float>& im) {
    const size_t n = re.size();
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k) {
        std::complex<double> sum;
        for (size_t t = 0; t < n; ++t) {
            // The exponential repeats every n steps, so k * t is reduced modulo n; the angle stays
            // within one turn and keeps its precision.
            const double angle = -2.0 * std::numbers::pi * static_cast<double>((k * t) % n) / static_cast<double>(n);
            sum += std::complex<double>(re[t], im[t]) * std::polar(1.0, angle);
        }
        out[k] = sum;
    }
    return out;
}

TEST(PreparedFft, MatchesANaiveDftForRandomInput) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<uint64_t> sizes;
    // Covers odd and even numbers of index bits, which differ in how many indices are their own
    // reverse.
    for (uint64_t n = 2; n <= 64; n *= 2) sizes.push_back(n);
    sizes.push_back(1024);
    sizes.push_back(8192);
    for (uint64_t n : sizes) {
        SCOPED_TRACE(n);
        const PreparedFft fft = prepare_fft(n);
        const int bits = std::countr_zero(n);
        // 2^ceil(bits / 2) indices read the same reversed and stay in place; the others form
        // pairs. For n = 8 that is (8 - 4) / 2 = 2 swaps: 1 with 4 and 3 with 6.
        const uint64_t expected_swaps = (n - (uint64_t{1} << ((bits + 1) / 2))) / 2;
        EXPECT_EQ(fft.swaps.size(), expected_swaps);
        EXPECT_EQ(fft.cos_table.size(), n - 1);

        std::vector<float> re(n), im(n);
        std::generate(re.begin(), re.end(), [&] { return uniform(random); });
        std::generate(im.begin(), im.end(), [&] { return uniform(random); });
        const auto expected = naive_dft(re, im);
        run_prepared_fft(fft, re, im);
        // The tolerance follows the largest bin, because rounding errors spread from the strong
        // bins into those near zero.
        double largest = 0.0;
        for (const auto& bin : expected) largest = std::max(largest, std::abs(bin));
        for (uint64_t k = 0; k < n; ++k) {
            ASSERT_NEAR(re[k], expected[k].real(), 1e-5 * largest) << "bin " << k;
            ASSERT_NEAR(im[k], expected[k].imag(), 1e-5 * largest) << "bin " << k;
        }
    }
}

TEST(PreparedFft, KnownTransforms) {
    const PreparedFft two = prepare_fft(2);
    EXPECT_TRUE(two.swaps.empty());
    // The inputs are 3 + i and 5 - i. Bin 0 is their sum, 8, and bin 1 their difference, -2 + 2i;
    // the only twiddle is 1, so the results are exact.
    std::vector<float> re = {3.0f, 5.0f}, im = {1.0f, -1.0f};
    run_prepared_fft(two, re, im);
    EXPECT_EQ(re, (std::vector<float>{8.0f, -2.0f}));
    EXPECT_EQ(im, (std::vector<float>{0.0f, 2.0f}));

    const uint64_t n = 64;
    const PreparedFft fft = prepare_fft(n);
    std::vector<float> impulse_re(n, 0.0f), impulse_im(n, 0.0f);
    // Index 0 has no phase to turn, so each bin is 1. Only zeros are multiplied by twiddles, which
    // allows an exact comparison.
    impulse_re[0] = 1.0f;
    run_prepared_fft(fft, impulse_re, impulse_im);
    for (uint64_t k = 0; k < n; ++k) {
        EXPECT_EQ(impulse_re[k], 1.0f);
        EXPECT_EQ(impulse_im[k], 0.0f);
    }

    const int cycles = 5;
    std::vector<float> cosine_re(n), cosine_im(n, 0.0f);
    for (uint64_t t = 0; t < n; ++t)
        cosine_re[t] = static_cast<float>(std::cos(2.0 * std::numbers::pi * cycles * static_cast<double>(t) / n));
    run_prepared_fft(fft, cosine_re, cosine_im);
    for (uint64_t k = 0; k < n; ++k) {
        // A real cosine of 5 cycles splits evenly between bin 5 and its mirror, 64 - 5 = 59, with
        // 32 in each.
        const float expected = (k == cycles || k == n - cycles) ? n / 2.0f : 0.0f;
        EXPECT_NEAR(cosine_re[k], expected, 1e-4f) << k;
        EXPECT_NEAR(cosine_im[k], 0.0f, 1e-4f) << k;
    }
}

TEST(PreparedFftCheckTest, RejectsBadSizesAndSlices) {
    for (uint64_t size : {0u, 1u, 3u, 6u, 100u})
        EXPECT_CHECK_FAILURE(prepare_fft(size), "FFT size must be a power of two >= 2") << size;
    // 2^33 is a power of two, so it passes the first check and is stopped by the second, before
    // any table is reserved.
    EXPECT_CHECK_FAILURE(prepare_fft(uint64_t{1} << 33), "FFT size must fit the bit-reversal table");
    const PreparedFft fft = prepare_fft(8);
    std::vector<float> re(8), short_im(7);
    EXPECT_CHECK_FAILURE(run_prepared_fft(fft, re, short_im), "FFT slices must hold exactly the prepared size");
}

TEST(PreparedFft, RejectsSlicesOfTheWrongLengthBeforeChangingAnyValue) {
    const PreparedFft fft = prepare_fft(8);
    struct Lengths {
        size_t re, im;
    };
    // Arrays that match each other, such as 16 and 16, are refused too: both must equal the
    // prepared 8.
    for (const Lengths lengths : {Lengths{8, 7}, Lengths{7, 8}, Lengths{16, 16}, Lengths{4, 4}, Lengths{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << lengths.re << " and " << lengths.im << " values");
        std::vector<float> re(lengths.re), im(lengths.im);
        // Distinct values make even a single swap done ahead of the length check show up in the
        // comparison.
        std::iota(re.begin(), re.end(), 1.0f);
        std::iota(im.begin(), im.end(), -5.0f);
        const std::vector<float> re_before = re, im_before = im;
        EXPECT_THROW(run_prepared_fft(fft, re, im), CheckFailure);
        EXPECT_EQ(re, re_before);
        EXPECT_EQ(im, im_before);
    }
}

}  // namespace
}  // namespace veltrane
