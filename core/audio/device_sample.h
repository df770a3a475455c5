#pragma once
// The sample formats an output device can take, and how one output value becomes a device sample: the value
// is made finite and clamped to −1..1 first, then scaled with truncation toward zero, saturating at the
// type's limits. Unsigned formats are the signed value offset to the middle of their range.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace veltrane {

// A finite value within −1..1: NaN and the infinities become 0.
inline float device_safe(float v) {
    if (!std::isfinite(v)) return 0.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

namespace device_sample_detail {

// v × 2^bits in single precision, truncated, saturating at the signed type's limits.
template <typename Signed>
Signed scaled(float v) {
    constexpr float limit = static_cast<float>(uint64_t{1} << std::numeric_limits<Signed>::digits);  // 2^7 … 2^63
    const float x = v * limit;
    if (x >= limit) return std::numeric_limits<Signed>::max();
    if (x <= -limit) return std::numeric_limits<Signed>::min();
    return static_cast<Signed>(x);
}

}  // namespace device_sample_detail

// The device sample for an output value `v` already made safe with device_safe.
template <typename Sample>
Sample to_device_sample(float v) {
    if constexpr (std::is_floating_point_v<Sample>) {
        return static_cast<Sample>(v);
    } else if constexpr (std::is_signed_v<Sample>) {
        return device_sample_detail::scaled<Sample>(v);
    } else {
        using Signed = std::make_signed_t<Sample>;
        constexpr Sample middle = Sample{1} << std::numeric_limits<Signed>::digits;
        return static_cast<Sample>(static_cast<Sample>(device_sample_detail::scaled<Signed>(v)) + middle);
    }
}

// What a device of that format plays as silence.
template <typename Sample>
constexpr Sample device_silence() {
    if constexpr (std::is_floating_point_v<Sample> || std::is_signed_v<Sample>) {
        return Sample{0};
    } else {
        return Sample{1} << std::numeric_limits<std::make_signed_t<Sample>>::digits;
    }
}

}  // namespace veltrane
