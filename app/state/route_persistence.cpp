/*
 * Keeps the audio route as one persisted entry and defines its saved form. Encode and decode must
 * name the same fields in the same order, since the reader expects each name in turn.
 */
#include "app/state/route_persistence.h"

namespace veltrane {

std::optional<Route> persisted_route(PersistedMemory& memory) { return memory.get<Route>(persisted_id(kRouteMemoryKey)); }

void store_route(PersistedMemory& memory, const Route& route) { memory.insert(persisted_id(kRouteMemoryKey), route); }

}  // namespace veltrane

namespace veltrane::toolkit {

void PersistCodec<Route>::encode(const Route& route, ByteWriter& out) {
    write_field_name(out, "input");
    out.optional_text(route.input);
    write_field_name(out, "output");
    out.optional_text(route.output);
    write_field_name(out, "frames");
    out.u32(route.frames);
}

std::optional<Route> PersistCodec<Route>::decode(ByteReader& in) {
    if (!read_field_name(in, "input")) return std::nullopt;
    // Two optionals are nested here: the outer one is empty when the text cannot be read, the
    // inner one when the route names no device.
    auto input = in.optional_text();
    if (!input || !read_field_name(in, "output")) return std::nullopt;
    auto output = in.optional_text();
    if (!output || !read_field_name(in, "frames")) return std::nullopt;
    const auto frames = in.u32();
    if (!frames) return std::nullopt;
    return Route{std::move(*input), std::move(*output), *frames};
}

}  // namespace veltrane::toolkit
