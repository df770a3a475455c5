#pragma once
// The sample formats an audio device can exchange, and the C++ type that carries each.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace veltrane {

// In this order everywhere (the callback variants of audio_host.h follow it).
enum class SampleFormat : uint8_t { I8, I16, I32, I64, U8, U16, U32, U64, F32, F64 };

using SampleTypes = std::tuple<int8_t, int16_t, int32_t, int64_t, uint8_t, uint16_t, uint32_t, uint64_t, float, double>;
inline constexpr size_t SAMPLE_FORMAT_COUNT = std::tuple_size_v<SampleTypes>;

template <SampleFormat Format>
using SampleType = std::tuple_element_t<static_cast<size_t>(Format), SampleTypes>;

namespace sample_format_detail {
template <typename Sample, size_t Index = 0>
constexpr SampleFormat format_of() {
    static_assert(Index < SAMPLE_FORMAT_COUNT, "not a device sample type");
    if constexpr (std::is_same_v<Sample, std::tuple_element_t<Index, SampleTypes>>) {
        return static_cast<SampleFormat>(Index);
    } else {
        return format_of<Sample, Index + 1>();
    }
}
}  // namespace sample_format_detail

template <typename Sample>
inline constexpr SampleFormat sample_format_of = sample_format_detail::format_of<Sample>();

// Short lowercase name: "i16", "f32", …
std::string_view sample_format_name(SampleFormat format);

size_t sample_bytes(SampleFormat format);

// What a device of that format plays as silence: 0, or the middle of an unsigned range.
template <typename Sample>
constexpr Sample silent_sample() {
    if constexpr (std::is_floating_point_v<Sample> || std::is_signed_v<Sample>) {
        return Sample{0};
    } else {
        return Sample{1} << std::numeric_limits<std::make_signed_t<Sample>>::digits;
    }
}

// Calls `visitor` with a value of the sample type of `format` (its value is meaningless; only its type counts).
template <typename Visitor>
decltype(auto) visit_sample_format(SampleFormat format, Visitor&& visitor) {
    switch (format) {
        case SampleFormat::I8: return visitor(int8_t{});
        case SampleFormat::I16: return visitor(int16_t{});
        case SampleFormat::I32: return visitor(int32_t{});
        case SampleFormat::I64: return visitor(int64_t{});
        case SampleFormat::U8: return visitor(uint8_t{});
        case SampleFormat::U16: return visitor(uint16_t{});
        case SampleFormat::U32: return visitor(uint32_t{});
        case SampleFormat::U64: return visitor(uint64_t{});
        case SampleFormat::F32: return visitor(float{});
        case SampleFormat::F64: break;
    }
    return visitor(double{});
}

}  // namespace veltrane
