#pragma once
// Exact division of 64-bit numerators by a divisor fixed for a whole triangle. The coverage of every row
// costs three divisions, so each divisor is prepared once: a shift when it is a power of two, else a
// 128-bit reciprocal m = floor((2^128 - 1) / d) + 1, with n / d = (n × m) >> 128 for every 64-bit n.

#include <bit>
#include <cstdint>

namespace veltrane::raster {

class ExactDivisor {
  public:
    ExactDivisor() : ExactDivisor(1) {}

    // d must be at least 1.
    explicit ExactDivisor(std::uint64_t d) : divisor_(d) {
        if (std::has_single_bit(d)) {
            shift_ = std::countr_zero(d);
        } else {
            multiplier_ = ~static_cast<unsigned __int128>(0) / d + 1;
        }
    }

    std::uint64_t divisor() const { return divisor_; }

    // floor(n / d).
    std::uint64_t quotient(std::uint64_t n) const {
        if (multiplier_ == 0) return n >> shift_;
        // The top 64 bits of the 192-bit product n × m.
        const auto low = static_cast<unsigned __int128>(n) * static_cast<std::uint64_t>(multiplier_);
        const auto high = static_cast<unsigned __int128>(n) * static_cast<std::uint64_t>(multiplier_ >> 64);
        return static_cast<std::uint64_t>((high + (low >> 64)) >> 64);
    }

    // ceil(n / d).
    std::uint64_t quotient_rounded_up(std::uint64_t n) const {
        const std::uint64_t q = quotient(n);
        return q * divisor_ == n ? q : q + 1;
    }

  private:
    std::uint64_t divisor_;
    unsigned __int128 multiplier_ = 0;  // 0 for a power of two
    int shift_ = 0;
};

}  // namespace veltrane::raster
