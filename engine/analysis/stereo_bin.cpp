#include "engine/analysis/stereo_bin.h"

#include "base/check.h"

namespace veltrane {

float accumulate_stereo_bin(BandEnergy& band, std::span<const float> re, std::span<const float> im, uint64_t n,
                            uint64_t k) {
    VELTRANE_CHECK_MSG(re.size() == n && im.size() == n, "stereo bin slices must hold the transform size");
    VELTRANE_CHECK_MSG(k >= 1 && k < n, "stereo bin index must lie in 1..N-1");
    const float a = re[k];
    const float b = im[k];
    const float c = re[n - k];
    const float d = im[n - k];
    // 16 / n² for the separated powers, of which the 1/4 is already folded into the sums below.
    const float scale = static_cast<float>(4.0 / (static_cast<double>(n) * static_cast<double>(n)));
    const float left_re = a + c;   // 2 × Re(left bin)
    const float left_im = b - d;   // 2 × Im(left bin)
    const float right_im = c - a;  // 2 × Im(right bin)
    const float right_re = b + d;  // 2 × Re(right bin)
    band.left += scale * (left_re * left_re + left_im * left_im);
    band.right += scale * (right_im * right_im + right_re * right_re);
    band.cross += scale * (right_im * left_im + left_re * right_re);
    return band.cross;
}

}  // namespace veltrane
