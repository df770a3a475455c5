#pragma once
// The audio route in persisted memory, under the id made from "vlt.route", saved in the route's text form.

#include <optional>
#include <string>
#include <string_view>

#include "app/state/persisted_memory.h"
#include "engine/infra/audio/route.h"

namespace veltrane {

inline constexpr std::string_view kRouteMemoryKey = "vlt.route";

template <>
struct PersistedCodec<Route> {
    static constexpr std::string_view type_name = "Route";
    static std::string to_text(const Route& route) { return write_route_text(route); }
    static std::optional<Route> from_text(std::string_view text) { return read_route_text(text); }
};

// None when nothing is stored, the stored value is of another type, or its text is refused.
std::optional<Route> persisted_route(PersistedMemory& memory);

void store_route(PersistedMemory& memory, const Route& route);

}  // namespace veltrane
