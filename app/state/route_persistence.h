#pragma once
// The audio route in persisted memory, under the id made from "vlt.route", saved as the record "Route"
// with its fields input, output and frames in that order.

#include <optional>
#include <string_view>

#include "app/state/persisted_memory.h"
#include "engine/devices/route.h"

namespace veltrane {

inline constexpr std::string_view kRouteMemoryKey = "vlt.route";

// None when nothing is stored, the stored value is of another type, or its saved form is refused.
std::optional<Route> persisted_route(PersistedMemory& memory);

void store_route(PersistedMemory& memory, const Route& route);

}  // namespace veltrane

namespace veltrane::toolkit {

template <>
struct PersistCodec<Route> {
    static constexpr std::string_view tag = "Route";
    static void encode(const Route& route, ByteWriter& out);
    static std::optional<Route> decode(ByteReader& in);
};

}  // namespace veltrane::toolkit
