#pragma once
// How a value type is saved in persisted memory: a specialisation of PersistCodec<T> gives the type's
// tag (our own stable name, never a compiler's type name), an encoder and a decoder. The decoder sees
// only the entry's bytes and must consume them all; anything else reads as absent.
//
//   template <> struct PersistCodec<Route> {
//       static constexpr std::string_view tag = "Route";
//       static void encode(const Route& value, ByteWriter& out);
//       static std::optional<Route> decode(ByteReader& in);
//   };
//
// A record writes its fields in order, each after its name (`field_name`), so a saved record whose
// fields changed reads as absent rather than as wrong values.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/memory/byte_codec.h"

namespace veltrane::toolkit {

template <typename T>
struct PersistCodec;

template <typename T>
concept Persistable = requires(const T& value, ByteWriter& out, ByteReader& in) {
    { PersistCodec<T>::tag } -> std::convertible_to<std::string_view>;
    PersistCodec<T>::encode(value, out);
    { PersistCodec<T>::decode(in) } -> std::same_as<std::optional<T>>;
};

// Record helpers: a field is its name followed by its value.
inline void write_field_name(ByteWriter& out, std::string_view name) { out.text(name); }
inline bool read_field_name(ByteReader& in, std::string_view name) {
    const auto saved = in.text();
    return saved && *saved == name;
}

template <>
struct PersistCodec<bool> {
    static constexpr std::string_view tag = "bool";
    static void encode(bool value, ByteWriter& out) { out.u8(value ? 1 : 0); }
    static std::optional<bool> decode(ByteReader& in) {
        const auto byte = in.u8();
        if (!byte || *byte > 1) return std::nullopt;
        return *byte == 1;
    }
};

template <>
struct PersistCodec<float> {
    static constexpr std::string_view tag = "f32";
    static void encode(float value, ByteWriter& out) { out.f32(value); }
    static std::optional<float> decode(ByteReader& in) { return in.f32(); }
};

template <>
struct PersistCodec<std::pair<float, float>> {
    static constexpr std::string_view tag = "f32-pair";
    static void encode(const std::pair<float, float>& value, ByteWriter& out) {
        out.f32(value.first);
        out.f32(value.second);
    }
    static std::optional<std::pair<float, float>> decode(ByteReader& in) {
        const auto first = in.f32();
        const auto second = in.f32();
        if (!first || !second) return std::nullopt;
        return std::pair{*first, *second};
    }
};

template <>
struct PersistCodec<std::vector<uint8_t>> {
    static constexpr std::string_view tag = "bytes";
    static void encode(const std::vector<uint8_t>& value, ByteWriter& out) { out.raw(value); }
    static std::optional<std::vector<uint8_t>> decode(ByteReader& in) {
        const auto bytes = in.raw(in.remaining());
        if (!bytes) return std::nullopt;
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    }
};

template <>
struct PersistCodec<std::string> {
    static constexpr std::string_view tag = "text";
    static void encode(const std::string& value, ByteWriter& out) { out.text(value); }
    static std::optional<std::string> decode(ByteReader& in) { return in.text(); }
};

template <>
struct PersistCodec<std::vector<std::string>> {
    static constexpr std::string_view tag = "text-list";
    static void encode(const std::vector<std::string>& value, ByteWriter& out) {
        out.u32(static_cast<uint32_t>(value.size()));
        for (const std::string& text : value) out.text(text);
    }
    static std::optional<std::vector<std::string>> decode(ByteReader& in) {
        const auto n = in.count(4);  // every text has at least its length
        if (!n) return std::nullopt;
        std::vector<std::string> list;
        list.reserve(*n);
        for (uint32_t i = 0; i < *n; ++i) {
            auto text = in.text();
            if (!text) return std::nullopt;
            list.push_back(std::move(*text));
        }
        return list;
    }
};

template <>
struct PersistCodec<std::vector<uint64_t>> {
    static constexpr std::string_view tag = "u64-list";
    static void encode(const std::vector<uint64_t>& value, ByteWriter& out) {
        out.u32(static_cast<uint32_t>(value.size()));
        for (uint64_t number : value) out.u64(number);
    }
    static std::optional<std::vector<uint64_t>> decode(ByteReader& in) {
        const auto n = in.count(8);
        if (!n) return std::nullopt;
        std::vector<uint64_t> list;
        list.reserve(*n);
        for (uint32_t i = 0; i < *n; ++i) list.push_back(*in.u64());  // the count check guarantees the bytes
        return list;
    }
};

}  // namespace veltrane::toolkit
