#include "app/state/route_persistence.h"

namespace veltrane {

std::optional<Route> persisted_route(PersistedMemory& memory) {
    return memory.get<Route>(persisted_id(kRouteMemoryKey));
}

void store_route(PersistedMemory& memory, const Route& route) {
    memory.insert(persisted_id(kRouteMemoryKey), route);
}

}  // namespace veltrane
