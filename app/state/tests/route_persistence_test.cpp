/*
 * Checks how a route is written to persisted memory and read back, using the in-memory
 * implementation; a new run is imitated by building a second memory from the first one's save().
 * saved_route encodes a route without going through store_route, which gives the tests a
 * separately built entry to load, damage or compare with.
 */
#include "app/state/route_persistence.h"

#include <gtest/gtest.h>

#include "app/state/in_memory_persisted_memory.h"

namespace veltrane {
namespace {

const PersistedId kRouteId = persisted_id("vlt.route");

// Id, type name and bytes must all match what save() yields after store_route, since the last test
// compares whole entries.
toolkit::SavedEntry saved_route(const Route& route) {
    toolkit::ByteWriter out;
    toolkit::PersistCodec<Route>::encode(route, out);
    return {kRouteId.value(), "Route", std::move(out).take()};
}

TEST(RoutePersistence, NothingStoredGivesNone) {
    InMemoryPersistedMemory memory;
    EXPECT_EQ(persisted_route(memory), std::nullopt);
}

TEST(RoutePersistence, AStoredRouteComesBackInTheNextRun) {
    InMemoryPersistedMemory memory;
    const Route route{"Mic \"A\"", std::nullopt, 256};
    store_route(memory, route);
    EXPECT_EQ(persisted_route(memory), route);

    // The second memory starts from the saved entries alone, so the route has to survive encoding,
    // quotes in its name included.
    InMemoryPersistedMemory next_run(memory.save());
    EXPECT_EQ(persisted_route(next_run), route);
    EXPECT_EQ(next_run.save(), memory.save());
}

TEST(RoutePersistence, TheSavedRecordNamesItsFieldsInOrder) {
    // "input" absent, "output" "Out", frames 1024: each field is its name (u32 length + bytes), then its value.
    const std::vector<uint8_t> expected = {
        5, 0, 0, 0, 'i', 'n', 'p', 'u', 't', 0,                                                      //
        6, 0, 0, 0, 'o', 'u', 't', 'p', 'u', 't', 1, 3, 0, 0, 0, 'O', 'u', 't',                      //
        6, 0, 0, 0, 'f', 'r', 'a', 'm', 'e', 's', 0x00, 0x04, 0, 0,
    };
    EXPECT_EQ(saved_route(Route{std::nullopt, "Out", 1024}).bytes, expected);
}

TEST(RoutePersistence, RefusedFormOrAnotherTypeGivesNone) {
    toolkit::SavedEntry truncated = saved_route(Route{"In", "Out", 512});
    // The frames value 512 is stored as 0, 2, 0, 0; dropping the last byte leaves three of the
    // four it needs.
    truncated.bytes.pop_back();
    InMemoryPersistedMemory refused({truncated});
    EXPECT_EQ(persisted_route(refused), std::nullopt);
    EXPECT_EQ(refused.save(), (std::vector<toolkit::SavedEntry>{truncated})) << "an unreadable form is kept";

    InMemoryPersistedMemory other_type;
    // The id is the right one but the value is a string, so the route read gives nothing and the
    // string stays readable.
    other_type.insert(kRouteId, std::string("(input:None,output:None,frames:512)"));
    EXPECT_EQ(persisted_route(other_type), std::nullopt);
    EXPECT_EQ(other_type.get<std::string>(kRouteId), "(input:None,output:None,frames:512)");
}

TEST(RoutePersistence, StoringReplacesTheWholeEntry) {
    InMemoryPersistedMemory memory({saved_route(Route{std::nullopt, std::nullopt, 300})});
    EXPECT_EQ(persisted_route(memory), (Route{std::nullopt, std::nullopt, 300}));
    store_route(memory, Route{std::nullopt, "Out", 1024});
    EXPECT_EQ(persisted_route(memory), (Route{std::nullopt, "Out", 1024}));
    // Exactly one entry is expected, so the 300-frame record must be gone, not kept beside the new
    // one.
    EXPECT_EQ(memory.save(), (std::vector<toolkit::SavedEntry>{saved_route(Route{std::nullopt, "Out", 1024})}));
}

}  // namespace
}  // namespace veltrane
