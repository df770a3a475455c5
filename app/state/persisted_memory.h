#pragma once
// The GUI toolkit's persisted key-value memory as the application uses it. Entries are keyed by an id
// made from a text together with the value's type, so a value is only found when it is asked for with
// the type it was stored with. Values stay typed while the program runs and become text only when the
// memory is saved; an entry loaded from an earlier run is turned back into its type on first access.
//
// A value type is made storable by specialising PersistedCodec:
//
//   template <> struct PersistedCodec<Route> {
//       static constexpr std::string_view type_name = "Route";
//       static std::string to_text(const Route&);
//       static std::optional<Route> from_text(std::string_view);
//   };

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

using PersistedId = uint64_t;

// The id made from a text (a 64-bit FNV-1a hash of its bytes).
PersistedId persisted_id(std::string_view text);

template <typename T>
struct PersistedCodec;

// What the memory needs to know of a value type without knowing the type.
struct PersistedType {
    std::string_view name;
    std::string (*to_text)(const std::any& value);
    std::optional<std::any> (*from_text)(std::string_view text);
};

template <typename T>
const PersistedType& persisted_type() {
    using Codec = PersistedCodec<T>;
    static const PersistedType type{
        Codec::type_name,
        [](const std::any& value) { return Codec::to_text(std::any_cast<const T&>(value)); },
        [](std::string_view text) -> std::optional<std::any> {
            std::optional<T> value = Codec::from_text(text);
            if (!value) return std::nullopt;
            return std::any(std::move(*value));
        },
    };
    return type;
}

class PersistedMemory {
public:
    virtual ~PersistedMemory() = default;

    // A copy of the value under (id, T); none when nothing is stored there or its saved text does not
    // read back as a T.
    template <typename T>
    std::optional<T> get(PersistedId id) {
        std::optional<std::any> value = load(id, persisted_type<T>());
        if (!value) return std::nullopt;
        return std::any_cast<T>(std::move(*value));
    }

    // Replaces the entry under (id, T) with a copy of the value, to be saved with the memory.
    template <typename T>
    void insert(PersistedId id, T value) {
        store(id, persisted_type<T>(), std::any(std::move(value)));
    }

protected:
    virtual std::optional<std::any> load(PersistedId id, const PersistedType& type) = 0;
    virtual void store(PersistedId id, const PersistedType& type, std::any value) = 0;
};

}  // namespace veltrane
