/*
 * Checks that one complex FFT of left + i·right yields each channel's energy and their cross term.
 * The expected values come from a direct double-precision DFT of each channel on its own, so they
 * do not depend on the FFT under test. Fixed seeds make the random input the same on each run with
 * a given standard library. The last test covers the argument checks.
 */
#include "engine/analysis/stereo_bin.h"

#include <gtest/gtest.h>

#include "base/tests/expect_check_failure.h"

#include <algorithm>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "core/fft/prepared_fft.h"

namespace veltrane {
namespace {

// Sums all n terms for each bin, which takes n² steps, so the block sizes in the tests stay small.
std::vector<std::complex<double>> naive_real_dft(const std::vector<float>& x) {
    const size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k) {
        for (size_t t = 0; t < n; ++t) {
            // Whole turns do not change the result, so k·t is reduced modulo n to keep the angle
            // small and precise: for n = 1024 and k = t = 1023 the product 1046529 becomes 1.
            const double angle = -2.0 * std::numbers::pi * static_cast<double>((k * t) % n) / static_cast<double>(n);
            out[k] += static_cast<double>(x[t]) * std::polar(1.0, angle);
        }
    }
    return out;
}

// One stereo block transformed jointly as left + i·right, as the spectrum analyser does.
struct JointTransform {
    std::vector<float> re, im;
};

// The channels are copied into z and the FFT overwrites those copies, so the caller's samples stay
// intact for the reference DFT. Both channels must have the same length, as the plan is sized from
// left alone.
JointTransform joint_transform(const std::vector<float>& left, const std::vector<float>& right) {
    JointTransform z{left, right};
    run_prepared_fft(prepare_fft(left.size()), z.re, z.im);
    return z;
}

TEST(AccumulateStereoBin, SeparatesTheChannelsOfAJointTransform) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    // With n = 2 the only bin tested is k = 1, which is its own mirror n - k.
    for (const uint64_t n : {uint64_t{2}, uint64_t{64}, uint64_t{1024}}) {
        SCOPED_TRACE(n);
        std::vector<float> left(n), right(n);
        std::generate(left.begin(), left.end(), [&] { return uniform(random); });
        std::generate(right.begin(), right.end(), [&] { return uniform(random); });
        const JointTransform z = joint_transform(left, right);
        const auto left_bins = naive_real_dft(left);
        const auto right_bins = naive_real_dft(right);

        // A sine of amplitude 1 centred on a bin has magnitude n/2, so its scaled energy is 16/n²
        // · n²/4 = 4 for any n.
        const double scale = 16.0 / (static_cast<double>(n) * static_cast<double>(n));
        double largest = 0.0;
        for (uint64_t k = 0; k < n; ++k)
            largest = std::max({largest, std::norm(left_bins[k]) * scale, std::norm(right_bins[k]) * scale});
        // Single-precision FFT error follows the strongest bins, so weak bins are held to a share
        // of the largest energy and not of their own.
        const double tolerance = 1e-5 * largest;
        for (uint64_t k = 1; k < n; ++k) {
            const BandEnergy start{0.25f, 0.5f, -0.125f};  // accumulates onto what is there
            BandEnergy band = start;
            const float returned = accumulate_stereo_bin(band, z.re, z.im, n, k);
            // The return value is the running cross total including the -0.125 start, not this
            // bin's share.
            EXPECT_EQ(returned, band.cross);
            EXPECT_NEAR(band.left - start.left, std::norm(left_bins[k]) * scale, tolerance) << "bin " << k;
            EXPECT_NEAR(band.right - start.right, std::norm(right_bins[k]) * scale, tolerance) << "bin " << k;
            // The real part of L·conj(R) is positive for channels in phase and negative for
            // opposed ones.
            EXPECT_NEAR(band.cross - start.cross, (left_bins[k] * std::conj(right_bins[k])).real() * scale, tolerance)
                << "bin " << k;
        }
    }
}

TEST(AccumulateStereoBin, SilentRightChannelLeavesRightAndCrossAtZero) {
    const uint64_t n = 256;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> left(n), right(n, 0.0f);
    std::generate(left.begin(), left.end(), [&] { return uniform(random); });
    const JointTransform z = joint_transform(left, right);
    const auto left_bins = naive_real_dft(left);
    const double scale = 16.0 / (static_cast<double>(n) * static_cast<double>(n));
    BandEnergy sum;
    double expected_left = 0.0;
    for (uint64_t k = 1; k < n; ++k) {
        accumulate_stereo_bin(sum, z.re, z.im, n, k);
        expected_left += std::norm(left_bins[k]) * scale;
    }
    // Energies are summed over the bins, so rounding residue that leaks from left into right or
    // cross adds up and must stay within a millionth of the left energy.
    EXPECT_NEAR(sum.left, expected_left, 1e-5 * expected_left);
    EXPECT_NEAR(sum.right, 0.0f, 1e-6 * expected_left);
    EXPECT_NEAR(sum.cross, 0.0f, 1e-6 * expected_left);
}

TEST(AccumulateStereoBinCheckTest, RejectsBinsOutsideOneToNMinusOneAndShortSlices) {
    const std::vector<float> re(8, 1.0f), im(8, 1.0f);
    BandEnergy band;
    EXPECT_CHECK_FAILURE(accumulate_stereo_bin(band, re, im, 8, 0), "stereo bin index must lie in 1..N-1");
    EXPECT_CHECK_FAILURE(accumulate_stereo_bin(band, re, im, 8, 8), "stereo bin index must lie in 1..N-1");
    // Only the imaginary slice is short, by one value, so checking the real one alone would not be
    // enough.
    EXPECT_CHECK_FAILURE(accumulate_stereo_bin(band, re, std::span<const float>(im).first(7), 8, 1),
                 "stereo bin slices must hold the transform size");
    // Bin 9 is valid for a size of 16, so it is the eight-value slices that must be refused.
    EXPECT_CHECK_FAILURE(accumulate_stereo_bin(band, re, im, 16, 9), "stereo bin slices must hold the transform size");
}

}  // namespace
}  // namespace veltrane
