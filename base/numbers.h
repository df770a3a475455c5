#pragma once
// The one set of number conversions the whole tree uses: saturating float-to-integer casts, a clamp that
// is never undefined, and locale-free parsing and formatting; and the filter constants the stages share.

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace veltrane {

inline constexpr float kSqrt2 = 1.41421356f;
// 1/√2: a second-order filter's quality for the flattest pass band.
inline constexpr float kButterworthQ = 0.70710677f;

// NaN gives 0; otherwise the value is clamped in floating point to T's range, then truncated toward zero.
template <std::integral T>
constexpr T saturating_cast(double x) noexcept {
    if (x != x) return 0;
    // 2^digits is one past T's maximum and exact in a double, even for 64-bit types.
    constexpr double upper = [] {
        double p = 1.0;
        for (int i = 0; i < std::numeric_limits<T>::digits; ++i) p *= 2.0;
        return p;
    }();
    if (x >= upper) return std::numeric_limits<T>::max();
    if (x <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(x);
}

// Clamps x to [lo, hi]. Unordered bounds (lo > hi, or a NaN bound) give lo; a NaN x gives lo too.
constexpr float clampf(float x, float lo, float hi) noexcept {
    if (!(lo <= hi)) return lo;
    if (!(x >= lo)) return lo;
    if (x > hi) return hi;
    return x;
}

// Parses the whole text as a finite number; anything else (empty, trailing characters, inf, nan,
// out of range) gives none.
template <typename T>
std::optional<T> parse_number(std::string_view text) noexcept {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last || text.empty()) return std::nullopt;
    if constexpr (std::floating_point<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Shortest text that reads back as the same value.
template <typename T>
std::string format_number(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 bytes always suffice for a float, double or integer
    return std::string(buffer, end);
}

}  // namespace veltrane
